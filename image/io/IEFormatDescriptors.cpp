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

// ---- the members' own loads and steps around the codecs

// Metafiles are rendered at their own size with an alpha channel.
void LoadMetafile(TIEImageIO& IO, const AnsiString& FileName) { IO.LoadFromFileMetafile(FileName, -1, -1, true); }

// A free function with the signature of OwnFileLoad, so that the table can hold its address; the
// member it calls could not be stored there directly.
void LoadVideo(TIEImageIO& IO, const AnsiString& FileName) { IO.LoadFromAVIFile(FileName); }

// The views' own files go to the attached view.
template <TIEFileFormatCode Code>
void LoadViewFile(TIEImageIO& IO, const AnsiString& FileName) {
  // OwnFileLoad is a bare function pointer and carries no data, so the format code travels as a
  // template argument: LoadViewFile<ioLYR> and LoadViewFile<ioALL> are two functions, each with
  // its own code built in.
  IO.LoadFromFileSpecial(FileName, Code);
}
// The stream counterpart of LoadViewFile, with the code bound the same way. OwnStreamLoad must
// return an image count; these loads fill a view and count no images, hence the 0.
template <TIEFileFormatCode Code>
Integer LoadViewStream(TIEImageIO& IO, TStream& S) {
  IO.LoadFromStreamSpecial(S, Code);
  return 0;
}

// Loads compose the frames of the file; the reader serves the parameter reads.
Integer ComposeGif(TIEImageIO& IO, TStream& S) { return IO.LoadFromStreamGIF(S); }

// The file's background colour becomes the component's; a file load offers the component's first.
void OfferPngBackground(TIEImageIO& IO) { IO.IOParams().PNG_Background = IEColorToRGB(IO.GetBackground()); }
// Listed as AfterRead in the PNG row, so PNG_Background already holds whatever the reader left
// there, and the colour is converted back from the parameter set's form to the component's. On a
// file load OfferPngBackground has put the component's own colour there first, so a reader that
// leaves the field alone gives that colour back. A stream load has no such earlier step and takes
// what the field held.
void TakePngBackground(TIEImageIO& IO) { IO.SetBackground(IEColorSwapRB(IO.IOParams().PNG_Background)); }

// Loads and saves exchange the layers with an attached view; the reader (the merged image alone)
// serves the parameter reads.
Integer LoadPsdLayers(TIEImageIO& IO, TStream& S) {
  // The layers go to the view through the component's member, which gives no image count here; the
  // 0 only satisfies the signature of OwnStreamLoad.
  IO.LoadFromStreamPSD(S);
  return 0;
}
// The PSD row saves ViaStream, which means a file save runs the stream save's work on the created
// file. Both kinds of save therefore come through here, and a change to this step affects both.
void SavePsdLayers(TIEImageIO& IO, TStream& S) { IO.SaveToStreamPSD(S); }

// ---- the table

constexpr TIEStreamLoad StreamFrame = TIEStreamLoad::Frame;

