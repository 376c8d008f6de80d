#include "image/io/IEFormatRegistry.h"

#include <memory>
#include <vector>

#include "image/codecs/bmp/BmpCodec.h"
#include "image/codecs/gif/GifCodec.h"
#include "image/codecs/jpeg/JpegCodec.h"
#include "image/codecs/png/PngCodec.h"
#include "image/codecs/pnm/PnmCodec.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/StrUtils.h"

namespace {

std::vector<std::unique_ptr<TIEFormatRecord>>& Registry() {
  static std::vector<std::unique_ptr<TIEFormatRecord>> records;
  return records;
}

// The extensions of a list, in order.
std::vector<AnsiString> SplitExtensions(const AnsiString& List) {
  std::vector<AnsiString> parts;
  std::size_t start = 0;
  while (start <= List.size()) {
    const std::size_t semi = List.find(';', start);
    const std::size_t end = semi == AnsiString::npos ? List.size() : semi;
    parts.push_back(List.substr(start, end - start));
    if (semi == AnsiString::npos) break;
    start = semi + 1;
  }
  if (List.empty()) parts.clear();
  return parts;
}

void AddBuiltIn(TIEFileFormatCode Code, const char* FullName, const char* Extensions, Word DialogPage,
                TIEReadHandler Read = {}, TIEWriteHandler Write = {}) {
  TIEFormatRecord r;
  r.FileType = Code;
  r.FullName = FullName;
  r.Extensions = Extensions;
  r.InternalFormat = true;
  r.DialogPage = DialogPage;
  r.ReadFunction = std::move(Read);
  r.WriteFunction = std::move(Write);
  RegisterFormat(r);
}

}  // namespace

void BuildFormatRegistry() {
  FreeFormatRegistry();
  // Handlers join a record as its codec is built; until then the format cannot be read or written
  // through the registry.
  AddBuiltIn(ioTIFF, "Tagged Image Format", "TIF;TIFF;FAX;G3N;G3F;XIF", 0x0008);
  AddBuiltIn(ioGIF, "CompuServe Graphic Interchange Format", "GIF", 0x0010, &GifReadHandler, &GifWriteHandler);
  AddBuiltIn(ioJPEG, "JPEG Image", "JPG;JPEG;JPE;JIF", 0x0004, &JpegReadHandler, &JpegWriteHandler);
  AddBuiltIn(ioPCX, "PaintBrush", "PCX", 0x0040);
  AddBuiltIn(ioBMP, "Windows Bitmap", "BMP;DIB;RLE", 0x0020, &BmpReadHandler, &BmpWriteHandler);
  AddBuiltIn(ioICO, "Windows Icon", "ICO", 0);
  AddBuiltIn(ioCUR, "Windows Cursor", "CUR", 0);
  AddBuiltIn(ioPNG, "Portable Network Graphics", "PNG", 0x0080, &PngReadHandler, &PngWriteHandler);
  AddBuiltIn(ioWMF, "Windows Metafile", "WMF", 0);
  AddBuiltIn(ioEMF, "Enhanced Windows Metafile", "EMF", 0);
  AddBuiltIn(ioTGA, "Targa Bitmap", "TGA;TARGA;VDA;ICB;VST;PIX", 0x0100);
  AddBuiltIn(ioPXM, "Portable Pixmap, GrayMap, BitMap", "PXM;PPM;PGM;PBM", 0, &PnmReadHandler, &PnmWriteHandler);
  AddBuiltIn(ioWBMP, "Wireless Bitmap", "WBMP", 0, &WbmpReadHandler, &WbmpWriteHandler);
  AddBuiltIn(ioJP2, "JPEG2000", "JP2", 0x0200);
  AddBuiltIn(ioJ2K, "JPEG2000 Code Stream", "J2K;JPC;J2C", 0x0200);
  AddBuiltIn(ioPS, "PostScript Level 2", "PS;EPS", 0);
  AddBuiltIn(ioPDF, "Adobe PDF", "PDF", 0);
  AddBuiltIn(ioDCX, "Multipage PCX", "DCX", 0);
  AddBuiltIn(ioRAW, "Camera RAW", "CRW;CR2;NEF;RAW;PEF;RAF;X3F;BAY;ORF;SRF;MRW;DCR;SR2", 0);
  AddBuiltIn(ioPSD, "Photoshop PSD", "PSD", 0);
  AddBuiltIn(ioIEV, "Vectorial objects", "IEV", 0);
  AddBuiltIn(ioLYR, "Layers", "LYR", 0);
  AddBuiltIn(ioALL, "Layers and objects", "ALL", 0);
}

void FreeFormatRegistry() { Registry().clear(); }

Integer FormatRecordCount() { return static_cast<Integer>(Registry().size()); }

TIEFormatRecord* FormatRecordAt(Integer Index) {
  if (Index < 0 || Index >= FormatRecordCount()) return nullptr;
  return Registry()[Index].get();
}

TIEFormatRecord* FindFormatRecord(TIEFileFormatCode Code) {
  for (auto& r : Registry())
    if (r->FileType == Code) return r.get();
  return nullptr;
}

Integer FormatExtensionCount(TIEFileFormatCode Code) {
  const TIEFormatRecord* r = FindFormatRecord(Code);
  return r ? static_cast<Integer>(SplitExtensions(r->Extensions).size()) : 0;
}

AnsiString FormatExtension(TIEFileFormatCode Code, Integer Index) {
  const TIEFormatRecord* r = FindFormatRecord(Code);
  if (!r || Index < 0) return AnsiString();
  const auto parts = SplitExtensions(r->Extensions);
  return Index < static_cast<Integer>(parts.size()) ? parts[Index] : AnsiString();
}

TIEFormatRecord* FindFormatByExtension(const AnsiString& Ext) {
  AnsiString wanted = LowerCase(Ext);
  if (!wanted.empty() && wanted[0] == '.') wanted.erase(0, 1);
  if (wanted.empty()) return nullptr;
  for (auto& r : Registry())
    for (const AnsiString& e : SplitExtensions(r->Extensions))
      if (LowerCase(e) == wanted) return r.get();
  return nullptr;
}

TIEFileFormatCode FormatFromExtension(const AnsiString& Ext) {
  const TIEFormatRecord* r = FindFormatByExtension(LowerCase(Ext));
  return r ? r->FileType : ioUnknown;
}

Integer RegisterFormat(const TIEFormatRecord& Record) {
  auto copy = std::make_unique<TIEFormatRecord>(Record);
  if (copy->FullName.size() > IEFormatTextMax) copy->FullName.resize(IEFormatTextMax);
  if (copy->Extensions.size() > IEFormatTextMax) copy->Extensions.resize(IEFormatTextMax);
  Registry().push_back(std::move(copy));
  return FormatRecordCount() - 1;
}

void UnregisterFormat(TIEFileFormatCode Code) {
  auto& records = Registry();
  for (auto it = records.begin(); it != records.end(); ++it)
    if ((*it)->FileType == Code) {
      records.erase(it);
      return;
    }
}

bool IsReadableFileExtension(const AnsiString& FileName) {
  const TIEFormatRecord* r = FindFormatByExtension(ExtractFileExt(FileName));
  return r && r->ReadFunction;
}
