// The load and save frames every per-format method runs, and what follows a load.
#include "image/codecs/IECodecIO.h"
#include "image/io/IEFormatDescriptor.h"
#include "image/io/IEGuardedRead.h"
#include "image/io/TIEImageIO.h"
#include "image/params/IOSettings.h"
#include "image/model/mask/IEMaskExchange.h"
#include "image/model/mask/TIEMask.h"
#include "platform/forms/Bitmap.h"
#include "platform/rtl/FileStream.h"
#include "platform/rtl/ReplacingFileStream.h"
#include "platform/ui/WinUser.h"

bool TIEImageIO::MakeConsistentBitmap(TIEPixelFormatSet AllowedFormats) {
  if (FTargetImage == nullptr) return false;
  // The platform bitmap may have been replaced behind the image's back.
  WrapTargetTBitmap(false);
  if (AllowedFormats.Empty()) return true;
  const TIEPixelFormat pf = FTargetImage->GetPixelFormat();
  return pf <= 15 && AllowedFormats.Contains(pf);
}

TIEIOProgressRec TIEImageIO::MakeProgressRec() {
  TIEIOProgressRec rec;
  rec.ProgressMethod = ProgressMethod;
  rec.Sender = this;
  rec.Aborting = &Aborting;
  rec.Reason = &AbortReason;
  return rec;
}

void TIEImageIO::AfterLoad() {
  if (FTargetTBitmap != nullptr && FTargetImage != nullptr) FTargetImage->RemoveAlphaChannel(false, clWhite);
  if (FAttachedIEImage != nullptr) {
    if (!IsInWorker()) {
      FAttachedIEImage->Update();
      FAttachedIEImage->ImageChange();
    } else if (HWND wnd = WorkerViewWindow()) {
      // The view's handlers run on the view's thread.
      PostMessage(wnd, IEM_UPDATE, 0, 0);
      PostMessage(wnd, IEM_IMAGECHANGE, 0, 0);
    } else {
      FAttachedIEImage->ImageChange();
    }
  } else if (FTargetTBitmap != nullptr) {
    FTargetTBitmap->SetModified(true);
  }
}

void TIEImageIO::FixDefaultDpi() {
  if (FIOParams->DpiX < 2) FIOParams->SetDpiX(IEDefaultDpiX);
  if (FIOParams->DpiY < 2) FIOParams->SetDpiY(IEDefaultDpiY);
}

std::unique_ptr<TFileStream> TIEImageIO::OpenToRead(const AnsiString& FileName) {
  try {
    return std::make_unique<TFileStream>(FileName, fmOpenRead | fmShareDenyWrite);
  } catch (const EStreamError& E) {
    AbortWith(TIEAbortKind::CannotOpen);
    AbortReason.SystemError = E.ErrorCode();
    throw;
  }
}

void TIEImageIO::RunLoad(TStream& Stream, const AnsiString& FileName, TIEFileFormatCode Format,
                         const TIEReaderProc& Reader) {
  TIEIOProgressRec rec = MakeProgressRec();
  std::unique_ptr<TIEMask> alpha;
  // An empty file is said as such, not as a header of another format.
  if (!FileName.empty() && IEStreamRemaining(Stream) == 0)
    AbortWith(TIEAbortKind::Empty);
  else
    IEGuardedRead(rec, FTargetImage, [&] {
      Reader(Stream, *FTargetImage, *FIOParams, rec, {.AlphaMask = &alpha});
      if (alpha) CopyFromTIEMask(*FTargetImage->GetAlphaChannel(), alpha.get());
    });
  // A failed read still sets the type and informs the view: the caller tests Aborting.
  FixDefaultDpi();
  if (AutoAdjustDPI) AdjustDpiBySize();
  FIOParams->FileName = FileName;
  FIOParams->FileType = Format;
  if (FAttachedIEImage != nullptr) FAttachedIEImage->SetDpi(FIOParams->DpiX, FIOParams->DpiY);
  AfterLoad();
}

void TIEImageIO::Fail(bool Finish) {
  AbortWith(TIEAbortKind::NoCodec);
  if (Finish) DoFinishWork();
}