// Designated initialisers must follow the order in which TIEFormatDescriptor declares its fields,
// and a field left out keeps its default: no codec, no road, no hook. The bare names Frame and
// ViaStream are TIEFileRoad values, brought in by the using enum above; TIEStreamLoad has a Frame
// of its own, which is why the rows spell that one StreamFrame. The lookups below return the first
// row that fits, so two rows with the same Code would hide the second. The array size is deduced,
// so a new row needs no count changed.
constexpr std::array Table{
    TIEFormatDescriptor{.Code = ioTIFF, .FullName = "Tagged Image Format", .Extensions = "TIF;TIFF;FAX;G3N;G3F;XIF",
                        .DialogPage = 0x0008, .WriteHandler = TiffWriteHandler, .HandlerKeepsAlpha = true,
                        .Reader = ReadTiffStream, .Writer = WriteTiffStream,
                        // Offsets count from where the TIFF starts (after a stream header).
                        .FileLoad = ViaStream, .StreamLoad = StreamFrame, .ReadsParams = true,
                        .Save = Frame, .SaveExtensions = "TIF;TIFF;FAX;G3N;G3F",
                        .StreamHeader = &IETiffStreamHeader},
    TIEFormatDescriptor{.Code = ioGIF, .FullName = "CompuServe Graphic Interchange Format", .Extensions = "GIF",
                        .DialogPage = 0x0010, .WriteHandler = GifWriteHandler, .HandlerKeepsAlpha = true,
                        .Reader = ReadGifStream, .Writer = WriteGifStream,
                        .FileLoad = ViaStream, .StreamLoad = StreamFrame, .ReadsParams = true,
                        .OwnStreamLoad = ComposeGif,
                        .Save = Frame, .FileWriter = WriteGifFile},
    TIEFormatDescriptor{.Code = ioJPEG, .FullName = "JPEG Image", .Extensions = "JPG;JPEG;JPE;JIF",
                        .DialogPage = 0x0004, .WriteHandler = JpegWriteHandler,
                        .Reader = ReadJpegStream, .Writer = WriteJpegStream,
                        .FileLoad = Frame, .StreamLoad = StreamFrame, .ReadsParams = true,
                        .Save = Frame, .BeforeWrite = IEPrepareJpegMarkers,
                        .StreamHeader = &IEJfifStreamHeader},
    TIEFormatDescriptor{.Code = ioPCX, .FullName = "PaintBrush", .Extensions = "PCX", .DialogPage = 0x0040,
                        .WriteHandler = PcxWriteHandler,
                        .Reader = ReadPcxStream, .Writer = WritePcxStream,
                        // The data length is the stream's, or inside a stream header what the header leaves.
                        .FileLoad = ViaStream, .StreamLoad = StreamFrame, .ReadsParams = true,
                        .Save = Frame,
                        .StreamHeader = &IEPcxStreamHeader},
    TIEFormatDescriptor{.Code = ioBMP, .FullName = "Windows Bitmap", .Extensions = "BMP;DIB;RLE", .DialogPage = 0x0020,
                        .WriteHandler = BmpWriteHandler, .HandlerKeepsAlpha = true,
                        .Reader = ReadBmpStream, .Writer = WriteBmpStream,
                        .FileLoad = ViaStream, .StreamLoad = StreamFrame, .ReadsParams = true,
                        .AlphaSetting = &TIOParamsVals::BMP_UseAlpha,
                        .Save = ViaStream},
    TIEFormatDescriptor{.Code = ioICO, .FullName = "Windows Icon", .Extensions = "ICO",
                        .WriteHandler = IcoWriteHandler,
                        .Reader = ReadIcoStream, .Writer = WriteIcoStream,
                        .FileLoad = Frame, .StreamLoad = StreamFrame, .ReadsParams = true,
                        .Save = Frame},
    TIEFormatDescriptor{.Code = ioCUR, .FullName = "Windows Cursor", .Extensions = "CUR",
                        .Reader = ReadCurStream,
                        .FileLoad = Frame, .StreamLoad = StreamFrame, .ReadsParams = true},
    TIEFormatDescriptor{.Code = ioPNG, .FullName = "Portable Network Graphics", .Extensions = "PNG",
                        .DialogPage = 0x0080, .WriteHandler = PngWriteHandler,
                        .Reader = ReadPngStream, .Writer = WritePngStream,
                        .FileLoad = Frame, .StreamLoad = StreamFrame, .ReadsParams = true,
                        .BeforeFileLoad = OfferPngBackground, .AfterRead = TakePngBackground,
                        .Save = Frame, .WantsAlpha = true},
    // Metafiles are rendered by a load of their own, not read by a codec.
    TIEFormatDescriptor{.Code = ioWMF, .FullName = "Windows Metafile", .Extensions = "WMF", .FileLoad = Frame,
                        .OwnFileLoad = LoadMetafile},
    TIEFormatDescriptor{.Code = ioEMF, .FullName = "Enhanced Windows Metafile", .Extensions = "EMF", .FileLoad = Frame,
                        .OwnFileLoad = LoadMetafile},
    TIEFormatDescriptor{.Code = ioTGA, .FullName = "Targa Bitmap", .Extensions = "TGA;TARGA;VDA;ICB;VST;PIX",
                        .DialogPage = 0x0100, .WriteHandler = TgaWriteHandler,
                        .Reader = ReadTgaStream, .Writer = WriteTgaStream,
                        .FileLoad = Frame, .StreamLoad = StreamFrame, .ReadsParams = true,
                        .Save = Frame, .SaveExtensions = "TGA;TARGA;VDA;ICB;VST;WIN", .WantsAlpha = true},
    TIEFormatDescriptor{.Code = ioPXM, .FullName = "Portable Pixmap, GrayMap, BitMap", .Extensions = "PXM;PPM;PGM;PBM",
                        .WriteHandler = PnmWriteHandler,
                        .Reader = ReadPnmStream, .Writer = WritePnmStream,
                        .FileLoad = Frame, .StreamLoad = StreamFrame, .ReadsParams = true,
                        .Save = Frame},
    // Never named by the contents.
    TIEFormatDescriptor{.Code = ioWBMP, .FullName = "Wireless Bitmap", .Extensions = "WBMP",
                        .WriteHandler = WbmpWriteHandler,
                        .Reader = ReadWbmpStream, .Writer = WriteWbmpStream,
                        .FileLoad = Frame, .StreamLoad = TIEStreamLoad::OnlyByCode, .ReadsParams = true,
                        .Save = Frame},
    TIEFormatDescriptor{.Code = ioJP2, .FullName = "JPEG2000", .Extensions = "JP2", .DialogPage = 0x0200,
                        .WriteHandler = Jp2WriteHandler,
                        .Reader = ReadJpeg2000Stream, .Writer = WriteJpeg2000Stream,
                        .FileLoad = Frame, .StreamLoad = StreamFrame, .ReadsParams = true,
                        .Save = Frame, .WantsAlpha = true},
    TIEFormatDescriptor{.Code = ioJ2K, .FullName = "JPEG2000 Code Stream", .Extensions = "J2K;JPC;J2C",
                        .DialogPage = 0x0200, .WriteHandler = J2kWriteHandler,
                        .Reader = ReadJpeg2000Stream, .Writer = WriteJpeg2000Stream,
                        .FileLoad = Frame, .StreamLoad = StreamFrame, .ReadsParams = true,
                        .Save = Frame, .WantsAlpha = true, .WriteOptions = {.CodeStream = true}},
    // Write only: a load of these goes by the file's extension.
    TIEFormatDescriptor{.Code = ioPS, .FullName = "PostScript Level 2", .Extensions = "PS;EPS",
                        .WriteHandler = PostScriptWriteHandler, .Writer = WritePostScriptStream, .Save = ViaStream},
    TIEFormatDescriptor{.Code = ioPDF, .FullName = "Adobe PDF", .Extensions = "PDF", .WriteHandler = PdfWriteHandler,
                        .Writer = WritePdfStream, .Save = ViaStream},
    TIEFormatDescriptor{.Code = ioDCX, .FullName = "Multipage PCX", .Extensions = "DCX",
                        .WriteHandler = DcxWriteHandler,
                        .Reader = ReadDcxStream, .Writer = WriteDcxStream,
                        .FileLoad = ViaStream, .StreamLoad = StreamFrame, .ReadsParams = true,
                        .Save = ViaStream, .TruncatesStream = true},
    // Read only.
    TIEFormatDescriptor{.Code = ioRAW, .FullName = "Camera RAW",
                        .Extensions = "CRW;CR2;NEF;RAW;PEF;RAF;X3F;BAY;ORF;SRF;MRW;DCR;SR2",
                        .Reader = ReadCameraRawStream,
                        .FileLoad = ViaStream, .StreamLoad = StreamFrame, .ReadsParams = true,
                        .StreamOwnerExtension = "RAW"},
    TIEFormatDescriptor{.Code = ioPSD, .FullName = "Photoshop PSD", .Extensions = "PSD",
                        .WriteHandler = PsdWriteHandler,
                        .Reader = ReadPsdStream, .Writer = WritePsdStream,
                        .FileLoad = ViaStream, .StreamLoad = StreamFrame, .ReadsParams = true,
                        .OwnStreamLoad = LoadPsdLayers, .Save = ViaStream, .OwnStreamSave = SavePsdLayers},
    // The views' own files, loaded into the attached view rather than by a codec.
    TIEFormatDescriptor{.Code = ioIEV, .FullName = "Vectorial objects", .Extensions = "IEV",
                        .FileLoad = Frame, .StreamLoad = StreamFrame, .OwnStreamLoad = LoadViewStream<ioIEV>,
                        .OwnFileLoad = LoadViewFile<ioIEV>, .IntoView = true},
    TIEFormatDescriptor{.Code = ioLYR, .FullName = "Layers", .Extensions = "LYR",
                        .FileLoad = Frame, .StreamLoad = StreamFrame, .OwnStreamLoad = LoadViewStream<ioLYR>,
                        .OwnFileLoad = LoadViewFile<ioLYR>, .IntoView = true},
    TIEFormatDescriptor{.Code = ioALL, .FullName = "Layers and objects", .Extensions = "ALL",
                        .FileLoad = Frame, .StreamLoad = StreamFrame, .OwnStreamLoad = LoadViewStream<ioALL>,
                        .OwnFileLoad = LoadViewFile<ioALL>, .IntoView = true},

    // ---- no record
    // Video frames; only LoadFromFile takes this road, by the ".avi" extension.
    TIEFormatDescriptor{.Code = ioAVI, .FileLoad = Frame, .OwnFileLoad = LoadVideo},
    // Headerless pixel data into an image the caller has sized; only its own members load it.
    // ReadRawPixelsStream is there, but its load wants the frame without the resolution steps.
    TIEFormatDescriptor{.Code = ioBMPRAW, .FileLoad = ViaStream, .StreamLoad = StreamFrame},
};

