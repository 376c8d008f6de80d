#pragma once
// What the data of an image can describe, and the one check every reader runs on a declared size
// before it allocates anything, so that a few bytes cannot claim gigabytes. One cause, one reason:
// - the file ends before the end its own structure announces (a chunk, strip or entry length, a
//   file size field past the end of the data): the file is cut short there;
// - the data the file holds for the image, whole by the file's own account or with no account of
//   their length, cannot fill the declared size even at their coding's largest ratio: the header
//   declares more than the data describe (SizeBeyondData);
// - the data could fill it, but the size is beyond what the readers take: too large.
// A file whose data pass and then end early while decoding is cut short where they end.
#include <functional>
#include <utility>
#include <vector>

#include "image/model/core/TIEIOProgressRec.h"
#include "image/model/core/IETypes.h"

enum class TIECoding : Byte {
  Plain,        // units of Unit bytes, one for each
  PackBits,     // TIFF and PSD runs: a header byte and a value give 128 bytes
  PcxRle,       // a run byte (0xC0 + at most 63) and a value give 63 bytes
  TgaRle,       // a count byte and one pixel of Unit bytes give 128 pixels
  BmpRle,       // rows: a delta (four bytes) moves up at most 255 rows
  Lzw,          // GIF and TIFF codes: bytes (TIFF) or pixels (GIF)
  Deflate,      // one zlib stream: bytes
  FaxMH,        // rows: a modified Huffman row starts on a byte
  Fax,          // rows: a Group 3 or 4 row takes at least one bit
  JpegHuffman,  // 8 x 8 blocks: a Huffman-coded block takes at least one bit
  JpegArithmetic,  // binary decisions of JPEG's arithmetic coder (a block takes one or two at least)
};

// The most that Coded bytes of Coding can give, in the units the coding's line names.
Int64 IELargestDecoded(TIECoding Coding, Int64 Coded, Int64 Unit = 1);

// What the byte ranges (offset, count) of a file's data give together, every byte counted once however
// many parts of the image refer to it: ranges that overlap are taken as one, ranges that only touch
// stay apart (each a coded stream of its own). Describable: what one range of so many bytes gives.
Int64 IEDescribableOnce(std::vector<std::pair<Int64, Int64>> Ranges, const std::function<Int64(Int64)>& Describable);

// Needed (what the declared size takes) against Describable (IELargestDecoded of the data there,
// in the same units). CutAt: where the data end when the file announces more than it holds, -1
// when it is whole by its own account or gives none. False, with the aborting flag and the
// reason, when the data cannot fill the size.
bool IEDataCanFill(const TIEIOProgressRec& Progress, Int64 Needed, Int64 Describable, Int64 CutAt = -1);

// Width x Height at BitsPerPixel against the readers' limits (IEImageSizeAcceptable); False, with
// the aborting flag and "too large", when they refuse it.
bool IESizeWithinLimits(const TIEIOProgressRec& Progress, Int64 Width, Int64 Height, Integer BitsPerPixel);

// Both checks in their order: the data first, then the limits.
inline bool IEDeclaredSizeFits(const TIEIOProgressRec& Progress, Int64 Needed, Int64 Describable, Int64 CutAt,
                               Int64 Width, Int64 Height, Integer BitsPerPixel) {
  return IEDataCanFill(Progress, Needed, Describable, CutAt) && IESizeWithinLimits(Progress, Width, Height, BitsPerPixel);
}

// Deflate gives at most 1032 bytes for one byte of input (a length of 258 coded with its distance in
// two bits); the constant covers a stream's first bytes.
inline Int64 IEInflatedBound(Int64 Compressed) { return IELargestDecoded(TIECoding::Deflate, Compressed); }
