// Video files read frame by frame through the platform's AVI reader: open, take any frame, close.
#include <algorithm>
#include <atomic>
#include <cmath>

#include "image/codecs/IECodecIO.h"
#include "image/io/IEAviMediaGraph.h"
#include "image/io/IEAviRle.h"
#include "image/io/IEGuardedRead.h"
#include "image/io/TIEIOThread.h"
#include "image/io/TIEImageIO.h"
#include "image/params/IOSettings.h"
#include "image/model/dib/IEDIBExchange.h"
#include "image/model/bitmap/TIEDibbitmap.h"
#include "platform/gdi/AviFile.h"
#include "platform/rtl/FileStream.h"

namespace {
std::atomic<bool> AviLibraryStarted{false};
}  // namespace

void IEStartAviLibrary() {
  if (AviLibraryStarted.exchange(true)) return;
  AVIFileInit();
  IEInstallAviRleDecompressors();
}

void IEStopAviLibrary() {
  if (AviLibraryStarted.exchange(false)) AVIFileExit();
}

namespace {

// Why the platform's AVI reader refused a file it could open: no RIFF "AVI " list (a bad header), a
// list longer than the file (cut short where the file ends), else damaged lists or index.
TIEAbortReason AviRefusal(const AnsiString& FileName) {
  try {
    TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
    const Int64 size = file.Size();
    Byte h[12] = {};
    const Integer got = file.Read(h, 12);
    static const Byte Riff[4] = {'R', 'I', 'F', 'F'}, Avi[4] = {'A', 'V', 'I', ' '};
    const bool riff = std::equal(h, h + std::min(got, 4), Riff) && (got <= 8 || std::equal(h + 8, h + got, Avi));
    if (!riff || got < 4) return {TIEAbortKind::BadHeader};
    if (got < 12 || 8 + Int64(IEGetLE32(h + 4)) > size) return {TIEAbortKind::CutShort, size};
    return {TIEAbortKind::BadData};
  } catch (const Exception&) {
    return {};  // gone since the reader looked: no reason to give
  }
}

}  // namespace

Integer TIEImageIO::OpenAVIFile(const AnsiString& FileName) {
  const TLoadScope load(*this);
  CloseAVIFile();
  FIOParams->AVI_FrameCount = 0;
  FIOParams->FileName = FileName;
  FIOParams->FileType = ioUnknown;
  IEStartAviLibrary();
  auto refuse = [&](TIEAbortReason Why) {
    Aborting = true;
    if (Why.Kind != TIEAbortKind::None) AbortWith(Why.Kind, Why.At);
    CloseAVIFile();
    return 0;
  };
  // A file that cannot be opened gives no reason, as for every other load.
  const HRESULT opened = AVIFileOpenA(&FAviFile, FileName.c_str(), OF_READ, nullptr);
  if (opened == AVIERR_BADFORMAT) return refuse(AviRefusal(FileName));
  if (opened != AVIERR_OK) return refuse({});
  if (AVIFileGetStream(FAviFile, &FAviStream, streamtypeVIDEO, 0) != AVIERR_OK) return refuse({TIEAbortKind::NoImage});
  AVISTREAMINFOA info;
  if (AVIStreamInfoA(FAviStream, &info, sizeof info) != AVIERR_OK) return refuse({TIEAbortKind::BadData});
  // A format the reader has no decoding for, or no frame format at all.
  if ((FAviFrames = AVIStreamGetFrameOpen(FAviStream, nullptr)) == nullptr) return refuse({TIEAbortKind::Unsupported});
  FAviLength = info.dwLength;
  FAviRate = info.dwRate;
  FAviScale = info.dwScale;
  FIOParams->AVI_FrameCount = static_cast<Integer>(FAviLength);
  FIOParams->AVI_FrameDelay = 0;
  return static_cast<Integer>(FAviLength);
}