// True when the ";"-separated list holds the extension (without a dot), case-blind.
bool ExtensionListHas(const char* List, const AnsiString& Ext) {
  // Only the wanted extension is raised to upper case, so the lists in the table must already be
  // upper case or their entries will never match.
  const AnsiString wanted = UpperCase(Ext);
  const AnsiString list = List;
  // Index of the first character of the entry being tested.
  std::size_t start = 0;
  for (;;) {
    // For "TIF;TIFF;FAX" and wanted "TIFF", the first pass has start 0 and semi 3 and compares
    // "TIF", which differs; the second has start 4 and semi 8 and compares "TIFF", which matches.
    const std::size_t semi = list.find(';', start);
    // Comparing the whole entry, not just its beginning, keeps "TIF" from matching "TIFF" and "JP"
    // from matching "JPG". The last entry has no separator after it, so npos as the length takes
    // everything up to the end of the list.
    if (list.compare(start, semi == AnsiString::npos ? AnsiString::npos : semi - start, wanted) == 0) return true;
    // This test has to come after the comparison, or the last entry, and the sole entry of a list
    // such as "PNG", would never be looked at.
    if (semi == AnsiString::npos) return false;
    // Steps over the separator. Were a list to end in ";", start would equal its length, which
    // compare still accepts, and the final entry would simply be empty.
    start = semi + 1;
  }
}

}  // namespace

