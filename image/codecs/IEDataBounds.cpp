#include "image/codecs/IEDataBounds.h"

#include <algorithm>

#include "image/codecs/IECodecIO.h"

namespace {

// LZW as GIF and TIFF use it: codes of at most 12 bits over 2^m roots (m from 2 to 8), then a clear
// and an end code, so the first free code is 2^m + 2 and the last 4095. Each entry extends an
// earlier string by one unit: entry k stands for at most k - 2^m units, the longest (4095) for
// 4095 - 2^m, which is 4091 for m = 2. A code read at w bits is at most the next free code, so:
// - at 12 bits it gives at most 4091 units, 4091 / 12 per bit;
// - at w < 12 bits the next free code is below 2^w and the code gives at most 2^w - 1 - 2^m units,
//   2043 / 11 per bit at most, less than at 12 bits;
// - clear and end codes give nothing.
// So Coded bytes give at most Coded x 8 x 4091 / 12 units, about 2727 for each byte. A GIF decoder
// that goes on with a full table (the deferred clear) reaches it. TIFF's decoder must clear before
// its table is full (3839 codes of at most 1 .. 3839 bytes in 43270 bits, about 1363 per byte),
// but one figure serves both: it only makes TIFF's bound looser.
constexpr Int64 LzwLongestString = 4091, LzwWidestCode = 12;

// JPEG's arithmetic coder keeps an interval A below 2^16 (0x10000 only at the start) and at least
// 0x8000 after each renormalization, which doubles A and puts out one bit. A decision keeps one of
// its two parts, Qe or A - Qe, each at least 1 (the smallest Qe of the estimator, reached from its
// initial state after 13 renormalizing decisions, is 1), so it keeps at most (1 - 2^-16) of A.
// S renormalizations then take at most (S + 1) / log2(65536 / 65535) decisions, 45426 for each bit
// (a context's first decisions, at larger Qe, cost more: that only loosens the bound). The coder
// drops the zero bytes its data end with, so a blank tail costs nothing stored: the bound is for
// the bytes the file holds. A sequential block takes two decisions at least (its DC difference is
// zero or not, its first AC position ends the block or not), a progressive block one (its DC).
constexpr Int64 ArithDecisionsPerBit = 45426;

}  // namespace

Int64 IELargestDecoded(TIECoding Coding, Int64 Coded, Int64 Unit) {
  if (Coded <= 0) return 0;
  if (Unit < 1) Unit = 1;
  switch (Coding) {
    case TIECoding::Plain: return Coded / Unit;
    case TIECoding::PackBits: return Coded / 2 * 128;
    case TIECoding::PcxRle: return Coded / 2 * 63 + Coded % 2;
    case TIECoding::TgaRle: return Coded / (1 + Unit) * 128;
    // The row the data start in, and 255 more for each delta; an end of line (two bytes) moves
    // only one.
    case TIECoding::BmpRle: return 1 + Coded / 4 * 255;
    case TIECoding::Lzw: return (Coded * 8 * LzwLongestString + LzwWidestCode - 1) / LzwWidestCode;
    // A length of 258 coded with its distance in two bits; the constant covers a stream's first
    // bytes.
    case TIECoding::Deflate: return Coded * 1032 + 1024;
    case TIECoding::FaxMH: return Coded;
    case TIECoding::Fax: return Coded * 8;
    case TIECoding::JpegHuffman: return Coded * 8;
    case TIECoding::JpegArithmetic: return (Coded * 8 + 1) * ArithDecisionsPerBit;
  }
  return 0;
}

Int64 IEDescribableOnce(std::vector<std::pair<Int64, Int64>> Ranges, const std::function<Int64(Int64)>& Describable) {
  std::sort(Ranges.begin(), Ranges.end());
  Int64 total = 0, at = 0, end = -1;
  for (const auto& [offset, count] : Ranges) {
    if (count <= 0) continue;
    if (offset < end) {
      end = std::max(end, offset + count);
      continue;
    }
    if (end > at) total += Describable(end - at);
    at = offset, end = offset + count;
  }
  if (end > at) total += Describable(end - at);
  return total;
}

bool IEDataCanFill(const TIEIOProgressRec& Progress, Int64 Needed, Int64 Describable, Int64 CutAt) {
  if (Needed <= Describable) return true;
  if (CutAt >= 0) Progress.Abort(TIEAbortKind::CutShort, CutAt);
  else Progress.Abort(TIEAbortKind::SizeBeyondData);
  return false;
}

bool IESizeWithinLimits(const TIEIOProgressRec& Progress, Int64 Width, Int64 Height, Integer BitsPerPixel) {
  if (IEImageSizeAcceptable(Width, Height, BitsPerPixel)) return true;
  Progress.Abort(TIEAbortKind::TooLarge);
  return false;
}
