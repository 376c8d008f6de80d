#pragma once
// What the data of an image can describe, and the one check every reader runs on a declared size
// before it allocates anything, so that a few bytes cannot claim gigabytes. Many formats fill an
// image without data (a GIF canvas's background, a run-length BMP's deltas and end of bitmap, TIFF
// strips that share their bytes), so the data are judged only above a floor of declared pixels
// (IEDataBoundFloor): below it no file is refused for its data, and the decoder finds a file whose
// data end early. One cause, one reason:
// - the file ends inside the data the image needs (a chunk, strip or entry length, a file size
//   field past the end of the data, raw data whose length the header fixes running to the end of
//   the file): the file is cut short where they end (CutAt), whatever the size;
// - above the floor, the data cannot fill the declared size even at what they can really cover
//   (their coding's largest ratio, the pixels its runs and frames cover, not what the format fills
//   by itself): the header declares more than the data describe (SizeBeyondData);
// - the data could fill it, but the size is beyond what the readers take: too large.
// Data that pass and then end by their own structure before the image is filled while the file
// goes on are damaged; data that meet the end of the file are cut short where they end.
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
  BmpRle,       // pixels: a run (two bytes) or an absolute run gives at most 255; deltas and ends give
                // none (what they skip is the format's background, not the data's)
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

// Declared pixels from which on a file must hold data that can fill its size: 2^28, ten times a
// 24-megapixel tray and a gigabyte at four bytes a pixel. Below it the format's own filling (a
// background, a skip, a shared block) is taken at its word; what a few bytes can then claim stays
// within what the program handles anyway.
constexpr Int64 IEDataBoundFloor = Int64(1) << 28;

// Whether a size of so many pixels must be filled by its data (it is at or above the floor).
inline bool IEDataMustFill(Int64 Pixels) { return Pixels >= IEDataBoundFloor; }

// Declared pixels from which a picture whose data may leave all of it to the background (a
// run-length BMP's ends of line, a metafile without drawing) must be one its data can draw: 2^26.
// Two bytes that skip a whole row, or a header alone, would otherwise declare hundreds of megapixels
// whose image costs seconds and gigabytes to make and fill; 64 megapixels cost a fraction of a
// second.
constexpr Int64 IEDrawnFloor = Int64(1) << 26;

// Needed (what the declared size takes) against Describable (IELargestDecoded of the data there,
// in the same units). CutAt: where the data end when the file announces more than it holds (or
// raw data of a fixed length run to the end of the file), -1 when it is whole by its own account
// or gives none. Pixels: the declared size's pixels, against the floor. False, with the aborting
// flag and the reason, when the data cannot fill the size: cut short at CutAt at any size,
// otherwise "size beyond data" only at or above the floor.
bool IEDataCanFill(const TIEIOProgressRec& Progress, Int64 Needed, Int64 Describable, Int64 CutAt, Int64 Pixels);

// Data of a length the file gives that the reader takes as they are (an icon's entry, a channel's
// raw rows): they must hold what the size takes at any size. False, with the aborting flag and the
// reason, when they do not: cut short at CutAt (>= 0), else "size beyond data" at or above the
// floor and damaged below it.
bool IEDataHold(const TIEIOProgressRec& Progress, Int64 Needed, Int64 Held, Int64 CutAt, Int64 Pixels);

// Width x Height at BitsPerPixel against the readers' limits (IEImageSizeAcceptable); False, with
// the aborting flag and "too large", when they refuse it.
bool IESizeWithinLimits(const TIEIOProgressRec& Progress, Int64 Width, Int64 Height, Integer BitsPerPixel);

// Both checks in their order: the data first, then the limits.
inline bool IEDeclaredSizeFits(const TIEIOProgressRec& Progress, Int64 Needed, Int64 Describable, Int64 CutAt,
                               Int64 Width, Int64 Height, Integer BitsPerPixel) {
  return IEDataCanFill(Progress, Needed, Describable, CutAt, Width * Height) &&
         IESizeWithinLimits(Progress, Width, Height, BitsPerPixel);
}

// Deflate gives at most 1032 bytes for one byte of input (a length of 258 coded with its distance in
// two bits); the constant covers a stream's first bytes.
inline Int64 IEInflatedBound(Int64 Compressed) { return IELargestDecoded(TIECoding::Deflate, Compressed); }
