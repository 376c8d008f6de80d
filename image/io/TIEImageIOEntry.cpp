// The general load entry points: the format chosen by extension, by code or by the contents.
// Whatever cannot be loaded (no record, no member, no codec) ends with Aborting set and the finish
// report, so the caller always sees the failure.
#include "image/io/IEFormatCodecs.h"
#include "image/io/IEFormatDescriptor.h"
#include "image/io/IEFormatDetection.h"
#include "image/io/IEFormatRegistry.h"
#include "image/io/TIEImageIO.h"
#include "image/model/streams/TIEMemStream.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/StrUtils.h"

namespace {

// The general entry points reach the members of formats that have a record.
const TIEFormatDescriptor* FileLoadOf(TIEFileFormatCode Code) {
  const TIEFormatDescriptor* d = IEFindFormatDescriptor(Code);
  return d != nullptr && d->FullName != nullptr && d->FileLoad != TIEFileRoad::None ? d : nullptr;
}

const TIEFormatDescriptor* StreamLoadOf(TIEFileFormatCode Code, bool ByCode) {
  const TIEFormatDescriptor* d = IEFindFormatDescriptor(Code);
  if (d == nullptr || d->FullName == nullptr) return nullptr;
  const bool loads = d->StreamLoad == TIEStreamLoad::Frame || (ByCode && d->StreamLoad == TIEStreamLoad::OnlyByCode);
  return loads ? d : nullptr;
}

}  // namespace

void TIEImageIO::LoadFileByHandler(const AnsiString& FileName, const TIEFormatRecord& Record) {
  FIOParams->FileName.clear();
  FIOParams->FileType = ioUnknown;
  FIOParams->ResetInfo();
  LoadFromFileFrame(FileName, Record.FileType, IEHandlerReader(Record.ReadFunction));
}

void TIEImageIO::LoadFromFile(const AnsiString& FileName) {
  if (HandOver(FileName, &TIEImageIO::LoadFromFile)) return;
  if (FTargetImage == nullptr) return Fail(true);
  if (FileName.empty()) return;
  if (IsWebAddress(FileName)) return LoadFromURL(FileName);
  const AnsiString ext = LowerCase(ExtractFileExt(FileName));
  if (ext == ".avi") {
    LoadFileOfFormat(FileName, IEBuiltinFormat(ioAVI));
    return;
  }
  const TIEFormatRecord* record = FindFormatByExtension(ext);
  if (record == nullptr) return Fail(true);
  const TIEFormatDescriptor* format = record->InternalFormat ? FileLoadOf(record->FileType) : nullptr;
  if (format != nullptr)
    LoadFileOfFormat(FileName, *format);
  else
    LoadFileByHandler(FileName, *record);
}

void TIEImageIO::LoadFromFileFormat(const AnsiString& FileName, TIEFileFormatCode Format) {
  if (HandOver(FileName, Format, &TIEImageIO::LoadFromFileFormat)) return;
  const TIEFormatRecord* record = FindFormatRecord(Format);
  if (record == nullptr) return Fail(true);
  if (!record->InternalFormat) return LoadFileByHandler(FileName, *record);
  // A built-in format without a load of its own (PostScript, PDF): the extension decides.
  if (const TIEFormatDescriptor* format = FileLoadOf(Format))
    LoadFileOfFormat(FileName, *format);
  else
    LoadFromFile(FileName);
}

void TIEImageIO::LoadFromFileAuto(const AnsiString& FileName) {
  const TLoadScope load(*this);
  const TIEFileFormatCode code = FindFileFormat(FileName, false);
  if (code != ioUnknown)
    LoadFromFileFormat(FileName, code);
  else
    LoadFromFile(FileName);
}

void TIEImageIO::LoadStreamByRecord(TStream& Stream, TIEFileFormatCode Format, bool ByCode) {
  const TIEFormatRecord* record = FindFormatRecord(Format);
  if (record == nullptr) return Fail(true);
  if (record->InternalFormat) {
    if (const TIEFormatDescriptor* format = StreamLoadOf(Format, ByCode))
      LoadStreamOfFormat(Stream, *format, true);
    else
      Fail(true);  // metafiles have no stream load
    return;
  }
  FIOParams->FileName.clear();
  FIOParams->FileType = ioUnknown;
  FIOParams->ResetInfo();
  LoadFromStreamFrame(Stream, Format, IEHandlerReader(record->ReadFunction));
}

void TIEImageIO::LoadFromStream(TStream& Stream) {
  if (HandOver(Stream, &TIEImageIO::LoadFromStream)) return;
  const TLoadScope load(*this);
  const Int64 start = Stream.Position();
  const TIEFileFormatCode code = FindStreamFormat(Stream);
  Stream.SetPosition(start);
  LoadStreamByRecord(Stream, code, false);
}

void TIEImageIO::LoadFromStreamFormat(TStream& Stream, TIEFileFormatCode Format) {
  if (HandOver(Stream, Format, &TIEImageIO::LoadFromStreamFormat)) return;
  LoadStreamByRecord(Stream, Format, true);
}

void TIEImageIO::LoadFromBuffer(const void* Buffer, Integer Size, TIEFileFormatCode Format) {
  TIEMemStream stream(const_cast<void*>(Buffer), Size);  // read only: the memory stays the caller's
  // The stream lives on this call's stack: the load cannot go to a worker.
  const bool noHandOver = FNoHandOver;
  FNoHandOver = true;
  struct TRestore {
    bool& Flag;
    bool Value;
    ~TRestore() { Flag = Value; }
  } restore{FNoHandOver, noHandOver};
  if (Format != ioUnknown)
    LoadFromStreamFormat(stream, Format);
  else
    LoadFromStream(stream);
}
