// The general save entry points: the format chosen by the file's extension or by a code. A format
// that cannot be written is refused before anything is created or written (Aborting set, no
// finish report).
#include <cstring>

#include "image/io/IEFormatCodecs.h"
#include "image/io/IEFormatRegistry.h"
#include "image/io/TIEImageIO.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/StrUtils.h"

namespace {

using TFileSave = void (TIEImageIO::*)(const AnsiString&);

struct TSaveExtension {
  const char* Ext;
  TFileSave Member;
};

// The extensions the file save knows; other extensions go to the handler of a registered format.
const TSaveExtension SaveExtensions[] = {
    {".jpg", &TIEImageIO::SaveToFileJpeg},  {".jpeg", &TIEImageIO::SaveToFileJpeg},
    {".jpe", &TIEImageIO::SaveToFileJpeg},  {".jif", &TIEImageIO::SaveToFileJpeg},
    {".jp2", &TIEImageIO::SaveToFileJP2},   {".j2k", &TIEImageIO::SaveToFileJ2K},
    {".jpc", &TIEImageIO::SaveToFileJ2K},   {".j2c", &TIEImageIO::SaveToFileJ2K},
    {".pcx", &TIEImageIO::SaveToFilePCX},   {".dcx", &TIEImageIO::SaveToFileDCX},
    {".gif", &TIEImageIO::SaveToFileGIF},   {".tif", &TIEImageIO::SaveToFileTIFF},
    {".tiff", &TIEImageIO::SaveToFileTIFF}, {".fax", &TIEImageIO::SaveToFileTIFF},
    {".g3f", &TIEImageIO::SaveToFileTIFF},  {".g3n", &TIEImageIO::SaveToFileTIFF},
    {".png", &TIEImageIO::SaveToFilePNG},   {".bmp", &TIEImageIO::SaveToFileBMP},
    {".dib", &TIEImageIO::SaveToFileBMP},   {".rle", &TIEImageIO::SaveToFileBMP},
    {".tga", &TIEImageIO::SaveToFileTGA},   {".targa", &TIEImageIO::SaveToFileTGA},
    {".vda", &TIEImageIO::SaveToFileTGA},   {".icb", &TIEImageIO::SaveToFileTGA},
    {".vst", &TIEImageIO::SaveToFileTGA},   {".win", &TIEImageIO::SaveToFileTGA},
    {".pxm", &TIEImageIO::SaveToFilePNM},   {".pbm", &TIEImageIO::SaveToFilePNM},
    {".pgm", &TIEImageIO::SaveToFilePNM},   {".ppm", &TIEImageIO::SaveToFilePNM},
    {".ico", &TIEImageIO::SaveToFileICO},   {".wbmp", &TIEImageIO::SaveToFileWBMP},
    {".ps", &TIEImageIO::SaveToFilePS},     {".eps", &TIEImageIO::SaveToFilePS},
    {".pdf", &TIEImageIO::SaveToFilePDF},   {".psd", &TIEImageIO::SaveToFilePSD},
};

// Only a registered format writes through its handler: a built-in record has a save member or
// none (XIF, PIX, IEV, LYR, ALL have none).
const TIEFormatRecord* HandlerWriter(const TIEFormatRecord* Record) {
  return Record != nullptr && !Record->InternalFormat && Record->WriteFunction ? Record : nullptr;
}

}  // namespace

void TIEImageIO::SaveToFile(const AnsiString& FileName) {
  if (FileName.empty()) return;
  const AnsiString ext = LowerCase(ExtractFileExt(FileName));
  for (const TSaveExtension& e : SaveExtensions)
    if (ext == e.Ext) return (this->*e.Member)(FileName);
  const TIEFormatRecord* record = HandlerWriter(FindFormatByExtension(ext));
  if (record == nullptr) {
    Aborting = true;  // refused before the file is created: an existing file stays
    return;
  }
  SaveToFileFrame(FileName, record->FileType, IEHandlerWriter(record->WriteFunction));
}

void TIEImageIO::SaveToStream(TStream& Stream, TIEFileFormatCode Format) {
  switch (Format) {
    case ioTIFF: return SaveToStreamTIFF(Stream);
    case ioGIF: return SaveToStreamGIF(Stream);
    case ioJPEG: return SaveToStreamJpeg(Stream);
    case ioPCX: return SaveToStreamPCX(Stream);
    case ioBMP: return SaveToStreamBMP(Stream);
    case ioICO: return SaveToStreamICO(Stream);
    case ioPNG: return SaveToStreamPNG(Stream);
    case ioTGA: return SaveToStreamTGA(Stream);
    case ioPXM: return SaveToStreamPNM(Stream);
    case ioJP2: return SaveToStreamJP2(Stream);
    case ioJ2K: return SaveToStreamJ2K(Stream);
    case ioWBMP: return SaveToStreamWBMP(Stream);
    case ioPS: return SaveToStreamPS(Stream);
    case ioPDF: return SaveToStreamPDF(Stream);
    case ioDCX: return SaveToStreamDCX(Stream);
    case ioPSD: return SaveToStreamPSD(Stream);
    default: break;
  }
  const TIEFormatRecord* record = HandlerWriter(FindFormatRecord(Format));
  if (record == nullptr) {
    Aborting = true;  // CUR, metafiles, camera RAW, unknown codes: nothing is written
    return;
  }
  FIOParams->FileType = Format;
  SaveToStreamFrame(Stream, Format, IEHandlerWriter(record->WriteFunction));
}
