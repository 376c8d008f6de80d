// Video files read frame by frame through the platform's AVI reader: open, take any frame, close.
#include <atomic>
#include <cmath>

#include "image/io/IEAviMediaGraph.h"
#include "image/io/IEAviRle.h"
#include "image/io/TIEIOThread.h"
#include "image/io/TIEImageIO.h"
#include "image/params/IOSettings.h"
#include "image/model/dib/IEDIBExchange.h"
#include "image/model/bitmap/TIEDibbitmap.h"
#include "platform/gdi/AviFile.h"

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

Integer TIEImageIO::OpenAVIFile(const AnsiString& FileName) {
  ResetAbort();
  CloseAVIFile();
  FIOParams->AVI_FrameCount = 0;
  FIOParams->FileName = FileName;
  FIOParams->FileType = ioUnknown;
  IEStartAviLibrary();
  AVISTREAMINFOA info;
  const bool opened = AVIFileOpenA(&FAviFile, FileName.c_str(), OF_READ, nullptr) == AVIERR_OK &&
                      AVIFileGetStream(FAviFile, &FAviStream, streamtypeVIDEO, 0) == AVIERR_OK &&
                      AVIStreamInfoA(FAviStream, &info, sizeof info) == AVIERR_OK &&
                      (FAviFrames = AVIStreamGetFrameOpen(FAviStream, nullptr)) != nullptr;
  if (!opened) {
    Aborting = true;
    CloseAVIFile();
    return 0;
  }
  FAviLength = info.dwLength;
  FAviRate = info.dwRate;
  FAviScale = info.dwScale;
  FIOParams->AVI_FrameCount = static_cast<Integer>(FAviLength);
  FIOParams->AVI_FrameDelay = 0;
  return static_cast<Integer>(FAviLength);
}

void TIEImageIO::LoadFromAVI(Integer Index) {
  if (HandsOver()) return TIEIOThread::Create7(this, Index, &TIEImageIO::LoadFromAVI);
  // Without a frame taken the load failed, whatever the reason.
  Aborting = true;
  try {
    if (MakeConsistentBitmap({}) && FAviFrames != nullptr && static_cast<DWORD>(Index) < FAviLength) {
      const void* dib = AVIStreamGetFrame(FAviFrames, Index);
      FIOParams->AVI_FrameCount = static_cast<Integer>(FAviLength);
      // A rate or scale of 0 from the file gives no delay rather than a division by 0.
      FIOParams->AVI_FrameDelay =
          FAviRate != 0 && FAviScale != 0
              ? static_cast<Integer>(std::trunc(1.0 / (double(FAviRate) / FAviScale) * 1000))
              : 0;
      TIEDibbitmap frame;
      const Integer bits = dib != nullptr ? IEDIBToDibbitmap(dib, AVIStreamFrameSize(FAviFrames), frame) : 0;
      if (bits != 0) {
        ResetAbort();
        FTargetImage->CopyFromTIEDibbitmap(&frame);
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
  OpenAVIFile(FileName);
  LoadFromAVI(FIOParams->ImageIndex);
  CloseAVIFile();
  FIOParams->FileName = FileName;
  FIOParams->FileType = ioAVI;
}
