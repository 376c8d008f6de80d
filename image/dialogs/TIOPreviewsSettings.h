#pragma once
// The preview dialog's working copy of every page's values: filled from the parameter set being
// edited, changed by the pages' controls, written back page by page.
#include "image/model/core/IETypes.h"
#include "image/params/IEFileFormatCode.h"
#include "image/params/IOSettings.h"
#include "platform/rtl/Types.h"

class TIOParamsVals;

struct TIOPreviewsSettings {
  // JPEG
  Integer JPEG_Quality = 0;
  Byte JPEG_DCTMethod = 0;
  Integer JPEG_Smoothing = 0;
  bool JPEG_OptimizeCoding = false;
  bool JPEG_Progressive = false;
  Byte JPEG_ColorSpace = 0;
  // JPEG 2000
  double JP2_Rate = 0;
  Byte JP2_ColorSpace = 0;
  // TIFF (its colours are the bits and samples themselves)
  Byte TIFF_Compression = 0;
  Integer TIFF_ImageIndex = 0;
  Byte TIFF_Photometric = 0;
  Integer TIFF_XPos = 0, TIFF_YPos = 0;
  AnsiString TIFF_DocumentName, TIFF_ImageDescription, TIFF_PageName;
  Integer TIFF_PageNumber = 0, TIFF_PageCount = 0;
  TTIFFLZWDecompressFunc TIFF_LZWDecompress = nullptr;
  TTIFFLZWCompressFunc TIFF_LZWCompress = nullptr;
  Integer TIFF_BitsPerSample = 8, TIFF_SamplesPerPixel = 3;
  // GIF
  Integer GIF_ImageIndex = 0;
  Integer GIF_XPos = 0, GIF_YPos = 0, GIF_DelayTime = 0;
  bool GIF_FlagTranspColor = false;
  TIERGBTriple GIF_TranspColor;
  bool GIF_Interlaced = false;
  TIERGBTriple GIF_Background;
  TGIFLZWDecompressFunc GIF_LZWDecompress = nullptr;
  TGIFLZWCompressFunc GIF_LZWCompress = nullptr;
  Integer GIF_BitsPerSample = 8;
  // BMP and PCX: colour choices as list positions
  Byte BMP_Compression = 0;
  Integer BMP_Colors = 3;
  bool PCX_RLE = false;
  Integer PCX_Colors = 3;
  // PNG and TGA: colour choices B/W, 256, 16M
  Integer PNG_Colors = 2;
  TIERGBTriple PNG_Background;
  Byte PNG_Filter = 0;
  bool PNG_Interlaced = false;
  Integer PNG_CompressionLevel = 0;
  Integer TGA_Colors = 2;
  TIERGBTriple TGA_KeyColor;
  bool TGA_Compressed = false;
  AnsiString TGA_JobName, TGA_ImageID;
};

// The dialog's pages, in their order in the page control.
enum class TIOPreviewsPage : Byte { JPEG1, JPEG2, TIFF1, TIFF2, GIF1, GIF2, BMP1, PCX1, PNG1, TGA1, J20001 };

// Copies the parameter set into Settings (the colour choices derived from bits and samples).
void LoadPreviewsSettings(const TIOParamsVals& Params, TIOPreviewsSettings& Settings);
// Writes one page's settings into Params (not FileType).
void WritePreviewsPage(const TIOPreviewsSettings& Settings, TIOPreviewsPage Page, TIOParamsVals& Params);
// The file type OK and Apply give for a page.
TIEFileFormatCode PreviewsPageFileType(TIOPreviewsPage Page);
