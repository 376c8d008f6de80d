// The general save entry points: the format chosen by the file's extension or by a code. A format
// that cannot be written is refused before anything is created or written (Aborting set, no
// finish report).
#include "image/io/IEFormatCodecs.h"
#include "image/io/IEFormatDescriptor.h"
#include "image/io/IEFormatRegistry.h"
#include "image/io/TIEImageIO.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/StrUtils.h"

namespace {

// Only a registered format writes through its handler: a built-in record has a save member or
// none (XIF, PIX, IEV, LYR, ALL have none).
const TIEFormatRecord* HandlerWriter(const TIEFormatRecord* Record) {
  return Record != nullptr && !Record->InternalFormat && Record->WriteFunction ? Record : nullptr;
}

}  // namespace

void TIEImageIO::SaveToFile(const AnsiString& FileName) {
  if (HandOver(FileName, &TIEImageIO::SaveToFile)) return;
  if (FileName.empty()) return;
  const AnsiString ext = LowerCase(ExtractFileExt(FileName));
  // The extensions the file save knows; other extensions go to the handler of a registered format.
  if (const TIEFormatDescriptor* format = IEFindSaveDescriptor(ext)) return SaveFileOfFormat(FileName, *format);
  const TIEFormatRecord* record = HandlerWriter(FindFormatByExtension(ext));
  if (record == nullptr) {
    Aborting = true;  // refused before the file is created: an existing file stays
    return;
  }
  SaveToFileFrame(FileName, record->FileType, IEHandlerWriter(record->WriteFunction));
}

void TIEImageIO::SaveToStream(TStream& Stream, TIEFileFormatCode Format) {
  if (HandOver(Stream, Format, &TIEImageIO::SaveToStream)) return;
  const TIEFormatDescriptor* format = IEFindFormatDescriptor(Format);
  if (format != nullptr && format->Save != TIEFileRoad::None) return SaveStreamOfFormat(Stream, *format, true);
  const TIEFormatRecord* record = HandlerWriter(FindFormatRecord(Format));
  if (record == nullptr) {
    Aborting = true;  // CUR, metafiles, camera RAW, unknown codes: nothing is written
    return;
  }
  FIOParams->FileType = Format;
  SaveToStreamFrame(Stream, Format, IEHandlerWriter(record->WriteFunction));
}