void TIEImageIO::LoadFromAVI(Integer Index) {
  if (HandsOver()) return TIEIOThread::Create7(this, Index, &TIEImageIO::LoadFromAVI);
  const TLoadScope load(*this);
  // Without a frame taken the load failed; a cancel while the frames are drawn stays the load's
  // answer, a frame or not.
  try {
    if (!MakeConsistentBitmap({})) {
      Aborting = true;
    } else if (FAviFrames == nullptr || Index < 0 || static_cast<DWORD>(Index) >= FAviLength) {
      AbortWith(TIEAbortKind::NoImage);  // no video open, or no such frame
    } else {
      FIOParams->AVI_FrameCount = static_cast<Integer>(FAviLength);
      // A rate or scale of 0 from the file gives no delay rather than a division by 0.
      FIOParams->AVI_FrameDelay =
          FAviRate != 0 && FAviScale != 0
              ? static_cast<Integer>(std::trunc(1.0 / (double(FAviRate) / FAviScale) * 1000))
              : 0;
      TIEDibbitmap frame;
      Integer bits = 0;
      const TIEIOProgressRec progress = MakeProgressRec();
      IEGuardedRead(progress, FTargetImage, [&] {
        const void* dib = AVIStreamGetFrame(FAviFrames, Index, [&] { return progress.IsAborting(); });
        if (progress.IsAborting()) return;
        bits = dib != nullptr ? IEDIBToDibbitmap(dib, AVIStreamFrameSize(FAviFrames), frame) : 0;
        if (bits != 0) FTargetImage->CopyFromTIEDibbitmap(&frame);
      });
      // A frame missing, short of its rows or one its decompressor refused.
      if (bits == 0 && !Aborting) AbortWith(TIEAbortKind::BadData);
      if (bits != 0 && !Aborting) {
        FIOParams->BitsPerSample = bits <= 8 ? bits : bits == 15 ? 5 : 8;
        FIOParams->SamplesPerPixel = bits <= 8 ? 1 : 3;
        FIOParams->SetDpiX(IEDefaultDpiX);
        FIOParams->SetDpiY(IEDefaultDpiY);
        FIOParams->Width = frame.GetWidth();
        FIOParams->Height = frame.GetHeight();
        FIOParams->FreeColorMap();
        AfterLoad();
      }
    }
  } catch (...) {
    DoFinishWork();
    throw;
  }
  DoFinishWork();
}

TIEDirectShow* TIEImageIO::OpenMedia(const AnsiString& FileName) {
  CloseMediaFile();
  auto media = std::make_unique<TIEDirectShow>();
  Aborting = !IEConnectAviMediaGraph(*media, FileName);
  if (Aborting) return nullptr;
  FOpenMediaFile = std::move(media);
  return FOpenMediaFile.get();
}

void TIEImageIO::CloseMediaFile() {
  if (FOpenMediaFile) FOpenMediaFile->Disconnect();
  FOpenMediaFile.reset();
}

void TIEImageIO::CloseAVIFile() {
  // This component never writes video, so there is no writing stream to free.
  if (FAviFrames != nullptr) AVIStreamGetFrameClose(FAviFrames);
  if (FAviStream != nullptr) AVIStreamRelease(FAviStream);
  if (FAviFile != nullptr) AVIFileRelease(FAviFile);
  FAviFrames = nullptr;
  FAviStream = nullptr;
  FAviFile = nullptr;
  FAviLength = FAviRate = FAviScale = 0;
}

void TIEImageIO::LoadFromAVIFile(const AnsiString& FileName) {
  // The whole road goes to one worker: the file must stay open until its frame is taken.
  if (HandOver(FileName, &TIEImageIO::LoadFromAVIFile)) return;
  // A refused open keeps its reason (cut short, damaged lists): no frame load follows to replace it.
  const TLoadScope load(*this);
  OpenAVIFile(FileName);
  if (Aborting)
    DoFinishWork();
  else
    LoadFromAVI(FIOParams->ImageIndex);
  CloseAVIFile();
  FIOParams->FileName = FileName;
  FIOParams->FileType = ioAVI;
}
