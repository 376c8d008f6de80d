// The parameter reads: only the header of an image into IOParams. They never raise: memory that
// runs out is told as the load tells it (TooLarge), not taken for a file of no known format.
#include <memory>
#include <new>

#include "image/codecs/IECodecIO.h"
#include "image/io/IEFormatCodecs.h"
#include "image/io/IEFormatDescriptor.h"
#include "image/io/IEFormatDetection.h"
#include "image/io/IEFormatRegistry.h"
#include "image/io/TIEImageIO.h"
#include "image/model/mask/TIEMask.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileStream.h"

void TIEImageIO::ReadParams(TStream& Stream, TIEFileFormatCode Format) {
  TIEIOProgressRec rec;  // no progress method: nothing is reported
  rec.Sender = this;
  rec.Aborting = &Aborting;
  rec.Reason = &AbortReason;
  TIEBitmap scratch;
  TIEBitmap& bitmap = FTargetImage != nullptr ? *FTargetImage : scratch;
  // An empty file is of no format: said as such rather than as an unknown one.
  if (IEStreamRemaining(Stream) == 0) return AbortWith(TIEAbortKind::Empty);
  const TIEFormatDescriptor* format = IEFindFormatDescriptor(Format);
  if (format != nullptr && format->ReadsParams) {
    const TIEReaderProc reader = IEFormatReader(*format);
    if (!reader) {
      AbortWith(TIEAbortKind::NoCodec);  // no codec for the format yet
      return;
    }
    reader(Stream, bitmap, *FIOParams, rec, {.ParamsOnly = true});
    return;
  }
  const TIEFormatRecord* record = FindFormatRecord(Format);
  if (record != nullptr && record->ReadFunction) record->ReadFunction(Stream, bitmap, *FIOParams, true, rec);
}

void TIEImageIO::ParamsFromFileFormat(const AnsiString& FileName, TIEFileFormatCode Format) {
  FIOParams->FileType = Format;
  std::unique_ptr<TFileStream> file;
  try {
    FIOParams->ResetInfo();
    ResetAbort();
    file = OpenToRead(FileName);  // one that cannot be opened says why
    ReadParams(*file, Format);
  } catch (const std::bad_alloc&) {
    AbortWith(TIEAbortKind::TooLarge);
  } catch (const EOutOfMemory&) {
    AbortWith(TIEAbortKind::TooLarge);
  } catch (...) {
    FIOParams->FileType = ioUnknown;
  }
  if (Aborting) FIOParams->FileType = ioUnknown;
  FIOParams->FileName = FileName;
  file.reset();
  DoFinishWork();
}

void TIEImageIO::ParamsFromStreamFormat(TStream& Stream, TIEFileFormatCode Format) {
  FIOParams->FileType = Format;
  try {
    FIOParams->ResetInfo();
    ResetAbort();
    ReadParams(Stream, Format);
  } catch (const std::bad_alloc&) {
    AbortWith(TIEAbortKind::TooLarge);
  } catch (const EOutOfMemory&) {
    AbortWith(TIEAbortKind::TooLarge);
  } catch (...) {
    FIOParams->FileType = ioUnknown;
  }
  if (Aborting) FIOParams->FileType = ioUnknown;
  DoFinishWork();
}

void TIEImageIO::ParamsFromFile(const AnsiString& FileName) {
  try {
    ParamsFromFileFormat(FileName, FindFileFormat(FileName, true));
  } catch (...) {
    FIOParams->FileType = ioUnknown;
  }
}

void TIEImageIO::ParamsFromStream(TStream& Stream) {
  try {
    ParamsFromStreamFormat(Stream, FindStreamFormat(Stream));
  } catch (...) {
    FIOParams->FileType = ioUnknown;
  }
}
