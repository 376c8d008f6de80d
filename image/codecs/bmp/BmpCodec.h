#pragma once
// Windows and OS/2 device-independent bitmaps: files with the 14-byte "BM" header and bare DIBs
// (info header first, as inside icons). All numbers little-endian.
#include <memory>

#include "image/model/core/TIEIOProgressRec.h"
#include "image/model/core/IETypes.h"
#include "image/params/IEReadOptions.h"
#include "image/params/IEWriteOptions.h"

class TStream;
class TIEBitmap;
class TIEMask;
class TIOParamsVals;

// Reads the image at the stream's position. DataLength: bytes of BMP data (0 or less: the file
// header's size field; with NoFileHeader the stream's size stands in for it). 1-bit images with a
// black-and-white palette read as ie1g; other palettes as ie8p with NativePixelFormat, else ie24RGB.
// BI_BITFIELDS masks apply to 16- and 32-bit data. A 32-bit image gives an 8-bit alpha mask in
// *AlphaMask when one is asked for (nil when every alpha byte is 0 or 255, or when masks leave no
// alpha). Bad data sets the aborting flag.
void ReadBmpStream(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress,
                   const TIEReadOptions& Options = {});

// Writes Bitmap at 1, 4, 8, 24 or 32 bits (BitsPerSample, SamplesPerPixel and the alpha channel
// choose), with the header of BMP_HeaderVersion and RLE when BMP_Compression is 1. The options'
// SaveAlpha stores the alpha channel in 32-bit files (255 otherwise). IOParams.ColorMap becomes the
// palette written.
void WriteBmpStream(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress,
                    const TIEWriteOptions& Options = {});

// True when the stream starts with "BM"; the position is kept.
bool IsBmpStream(TStream& Stream);

// RLE8 and RLE4 data into an allocated ie8p (indexes) or ie24RGB (colours of Palette, 256 entries)
// bitmap; TopRow is Height - 1 for top-down data, else 0. PaletteCount: entries the file gave; an
// index beyond it paints black and is reported as bad data. Answers False when the data is
// damaged (ends before the image, moves beyond its last row, bad index); the pixels drawn stay.
bool DecodeBmpRle8(TIEBitmap& Bitmap, const Byte* Data, Integer DataSize, const TIERGBTriple* Palette,
                   Integer PaletteCount, TIEIOProgressRec& Progress, Integer TopRow);
bool DecodeBmpRle4(TIEBitmap& Bitmap, const Byte* Data, Integer DataSize, const TIERGBTriple* Palette,
                   Integer PaletteCount, TIEIOProgressRec& Progress, Integer TopRow);

// One row of indexes (one per byte) as RLE8 / RLE4 codes ending with the end-of-line escape.
// Output must hold BmpRleRowCapacity(Count) bytes; answers the bytes written.
inline Integer BmpRleRowCapacity(Integer Count) { return 2 * Count + 16; }
Integer EncodeBmpRle8Row(const Byte* Indices, Integer Count, Byte* Output);
Integer EncodeBmpRle4Row(const Byte* Indices, Integer Count, Byte* Output);

// The registry's shape (alpha saved when IOParams.BMP_UseAlpha).
void BmpWriteHandler(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress);
