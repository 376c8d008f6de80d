#pragma once
// The pixel data of the TIFF writer: the image's rows in the file's sample layout, cut into strips
// and coded by the compression, and the strip tags that say where they went.
#include "image/codecs/tiff/TiffTagList.h"
#include "image/params/IOSettings.h"
#include "image/model/core/IETypes.h"
#include "image/model/core/TIEIOProgressRec.h"

class TIEBitmap;
class TIEQuantizer;
class TIOParamsVals;

// How the samples of an ie24RGB image are written.
enum class TTiffPhotoChoice : Byte { Grey, Palette, Separated, CIELab, RGB };

struct TTiffStripParams {
  TTIFFLZWCompressFunc Lzw = nullptr;
  Word Compression = 1;  // the TIFF code
  bool TwoD = false;     // Group 3 two-dimensional
  Integer FillOrder = 1;
  Integer Predictor = 1;
  // Palette and grey output of an ie24RGB image: the quantizer and its palette.
  TIEQuantizer* Quantizer = nullptr;
  const TIERGBTriple* Palette = nullptr;
  Integer PaletteCount = 0;
  Integer BitsPerSample = 8;
  Integer JpegQuality = 80;
  Byte JpegColorSpace = 0;  // JPEG_ColorSpace of the JPEG data
  TIOParamsVals* Params = nullptr;
  TTiffPhotoChoice Photometric = TTiffPhotoChoice::RGB;
  bool Alpha = false;  // the alpha channel goes as a fourth sample
  Integer ZipLevel = 1;  // TIFF_ZIPCompression
};

// Writes the rows of Image from the top in strips of about 512 KiB (one strip for JPEG and deflate)
// and adds RowsPerStrip, StripOffsets and StripByteCounts to Tags. A short write sets the aborting
// flag and ends the rows.
void TIFFWriteStrips(TIEBitmap& Image, TTIFFTagList& Tags, TIEIOProgressRec& Progress, const TTiffStripParams& P);

// Old-style JPEG (compression 6): the image as one JPEG stream, its interchange format tags and a
// strip from its start of scan.
void TIFFWriteOldJpeg(TIEBitmap& Image, TTIFFTagList& Tags, TIEIOProgressRec& Progress, const TTiffStripParams& P);

// The bytes of one row in the file's layout for the compression's coder (exposed for the tests).
Integer TIFFRowBytes(TIEBitmap& Image, const TTiffStripParams& P);
