// The table of built-in formats (see IEFormatDescriptor.h). Rows with a FullName come in registry
// order; a codec that lands replaces the nullptr Reader, Writer and handlers of its row.
#include <array>
#include <string>

#include "image/codecs/bmp/BmpCodec.h"
#include "image/codecs/camraw/CameraRawCodec.h"
#include "image/codecs/gif/GifCodec.h"
#include "image/codecs/ico/IcoCodec.h"
#include "image/codecs/jpeg/JpegCodec.h"
#include "image/codecs/jpeg2000/Jpeg2000Codec.h"
#include "image/codecs/pcx/PcxCodec.h"
#include "image/codecs/pdf/PdfWriter.h"
#include "image/codecs/png/PngCodec.h"
#include "image/codecs/ps/PsWriter.h"
#include "image/codecs/tga/TgaCodec.h"
#include "image/codecs/pnm/PnmCodec.h"
#include "image/codecs/psd/PsdCodec.h"
#include "image/codecs/tiff/TiffCodec.h"
#include "image/io/IEFormatDescriptor.h"
#include "image/io/IEJpegMarkers.h"
#include "image/io/IEStreamHeader.h"
#include "image/io/TIEImageIO.h"
#include "image/model/core/IEUtils.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StrUtils.h"

namespace {

using enum TIEFileRoad;

// ---- the codecs in the members' shapes

// Metafiles are rendered at their own size with an alpha channel.
void LoadMetafile(TIEImageIO& IO, const AnsiString& FileName) { IO.LoadFromFileMetafile(FileName, -1, -1, true); }

void LoadVideo(TIEImageIO& IO, const AnsiString& FileName) { IO.LoadFromAVIFile(FileName); }

// The views' own files go to the attached view.
template <TIEFileFormatCode Code>
void LoadViewFile(TIEImageIO& IO, const AnsiString& FileName) {
  IO.LoadFromFileSpecial(FileName, Code);
}
template <TIEFileFormatCode Code>
Integer LoadViewStream(TIEImageIO& IO, TStream& S) {
  IO.LoadFromStreamSpecial(S, Code);
  return 0;
}

// Offsets count from where the TIFF starts (after a stream header); parameter reads skip the alpha.
void ReadTiff(TStream& S, TIEBitmap& B, TIOParamsVals& P, bool ParamsOnly, std::unique_ptr<TIEMask>* Alpha,
              TIEIOProgressRec& R, const TIEReadContext& C) {
  Integer count = 0;
  ReadTiffStream(B, S, count, &P, R, ParamsOnly, Alpha, true, ParamsOnly, false);
  if (C.ImageCount) *C.ImageCount = count;
}
void WriteTiff(TStream& S, TIEBitmap& B, TIOParamsVals& P, const TIEMask*, TIEIOProgressRec& R) {
  WriteTiffStream(S, false, &B, P, R);
}

void ReadGif(TStream& S, TIEBitmap& B, TIOParamsVals& P, bool ParamsOnly, std::unique_ptr<TIEMask>* Alpha,
             TIEIOProgressRec& R, const TIEReadContext&) {
  Integer count = 0;
  ReadGifStream(S, B, count, P, R, ParamsOnly, Alpha, ParamsOnly);
}
void WriteGif(TStream& S, TIEBitmap& B, TIOParamsVals& P, const TIEMask*, TIEIOProgressRec& R) {
  WriteGifStream(S, B, P, R);
}
// Loads compose the frames of the file; the reader above serves the parameter reads.
Integer ComposeGif(TIEImageIO& IO, TStream& S) { return IO.LoadFromStreamGIF(S); }

void ReadJpeg(TStream& S, TIEBitmap& B, TIOParamsVals& P, bool ParamsOnly, std::unique_ptr<TIEMask>*,
              TIEIOProgressRec& R, const TIEReadContext&) {
  ReadJpegStream(S, nullptr, B, P, R, ParamsOnly, false, true, false, true, true, -1);
}
void WriteJpeg(TStream& S, TIEBitmap& B, TIOParamsVals& P, const TIEMask*, TIEIOProgressRec& R) {
  WriteJpegStream(S, B, P, R);
}
void WritePdf(TStream& S, TIEBitmap& B, TIOParamsVals& P, const TIEMask*, TIEIOProgressRec& R) {
  WritePdfStream(S, B, P, R);
}
void WritePs(TStream& S, TIEBitmap& B, TIOParamsVals& P, const TIEMask*, TIEIOProgressRec& R) {
  WritePostScriptStream(S, B, P, R);
}

void ReadBmp(TStream& S, TIEBitmap& B, TIOParamsVals& P, bool ParamsOnly, std::unique_ptr<TIEMask>* Alpha,
             TIEIOProgressRec& R, const TIEReadContext&) {
  ReadBmpStream(S, B, 0, P, R, ParamsOnly, false, Alpha, !P.BMP_UseAlpha);
}
void WriteBmp(TStream& S, TIEBitmap& B, TIOParamsVals& P, const TIEMask*, TIEIOProgressRec& R) {
  WriteBmpStream(S, B, P, R, P.BMP_UseAlpha);
}

void ReadPng(TStream& S, TIEBitmap& B, TIOParamsVals& P, bool ParamsOnly, std::unique_ptr<TIEMask>*,
             TIEIOProgressRec& R, const TIEReadContext&) {
  ReadPngStream(S, B, P, R, ParamsOnly);
}
void WritePng(TStream& S, TIEBitmap& B, TIOParamsVals& P, const TIEMask* Alpha, TIEIOProgressRec& R) {
  WritePngStream(S, B, P, R, Alpha);
}
// The file's background colour becomes the component's; a file load offers the component's first.
void OfferPngBackground(TIEImageIO& IO) { IO.IOParams().PNG_Background = IEColorToRGB(IO.GetBackground()); }
void TakePngBackground(TIEImageIO& IO) { IO.SetBackground(IEColorSwapRB(IO.IOParams().PNG_Background)); }

void ReadPnm(TStream& S, TIEBitmap& B, TIOParamsVals& P, bool ParamsOnly, std::unique_ptr<TIEMask>*,
             TIEIOProgressRec& R, const TIEReadContext&) {
  ReadPnmStream(S, B, P, R, ParamsOnly);
}
void WritePnm(TStream& S, TIEBitmap& B, TIOParamsVals& P, const TIEMask*, TIEIOProgressRec& R) {
  WritePnmStream(S, B, P, R);
}

void ReadWbmp(TStream& S, TIEBitmap& B, TIOParamsVals& P, bool ParamsOnly, std::unique_ptr<TIEMask>*,
              TIEIOProgressRec& R, const TIEReadContext&) {
  ReadWbmpStream(S, B, P, R, ParamsOnly);
}
void WriteWbmp(TStream& S, TIEBitmap& B, TIOParamsVals&, const TIEMask*, TIEIOProgressRec& R) {
  WriteWbmpStream(S, B, R);
}

// The data length is the stream's (or, inside a stream header, what the header leaves).
void ReadPcx(TStream& S, TIEBitmap& B, TIOParamsVals& P, bool ParamsOnly, std::unique_ptr<TIEMask>*,
             TIEIOProgressRec& R, const TIEReadContext& C) {
  ReadPcxStream(S, B, P, C.DataLength, R, ParamsOnly);
}
void WritePcx(TStream& S, TIEBitmap& B, TIOParamsVals& P, const TIEMask*, TIEIOProgressRec& R) {
  WritePcxStream(S, B, P, R);
}

void ReadDcx(TStream& S, TIEBitmap& B, TIOParamsVals& P, bool ParamsOnly, std::unique_ptr<TIEMask>*,
             TIEIOProgressRec& R, const TIEReadContext& C) {
  ReadDcxStream(S, B, P, R, ParamsOnly, C.ImageCount);
}
void WriteDcx(TStream& S, TIEBitmap& B, TIOParamsVals& P, const TIEMask*, TIEIOProgressRec& R) {
  WriteDcxStream(S, B, P, R);
}

// Parameter reads leave the alpha alone.
void ReadTga(TStream& S, TIEBitmap& B, TIOParamsVals& P, bool ParamsOnly, std::unique_ptr<TIEMask>* Alpha,
             TIEIOProgressRec& R, const TIEReadContext&) {
  ReadTgaStream(S, B, P, R, ParamsOnly, Alpha, ParamsOnly);
}
void WriteTga(TStream& S, TIEBitmap& B, TIOParamsVals& P, const TIEMask* Alpha, TIEIOProgressRec& R) {
  WriteTgaStream(S, B, P, R, Alpha);
}

void ReadIco(TStream& S, TIEBitmap& B, TIOParamsVals& P, bool ParamsOnly, std::unique_ptr<TIEMask>* Alpha,
             TIEIOProgressRec& R, const TIEReadContext&) {
  ReadIcoStream(S, B, P, ParamsOnly, R, Alpha, ParamsOnly);
}
// The leading sizes of the parameter set with a width, at most 16.
void WriteIco(TStream& S, TIEBitmap& B, TIOParamsVals& P, const TIEMask*, TIEIOProgressRec& R) {
  IcoWriteHandler(S, B, P, R);
}
void ReadCur(TStream& S, TIEBitmap& B, TIOParamsVals& P, bool ParamsOnly, std::unique_ptr<TIEMask>* Alpha,
             TIEIOProgressRec& R, const TIEReadContext&) {
  ReadCurStream(S, B, P, ParamsOnly, R, Alpha, ParamsOnly);
}

void ReadJpeg2000(TStream& S, TIEBitmap& B, TIOParamsVals& P, bool ParamsOnly, std::unique_ptr<TIEMask>*,
                  TIEIOProgressRec& R, const TIEReadContext&) {
  ReadJpeg2000Stream(S, B, P, R, ParamsOnly);
}
void WriteJp2(TStream& S, TIEBitmap& B, TIOParamsVals& P, const TIEMask*, TIEIOProgressRec& R) {
  WriteJpeg2000Stream(S, B, P, R, 0);
}
void WriteJ2k(TStream& S, TIEBitmap& B, TIOParamsVals& P, const TIEMask*, TIEIOProgressRec& R) {
  WriteJpeg2000Stream(S, B, P, R, 1);
}

void ReadCameraRaw(TStream& S, TIEBitmap& B, TIOParamsVals& P, bool ParamsOnly, std::unique_ptr<TIEMask>*,
                   TIEIOProgressRec& R, const TIEReadContext&) {
  ReadCameraRawStream(S, B, P, ParamsOnly, R);
}

// The merged image alone; layers are exchanged with a view by the component's PSD members.
void ReadPsd(TStream& S, TIEBitmap& B, TIOParamsVals& P, bool ParamsOnly, std::unique_ptr<TIEMask>*,
             TIEIOProgressRec& R, const TIEReadContext&) {
  PsdReadHandler(S, B, P, ParamsOnly, R);
}
void WritePsd(TStream& S, TIEBitmap& B, TIOParamsVals& P, const TIEMask*, TIEIOProgressRec& R) {
  PsdWriteHandler(S, B, P, R);
}
// Loads and saves exchange the layers with an attached view; the reader above serves the parameter reads.
Integer LoadPsdLayers(TIEImageIO& IO, TStream& S) {
  IO.LoadFromStreamPSD(S);
  return 0;
}
void SavePsdLayers(TIEImageIO& IO, TStream& S) { IO.SaveToStreamPSD(S); }

// ---- the table

constexpr TIEStreamLoad StreamFrame = TIEStreamLoad::Frame;

constexpr std::array Table{
    TIEFormatDescriptor{.Code = ioTIFF, .FullName = "Tagged Image Format", .Extensions = "TIF;TIFF;FAX;G3N;G3F;XIF",
                        .DialogPage = 0x0008, .ReadHandler = TiffReadHandler, .WriteHandler = TiffWriteHandler,
                        .Reader = ReadTiff, .Writer = WriteTiff,
                        // The reader counts the images.
                        .FileLoad = ViaStream, .StreamLoad = StreamFrame, .ReadsParams = true,
                        .Save = Frame, .SaveExtensions = "TIF;TIFF;FAX;G3N;G3F",
                        .StreamHeader = &IETiffStreamHeader},
    TIEFormatDescriptor{.Code = ioGIF, .FullName = "CompuServe Graphic Interchange Format", .Extensions = "GIF",
                        .DialogPage = 0x0010, .ReadHandler = GifReadHandler, .WriteHandler = GifWriteHandler,
                        .Reader = ReadGif, .Writer = WriteGif,
                        .FileLoad = ViaStream, .StreamLoad = StreamFrame, .ReadsParams = true,
                        .OwnStreamLoad = ComposeGif,
                        .Save = Frame, .FileWriter = WriteGifFile},
    TIEFormatDescriptor{.Code = ioJPEG, .FullName = "JPEG Image", .Extensions = "JPG;JPEG;JPE;JIF",
                        .DialogPage = 0x0004, .ReadHandler = JpegReadHandler, .WriteHandler = JpegWriteHandler,
                        .Reader = ReadJpeg, .Writer = WriteJpeg,
                        .FileLoad = Frame, .StreamLoad = StreamFrame, .ReadsParams = true,
                        .Save = Frame, .BeforeWrite = IEPrepareJpegMarkers,
                        .StreamHeader = &IEJfifStreamHeader},
    TIEFormatDescriptor{.Code = ioPCX, .FullName = "PaintBrush", .Extensions = "PCX", .DialogPage = 0x0040,
                        .ReadHandler = PcxReadHandler, .WriteHandler = PcxWriteHandler,
                        .Reader = ReadPcx, .Writer = WritePcx,
                        // The reader takes the data length.
                        .FileLoad = ViaStream, .StreamLoad = StreamFrame, .ReadsParams = true,
                        .Save = Frame,
                        .StreamHeader = &IEPcxStreamHeader},
    TIEFormatDescriptor{.Code = ioBMP, .FullName = "Windows Bitmap", .Extensions = "BMP;DIB;RLE", .DialogPage = 0x0020,
                        .ReadHandler = BmpReadHandler, .WriteHandler = BmpWriteHandler,
                        .Reader = ReadBmp, .Writer = WriteBmp,
                        .FileLoad = ViaStream, .StreamLoad = StreamFrame, .ReadsParams = true,
                        .Save = ViaStream},
    TIEFormatDescriptor{.Code = ioICO, .FullName = "Windows Icon", .Extensions = "ICO",
                        .ReadHandler = IcoReadHandler, .WriteHandler = IcoWriteHandler,
                        .Reader = ReadIco, .Writer = WriteIco,
                        .FileLoad = Frame, .StreamLoad = StreamFrame, .ReadsParams = true,
                        .Save = Frame},
    TIEFormatDescriptor{.Code = ioCUR, .FullName = "Windows Cursor", .Extensions = "CUR",
                        .ReadHandler = CurReadHandler, .Reader = ReadCur,
                        .FileLoad = Frame, .StreamLoad = StreamFrame, .ReadsParams = true},
    TIEFormatDescriptor{.Code = ioPNG, .FullName = "Portable Network Graphics", .Extensions = "PNG",
                        .DialogPage = 0x0080, .ReadHandler = PngReadHandler, .WriteHandler = PngWriteHandler,
                        .Reader = ReadPng, .Writer = WritePng,
                        .FileLoad = Frame, .StreamLoad = StreamFrame, .ReadsParams = true,
                        .BeforeFileLoad = OfferPngBackground, .AfterRead = TakePngBackground,
                        .Save = Frame, .WantsAlpha = true},
    // Metafiles are rendered by a load of their own, not read by a codec.
    TIEFormatDescriptor{.Code = ioWMF, .FullName = "Windows Metafile", .Extensions = "WMF", .FileLoad = Frame,
                        .OwnFileLoad = LoadMetafile},
    TIEFormatDescriptor{.Code = ioEMF, .FullName = "Enhanced Windows Metafile", .Extensions = "EMF", .FileLoad = Frame,
                        .OwnFileLoad = LoadMetafile},
    TIEFormatDescriptor{.Code = ioTGA, .FullName = "Targa Bitmap", .Extensions = "TGA;TARGA;VDA;ICB;VST;PIX",
                        .DialogPage = 0x0100, .ReadHandler = TgaReadHandler, .WriteHandler = TgaWriteHandler,
                        .Reader = ReadTga, .Writer = WriteTga,
                        .FileLoad = Frame, .StreamLoad = StreamFrame, .ReadsParams = true,
                        .Save = Frame, .SaveExtensions = "TGA;TARGA;VDA;ICB;VST;WIN", .WantsAlpha = true},
    TIEFormatDescriptor{.Code = ioPXM, .FullName = "Portable Pixmap, GrayMap, BitMap", .Extensions = "PXM;PPM;PGM;PBM",
                        .ReadHandler = PnmReadHandler, .WriteHandler = PnmWriteHandler,
                        .Reader = ReadPnm, .Writer = WritePnm,
                        .FileLoad = Frame, .StreamLoad = StreamFrame, .ReadsParams = true,
                        .Save = Frame},
    // Never named by the contents.
    TIEFormatDescriptor{.Code = ioWBMP, .FullName = "Wireless Bitmap", .Extensions = "WBMP",
                        .ReadHandler = WbmpReadHandler, .WriteHandler = WbmpWriteHandler,
                        .Reader = ReadWbmp, .Writer = WriteWbmp,
                        .FileLoad = Frame, .StreamLoad = TIEStreamLoad::OnlyByCode, .ReadsParams = true,
                        .Save = Frame},
    TIEFormatDescriptor{.Code = ioJP2, .FullName = "JPEG2000", .Extensions = "JP2", .DialogPage = 0x0200,
                        .ReadHandler = Jp2ReadHandler, .WriteHandler = Jp2WriteHandler,
                        .Reader = ReadJpeg2000, .Writer = WriteJp2,
                        .FileLoad = Frame, .StreamLoad = StreamFrame, .ReadsParams = true,
                        .Save = Frame},
    TIEFormatDescriptor{.Code = ioJ2K, .FullName = "JPEG2000 Code Stream", .Extensions = "J2K;JPC;J2C",
                        .DialogPage = 0x0200, .ReadHandler = Jp2ReadHandler, .WriteHandler = J2kWriteHandler,
                        .Reader = ReadJpeg2000, .Writer = WriteJ2k,
                        .FileLoad = Frame, .StreamLoad = StreamFrame, .ReadsParams = true,
                        .Save = Frame},
    // Write only: a load of these goes by the file's extension.
    TIEFormatDescriptor{.Code = ioPS, .FullName = "PostScript Level 2", .Extensions = "PS;EPS",
                        .WriteHandler = WritePostScriptStream, .Writer = WritePs, .Save = ViaStream},
    TIEFormatDescriptor{.Code = ioPDF, .FullName = "Adobe PDF", .Extensions = "PDF", .WriteHandler = WritePdfStream,
                        .Writer = WritePdf, .Save = ViaStream},
    TIEFormatDescriptor{.Code = ioDCX, .FullName = "Multipage PCX", .Extensions = "DCX",
                        .ReadHandler = DcxReadHandler, .WriteHandler = DcxWriteHandler,
                        .Reader = ReadDcx, .Writer = WriteDcx,
                        .FileLoad = ViaStream, .StreamLoad = StreamFrame, .ReadsParams = true,
                        .Save = ViaStream, .TruncatesStream = true},
    // Read only.
    TIEFormatDescriptor{.Code = ioRAW, .FullName = "Camera RAW",
                        .Extensions = "CRW;CR2;NEF;RAW;PEF;RAF;X3F;BAY;ORF;SRF;MRW;DCR;SR2",
                        .ReadHandler = ReadCameraRawStream, .Reader = ReadCameraRaw,
                        .FileLoad = ViaStream, .StreamLoad = StreamFrame, .ReadsParams = true,
                        .StreamOwnerExtension = "RAW"},
    TIEFormatDescriptor{.Code = ioPSD, .FullName = "Photoshop PSD", .Extensions = "PSD",
                        .ReadHandler = PsdReadHandler, .WriteHandler = PsdWriteHandler,
                        .Reader = ReadPsd, .Writer = WritePsd,
                        .FileLoad = ViaStream, .StreamLoad = StreamFrame, .ReadsParams = true,
                        .OwnStreamLoad = LoadPsdLayers, .Save = ViaStream, .OwnStreamSave = SavePsdLayers},
    // The views' own files, loaded into the attached view rather than by a codec.
    TIEFormatDescriptor{.Code = ioIEV, .FullName = "Vectorial objects", .Extensions = "IEV",
                        .FileLoad = Frame, .StreamLoad = StreamFrame, .OwnStreamLoad = LoadViewStream<ioIEV>,
                        .OwnFileLoad = LoadViewFile<ioIEV>},
    TIEFormatDescriptor{.Code = ioLYR, .FullName = "Layers", .Extensions = "LYR",
                        .FileLoad = Frame, .StreamLoad = StreamFrame, .OwnStreamLoad = LoadViewStream<ioLYR>,
                        .OwnFileLoad = LoadViewFile<ioLYR>},
    TIEFormatDescriptor{.Code = ioALL, .FullName = "Layers and objects", .Extensions = "ALL",
                        .FileLoad = Frame, .StreamLoad = StreamFrame, .OwnStreamLoad = LoadViewStream<ioALL>,
                        .OwnFileLoad = LoadViewFile<ioALL>},

    // ---- no record
    // Video frames; only LoadFromFile takes this road, by the ".avi" extension.
    TIEFormatDescriptor{.Code = ioAVI, .FileLoad = Frame, .OwnFileLoad = LoadVideo},
    // Headerless pixel data into an image the caller has sized; only its own members load it.
    // ReadRawPixelsStream is there, but its load wants the frame without the resolution steps.
    TIEFormatDescriptor{.Code = ioBMPRAW, .FileLoad = ViaStream, .StreamLoad = StreamFrame},
};

// True when the ";"-separated list holds the extension (without a dot), case-blind.
bool ExtensionListHas(const char* List, const AnsiString& Ext) {
  const AnsiString wanted = UpperCase(Ext);
  const AnsiString list = List;
  std::size_t start = 0;
  for (;;) {
    const std::size_t semi = list.find(';', start);
    if (list.compare(start, semi == AnsiString::npos ? AnsiString::npos : semi - start, wanted) == 0) return true;
    if (semi == AnsiString::npos) return false;
    start = semi + 1;
  }
}

}  // namespace

std::span<const TIEFormatDescriptor> IEFormatDescriptors() { return Table; }

const TIEFormatDescriptor* IEFindFormatDescriptor(TIEFileFormatCode Code) {
  for (const TIEFormatDescriptor& d : Table)
    if (d.Code == Code) return &d;
  return nullptr;
}

const TIEFormatDescriptor& IEBuiltinFormat(TIEFileFormatCode Code) {
  const TIEFormatDescriptor* d = IEFindFormatDescriptor(Code);
  if (d == nullptr) throw Exception("No built-in format " + std::to_string(Code));
  return *d;
}

const TIEFormatDescriptor* IEFindSaveDescriptor(const AnsiString& Ext) {
  if (Ext.size() < 2 || Ext[0] != '.') return nullptr;
  const AnsiString bare = Ext.substr(1);
  for (const TIEFormatDescriptor& d : Table)
    if (d.Save != TIEFileRoad::None && ExtensionListHas(d.SaveExtensions ? d.SaveExtensions : d.Extensions, bare))
      return &d;
  return nullptr;
}
