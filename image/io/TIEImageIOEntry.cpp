// The general load entry points: the format chosen by extension, by code or by the contents.
// Whatever cannot be loaded (no record, no member, no codec) ends with Aborting set and the finish
// report, so the caller always sees the failure.
#include "image/io/IEFormatCodecs.h"
#include "image/io/IEFormatDetection.h"
#include "image/io/IEFormatRegistry.h"
#include "image/io/TIEImageIO.h"
#include "image/model/TIEMemStream.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/StrUtils.h"

bool TIEImageIO::LoadFileMember(const AnsiString& FileName, TIEFileFormatCode Format) {
  switch (Format) {
    case ioTIFF: LoadFromFileTIFF(FileName); return true;
    case ioGIF: LoadFromFileGIF(FileName); return true;
    case ioJPEG: LoadFromFileJpeg(FileName); return true;
    case ioPCX: LoadFromFilePCX(FileName); return true;
    case ioBMP: LoadFromFileBMP(FileName); return true;
    case ioICO: LoadFromFileICO(FileName); return true;
    case ioCUR: LoadFromFileCUR(FileName); return true;
    case ioPNG: LoadFromFilePNG(FileName); return true;
    case ioTGA: LoadFromFileTGA(FileName); return true;
    case ioPXM: LoadFromFilePNM(FileName); return true;
    case ioJP2: LoadFromFileJP2(FileName); return true;
    case ioJ2K: LoadFromFileJ2K(FileName); return true;
    case ioWBMP: LoadFromFileWBMP(FileName); return true;
    case ioDCX: LoadFromFileDCX(FileName); return true;
    case ioRAW: LoadFromFileRAW(FileName); return true;
    case ioPSD: LoadFromFilePSD(FileName); return true;
    case ioWMF: case ioEMF:  // metafiles are rendered
    case ioIEV: case ioLYR: case ioALL:  // objects and layers files
      LoadFromFileFrame(FileName, Format, IEFormatReader(Format));
      return true;
    default:
      return false;
  }
}

bool TIEImageIO::LoadStreamMember(TStream& Stream, TIEFileFormatCode Format, bool WithWBMP) {
  switch (Format) {
    case ioTIFF: LoadFromStreamTIFF(Stream); return true;
    case ioGIF: LoadFromStreamGIF(Stream); return true;
    case ioJPEG: LoadFromStreamJpeg(Stream); return true;
    case ioPCX: LoadFromStreamPCX(Stream); return true;
    case ioBMP: LoadFromStreamBMP(Stream); return true;
    case ioICO: LoadFromStreamICO(Stream); return true;
    case ioCUR: LoadFromStreamCUR(Stream); return true;
    case ioPNG: LoadFromStreamPNG(Stream); return true;
    case ioTGA: LoadFromStreamTGA(Stream); return true;
    case ioPXM: LoadFromStreamPNM(Stream); return true;
    case ioJP2: LoadFromStreamJP2(Stream); return true;
    case ioJ2K: LoadFromStreamJ2K(Stream); return true;
    case ioDCX: LoadFromStreamDCX(Stream); return true;
    case ioRAW: LoadFromStreamRAW(Stream); return true;
    case ioPSD: LoadFromStreamPSD(Stream); return true;
    case ioIEV: case ioLYR: case ioALL:
      LoadFromStreamFrame(Stream, Format, IEFormatReader(Format));
      return true;
    case ioWBMP:
      if (!WithWBMP) return false;  // never found by its contents
      LoadFromStreamWBMP(Stream);
      return true;
    default:
      return false;
  }
}

void TIEImageIO::LoadFileByHandler(const AnsiString& FileName, const TIEFormatRecord& Record) {
  FIOParams->FileName.clear();
  FIOParams->FileType = ioUnknown;
  FIOParams->ResetInfo();
  LoadFromFileFrame(FileName, Record.FileType, IEHandlerReader(Record.ReadFunction));
}

void TIEImageIO::LoadFromFile(const AnsiString& FileName) {
  if (FTargetImage == nullptr) return Fail(true);
  if (FileName.empty()) return;
  // Loading from a web address and reading video files are not in the program.
  if (LowerCase(FileName.substr(0, 7)) == "http://") return Fail(true);
  const AnsiString ext = LowerCase(ExtractFileExt(FileName));
  if (ext == ".avi") return LoadFromFileFrame(FileName, ioAVI, IEFormatReader(ioAVI));
  const TIEFormatRecord* record = FindFormatByExtension(ext);
  if (record == nullptr) return Fail(true);
  if (record->InternalFormat && LoadFileMember(FileName, record->FileType)) return;
  LoadFileByHandler(FileName, *record);
}

void TIEImageIO::LoadFromFileFormat(const AnsiString& FileName, TIEFileFormatCode Format) {
  const TIEFormatRecord* record = FindFormatRecord(Format);
  if (record == nullptr) return Fail(true);
  if (!record->InternalFormat) return LoadFileByHandler(FileName, *record);
  // A built-in format without a load of its own (PostScript, PDF): the extension decides.
  if (!LoadFileMember(FileName, Format)) LoadFromFile(FileName);
}

void TIEImageIO::LoadFromFileAuto(const AnsiString& FileName) {
  const TIEFileFormatCode code = FindFileFormat(FileName, false);
  if (code != ioUnknown)
    LoadFromFileFormat(FileName, code);
  else
    LoadFromFile(FileName);
}

void TIEImageIO::LoadStreamByRecord(TStream& Stream, TIEFileFormatCode Format, bool WithWBMP) {
  const TIEFormatRecord* record = FindFormatRecord(Format);
  if (record == nullptr) return Fail(true);
  if (record->InternalFormat) {
    if (!LoadStreamMember(Stream, Format, WithWBMP)) Fail(true);  // metafiles have no stream load
    return;
  }
  FIOParams->FileName.clear();
  FIOParams->FileType = ioUnknown;
  FIOParams->ResetInfo();
  LoadFromStreamFrame(Stream, Format, IEHandlerReader(record->ReadFunction));
}

void TIEImageIO::LoadFromStream(TStream& Stream) {
  const Int64 start = Stream.Position();
  const TIEFileFormatCode code = FindStreamFormat(Stream);
  Stream.SetPosition(start);
  LoadStreamByRecord(Stream, code, false);
}

void TIEImageIO::LoadFromStreamFormat(TStream& Stream, TIEFileFormatCode Format) {
  LoadStreamByRecord(Stream, Format, true);
}

void TIEImageIO::LoadFromBuffer(const void* Buffer, Integer Size, TIEFileFormatCode Format) {
  TIEMemStream stream(const_cast<void*>(Buffer), Size);  // read only: the memory stays the caller's
  if (Format != ioUnknown)
    LoadFromStreamFormat(stream, Format);
  else
    LoadFromStream(stream);
}