void TIEImageIO::LoadFromFileFrame(const AnsiString& FileName, TIEFileFormatCode Format, const TIEReaderProc& Reader) {
  if (!Reader) return Fail(true);  // no codec for the format
  const TLoadScope load(*this);
  try {
    if (!MakeConsistentBitmap({})) {
      Aborting = true;  // no image to load into
    } else {
      FIOParams->ResetInfo();
      const std::unique_ptr<TFileStream> stream = OpenToRead(FileName);
      RunLoad(*stream, FileName, Format, Reader);
    }
  } catch (...) {
    DoFinishWork();
    throw;
  }
  DoFinishWork();
}

void TIEImageIO::LoadFromStreamFrame(TStream& Stream, TIEFileFormatCode Format, const TIEReaderProc& Reader) {
  if (!Reader) return Fail(true);
  const TLoadScope load(*this);
  try {
    if (MakeConsistentBitmap({})) {
      FIOParams->ResetInfo();
      RunLoad(Stream, AnsiString(), Format, Reader);
    }
  } catch (...) {
    DoFinishWork();
    throw;
  }
  DoFinishWork();
}

namespace {
// Writers that take only ie24RGB and ie1g images: these formats and the handlers a program registers.
bool WritesOnly24Or1Bit(TIEFileFormatCode Format) {
  switch (Format) {
    case ioJPEG:
    case ioPCX:
    case ioTGA:
    case ioICO:
    case ioWBMP:
    case ioPS:
    case ioPDF:
    case ioJP2:
    case ioJ2K:
      return true;
    default:
      return IEFindFormatDescriptor(Format) == nullptr;
  }
}
}  // namespace

void TIEImageIO::RunSave(TStream& Stream, TIEFileFormatCode Format, const TIEWriterProc& Writer, bool WantsAlpha) {
  TIEIOProgressRec rec = MakeProgressRec();
  std::unique_ptr<TIEMask> alpha;
  if (WantsAlpha && FTargetImage->HasAlphaChannel()) {
    alpha = std::make_unique<TIEMask>();
    CopyToTIEMask(*FTargetImage->GetAlphaChannel(), *alpha);
  }
  // The caller's image keeps its pixel format: such writers get an ie24RGB copy.
  TIEBitmap* image = FTargetImage;
  std::unique_ptr<TIEBitmap> copy;
  const TIEPixelFormat format = FTargetImage->GetPixelFormat();
  if (WritesOnly24Or1Bit(Format) && format != ie24RGB && format != ie1g) {
    copy = std::make_unique<TIEBitmap>();
    copy->Assign(*FTargetImage);
    copy->SetPixelFormat(ie24RGB);
    image = copy.get();
  }
  Writer(Stream, *image, *FIOParams, rec, {.AlphaMask = alpha.get()});
}

void TIEImageIO::SaveToFileFrame(const AnsiString& FileName, TIEFileFormatCode Format, const TIEWriterProc& Writer,
                                 bool WantsAlpha) {
  // Without a codec the file is not even created: an existing one stays as it was.
  if (!Writer) return Fail(true);
  Aborting = true;  // stays set when the file cannot be created
  try {
    if (MakeConsistentBitmap({})) {
      TReplacingFileStream stream(FileName);
      ResetAbort();
      RunSave(stream, Format, Writer, WantsAlpha);
      if (!Aborting) stream.Commit();
      FIOParams->FileName = FileName;
      FIOParams->FileType = Format;
    }
  } catch (...) {
    DoFinishWork();
    throw;
  }
  DoFinishWork();
}

void TIEImageIO::SaveToStreamFrame(TStream& Stream, TIEFileFormatCode Format, const TIEWriterProc& Writer,
                                   bool WantsAlpha) {
  if (!Writer) return Fail(true);
  ResetAbort();
  try {
    if (MakeConsistentBitmap({})) RunSave(Stream, Format, Writer, WantsAlpha);
  } catch (...) {
    DoFinishWork();
    throw;
  }
  DoFinishWork();
}