// The span views the constant table itself, not a copy, so it and pointers to its rows stay valid
// for the whole run. The table is a compile-time constant, so it can also be read while other
// globals are still being initialised.
std::span<const TIEFormatDescriptor> IEFormatDescriptors() { return Table; }

// A linear search by code alone: it also finds the rows without a FullName, such as ioAVI and
// ioBMPRAW, so a result does not mean that the format has a registry record or a codec. Callers
// must check the fields they need.
const TIEFormatDescriptor* IEFindFormatDescriptor(TIEFileFormatCode Code) {
  // The loop variable has to be a reference, because the address returned must be that of the row
  // in Table and not of a local copy that ends with the loop.
  for (const TIEFormatDescriptor& d : Table)
    if (d.Code == Code) return &d;
  return nullptr;
}

// The variant for callers that name a code they know to be in the table: it builds on
// IEFindFormatDescriptor and turns the null result into an exception, so the reference it returns
// needs no test.
const TIEFormatDescriptor& IEBuiltinFormat(TIEFileFormatCode Code) {
  const TIEFormatDescriptor* d = IEFindFormatDescriptor(Code);
  // The message carries the numeric value of the code, not its name.
  if (d == nullptr) throw Exception("No built-in format " + std::to_string(Code));
  return *d;
}

// Chooses the format of a file save from the extension alone. A format that can be loaded but not
// saved is passed over: ".cur" and ".nef" give nullptr although their rows list those extensions.
const TIEFormatDescriptor* IEFindSaveDescriptor(const AnsiString& Ext) {
  // Turns away an empty string, a lone "." and a name without its dot, such as "jpg". It also
  // means that the extension searched for below is never empty.
  if (Ext.size() < 2 || Ext[0] != '.') return nullptr;
  // ".tif" becomes "tif"; the letter case is dealt with later, in ExtensionListHas.
  const AnsiString bare = Ext.substr(1);
  // SaveExtensions replaces Extensions and does not add to it. For Targa this makes ".pix" an
  // extension for loading only and ".win" one for saving only, and ".xif" is likewise refused for
  // TIFF. No extension is open to saving in two rows, so the order of the rows does not decide the
  // result; a new row that shared one would lose to the earlier row.
  for (const TIEFormatDescriptor& d : Table)
    if (d.Save != TIEFileRoad::None && ExtensionListHas(d.SaveExtensions ? d.SaveExtensions : d.Extensions, bare))
      return &d;
  // Reached when the extension is in no row, or only in rows that cannot save; the caller cannot
  // tell these two cases apart from the result.
  return nullptr;
}
