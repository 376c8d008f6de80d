#pragma once
// The pieces of TIFF decoding: the rows of one strip or tile out of its compressed bytes, and their
// conversion into the image's pixel format.
#include <memory>
#include <vector>

#include "image/codecs/tiff/TiffVars.h"

enum class TTiffConv : Byte {
  None,     // a layout the reader cannot show
  Jpeg,     // JPEG blocks, converted by the JPEG decoder
  Bilevel,  // one bit per pixel into ie1g
  Grey,     // 1 to 8 bits grey, a second sample as alpha
  Grey16,
  RGB8,     // three or more samples, the fourth as alpha
  RGB16,
  RGB555,   // one 16-bit sample of 5-bit red, green, blue
  Palette,  // 1 to 8 bits index, a second sample as alpha
  CMYK,     // 8 or 16 bits, inverted
  Lab,
  YCbCr11,
  YCbCr21,  // Y0 Y1 Cb Cr for each two pixels
};

struct TTiffLayout {
  TIEPixelFormat Format = ieNull;
  TTiffConv Conv = TTiffConv::None;
  bool Unpack = false;  // samples below 8 bits are spread to one byte each
};

struct TTiffLzwDecoder;

// Room for one inflated block, kept across the blocks of an image: a fresh megabyte per strip costs
// more in page faults than the inflating itself. Not zero-filled: only the bytes inflated are read.
class TTiffInflateBuffer {
 public:
  Byte* Reserve(Int64 Size);

 private:
  std::unique_ptr<Byte[]> FData;
  Int64 FCapacity = 0;
};

// The rows of one block in order: decompressed, undifferenced and (below 8 bits) one byte per
// sample. Samples: the samples of a pixel in the block (1 for a plane of planar data).
class TTiffRowDecoder {
 public:
  // Inflated: where deflated blocks are inflated, shared by the blocks decoded one after another; nil
  // gives the decoder its own.
  TTiffRowDecoder(const TTIFFVars& V, const TTiffLayout& Layout, const Byte* Data, Integer Length, Integer Width,
                  Integer Rows, Integer Samples, TTiffInflateBuffer* Inflated = nullptr);
  ~TTiffRowDecoder();
  TTiffRowDecoder(const TTiffRowDecoder&) = delete;
  TTiffRowDecoder& operator=(const TTiffRowDecoder&) = delete;
  // The next row; nil when the data does not give it (cut short or corrupt).
  const Byte* Next();
  // Bytes of one undecoded row of Width pixels of Samples samples.
  static Int64 RowBytes(const TTIFFVars& V, const TTiffLayout& Layout, Integer Width, Integer Samples);
  // The most rows of Width pixels that Bytes bytes of a block can give at the coding's largest
  // ratio, so that an image is sized only when its data can fill it.
  static Int64 RowsDescribable(const TTIFFVars& V, const TTiffLayout& Layout, Int64 Bytes, Integer Width,
                               Integer Samples);
  // Bytes of one undecoded row.
  Int64 RowLength() const { return FL; }

 private:
  Byte* Raw();
  bool Inflate();
  bool PackBits(Byte* Out);
  void Undifference(Byte* Row) const;
  const TTIFFVars& V;
  const TTiffLayout& FLayout;
  const Byte* FData;
  Integer FLength;
  Integer FPos = 0;
  Integer FWidth, FRows, FSamples, FRow = 0;
  Int64 FL = 0;
  std::vector<Byte> FBuffer, FUnpacked;
  TTiffInflateBuffer FOwnInflated;
  TTiffInflateBuffer* FInflatedBuffer;
  Byte* FInflated = nullptr;
  Int64 FInflatedSize = 0;
  bool FInflateDone = false;
  // The PackBits run the last row left unfinished: bytes still to give, literal or repeated.
  Int64 FRunLeft = 0;
  bool FRunLiteral = false;
  Byte FRunValue = 0;
  TTiffLzwDecoder* FLzw = nullptr;
  Cardinal FCcittPos = 0;
  std::vector<Byte> FReference;  // the row above, for two-dimensional fax rows
};

// Writes decoded rows into the image (and the alpha mask).
class TTiffRowWriter {
 public:
  TTiffRowWriter(const TTIFFVars& V, const TTiffLayout& Layout, TIEBitmap& Bitmap);
  // Pixels 0 .. Count - 1 of Row into image row Y from pixel X.
  void Write(const Byte* Row, Integer Y, Integer X, Integer Count);

 private:
  const TTIFFVars& V;
  const TTiffLayout& FLayout;
  TIEBitmap& FBitmap;
  Byte FGrey[256];     // grey level of a sample value (scaled, WhiteIsZero inverted)
  bool FInvertBits;    // bilevel rows whose 0 is white
  Integer FGreyShift;  // 16-bit grey to 8 bits
  std::vector<Byte> FWork;
  // Signed samples moved up by half their range, the row's samples in their file form.
  const Byte* Unsigned(const Byte* Row, Integer Count);
  std::vector<Byte> FUnsigned;
};

// A JPEG strip or tile (compression 7) into image rows FirstRow.. from pixel X, Visible pixels wide.
bool TIFFDecodeJpegBlock(const TTIFFVars& V, const TTiffLayout& Layout, TIEBitmap& Bitmap, const std::vector<Byte>& Data,
                         Integer FirstRow, Integer Rows, Integer X, Integer Visible, TIEIOProgressRec& Progress);
// Old-style JPEG (compression 6, or a JPEG interchange format offset).
void TIFFReadOldJpeg(const TTIFFVars& V, TIEBitmap& Bitmap, TIEIOProgressRec& Progress);
