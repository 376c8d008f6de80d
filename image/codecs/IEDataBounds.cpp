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

}  // namespace

Int64 IELargestDecoded(TIECoding Coding, Int64 Coded, Int64 Unit) {
  if (Coded <= 0) return 0;
  if (Unit < 1) Unit = 1;
  switch (Coding) {
    case TIECoding::Plain: return Coded / Unit;
    case TIECoding::PackBits: return Coded / 2 * 128;
    case TIECoding::PcxRle: return Coded / 2 * 63 + Coded % 2;
    case TIECoding::TgaRle: return Coded / (1 + Unit) * 128;
    // A run of at most 255 pixels in two bytes; an absolute run of 255 takes more.
    case TIECoding::BmpRle: return Coded / 2 * 255;
    case TIECoding::Lzw: return (Coded * 8 * LzwLongestString + LzwWidestCode - 1) / LzwWidestCode;
    // A length of 258 coded with its distance in two bits; the constant covers a stream's first
    // bytes.
    case TIECoding::Deflate: return Coded * 1032 + 1024;
    case TIECoding::FaxMH: return Coded;
    case TIECoding::Fax: return Coded * 8;
    case TIECoding::JpegHuffman: return Coded * 8;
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

bool IEDataCanFill(const TIEIOProgressRec& Progress, Int64 Needed, Int64 Describable, Int64 CutAt, Int64 Pixels) {
  if (Needed <= Describable) return true;
  if (CutAt >= 0) {
    Progress.Abort(TIEAbortKind::CutShort, CutAt);
    return false;
  }
  if (!IEDataMustFill(Pixels)) return true;
  Progress.Abort(TIEAbortKind::SizeBeyondData);
  return false;
}

bool IEDataHold(const TIEIOProgressRec& Progress, Int64 Needed, Int64 Held, Int64 CutAt, Int64 Pixels) {
  if (Needed <= Held) return true;
  if (CutAt >= 0) Progress.Abort(TIEAbortKind::CutShort, CutAt);
  else Progress.Abort(IEDataMustFill(Pixels) ? TIEAbortKind::SizeBeyondData : TIEAbortKind::BadData);
  return false;
}

bool IESizeWithinLimits(const TIEIOProgressRec& Progress, Int64 Width, Int64 Height, Integer BitsPerPixel) {
  if (IEImageSizeAcceptable(Width, Height, BitsPerPixel)) return true;
  Progress.Abort(TIEAbortKind::TooLarge);
  return false;
}
