/*
 * Recolours a target image so that each channel's level distribution approaches that of a
 * reference. Both distributions are turned into cumulative curves scaled to 0..255; a target level
 * is looked up in its own curve, and then the reference level whose curve value lies nearest
 * replaces it. Channels are handled independently, each with its own passes over the target, and
 * all work goes through 256-entry tables even for 16-bit samples.
 */
#include "image/model/kernels/IEHistogramMatch.h"

#include <cmath>

namespace {
// The level of the channel: a byte of ie24RGB; for ieRGB48 the sample at byte 4 - 2 x Channel.
inline Integer Level(const Byte* Row, Integer X, Integer Channel, bool Wide) {
  // Wide pixels hold red first, so channel 0 (blue) is at byte 4 and channel 2 at byte 0; each
  // sample has its low byte first.
  if (!Wide) return Row[X * 3 + Channel];
  const Byte* p = Row + X * 6 + 4 - 2 * Channel;
  return p[0] | (p[1] << 8);
}
inline void SetLevel(Byte* Row, Integer X, Integer Channel, bool Wide, Integer Value) {
  if (!Wide) {
    Row[X * 3 + Channel] = static_cast<Byte>(Value);
    return;
  }
  Byte* p = Row + X * 6 + 4 - 2 * Channel;
  p[0] = static_cast<Byte>(Value);
  p[1] = static_cast<Byte>(Value >> 8);
}
}  // namespace

void IEMatchChannelHistogram(TIEBitmap& Target, Integer Channel, const TIEHistogram& ReferenceHistogram,
                             Int64 ReferenceCount) {
  const TIEPixelFormat format = Target.GetPixelFormat();
  if (format != ie24RGB && format != ieRGB48) return;
  const Integer w = Target.GetWidth(), h = Target.GetHeight();
  if (w < 1 || h < 1 || Channel < 0 || Channel > 2 || ReferenceCount <= 0) return;
  const bool wide = format == ieRGB48;
  TIEHistogram hist{};
  for (Integer y = 0; y < h; ++y) {
    const Byte* row = Target.GetScanline(y);
    for (Integer x = 0; x < w; ++x)
      ++hist[std::size_t(wide ? Level(row, x, Channel, true) / 256 : Level(row, x, Channel, false))];
  }
  // Equalize the target: T(i) = cumulative count x 255 / pixels.
  std::array<Integer, 256> equalized{};
  const double scale = 255.0 / (double(w) * h);
  double cumulative = 0;
  for (Integer i = 0; i < 256; ++i) {
    // Truncation keeps the result a valid table index: 50 of 200 pixels at or below a level give
    // 63.75, stored as 63.
    cumulative += hist[std::size_t(i)];
    equalized[std::size_t(i)] = static_cast<Integer>(std::trunc(cumulative * scale));
  }
  // The reference's equalized levels; each level goes to the reference level nearest it.
  std::array<double, 256> reference{};
  const double refScale = 255.0 / double(ReferenceCount);
  double refCumulative = 0;
  for (Integer j = 0; j < 256; ++j) {
    refCumulative += ReferenceHistogram[std::size_t(j)];
    reference[std::size_t(j)] = refScale * refCumulative;
  }
  std::array<Integer, 256> inverse{};
  // The strict comparison keeps the lowest level on a tie. Reference levels without pixels repeat
  // the curve value before them, so they lose to the level that holds the pixels.
  for (Integer i = 0; i < 256; ++i) {
    Integer best = 0;
    for (Integer j = 1; j < 256; ++j)
      if (std::abs(reference[std::size_t(j)] - i) < std::abs(reference[std::size_t(best)] - i)) best = j;
    inverse[std::size_t(i)] = best;
  }
  for (Integer y = 0; y < h; ++y) {
    Byte* row = Target.GetScanline(y);
    for (Integer x = 0; x < w; ++x) {
      if (wide) {
        // Multiplying by 257 spreads 0..255 over 0..65535, and dividing by 256 gives the same
        // level back: 100 becomes 25700, then 100. The written sample has equal high and low
        // bytes, so the old low byte is not kept.
        const Integer v = equalized[std::size_t(Level(row, x, Channel, true) / 256)] * 257;
        SetLevel(row, x, Channel, true, inverse[std::size_t(v / 256)] * 257);
      } else {
        const Integer v = equalized[std::size_t(Level(row, x, Channel, false))];
        SetLevel(row, x, Channel, false, inverse[std::size_t(v)]);
      }
    }
  }
  Target.UnmapAllRows();
}

void IEMatchHistogram(TIEBitmap& Reference, TIEBitmap& Target) {
  if (Reference.GetPixelFormat() != ie24RGB) return;
  const Integer w = Reference.GetWidth(), h = Reference.GetHeight();
  if (w < 1 || h < 1 || Target.GetWidth() < 1 || Target.GetHeight() < 1) return;
  TIEHistogram hist[3]{};
  for (Integer y = 0; y < h; ++y) {
    const Byte* row = Reference.GetScanline(y);
    for (Integer x = 0; x < w; ++x)
      for (Integer c = 0; c < 3; ++c) ++hist[c][row[x * 3 + c]];
  }
  Reference.UnmapAllRows();
  const Int64 count = Int64(w) * h;
  // The reference is fully counted by now. A target in a format other than ie24RGB or ieRGB48 is
  // left unchanged by the call.
  for (Integer c = 0; c < 3; ++c) IEMatchChannelHistogram(Target, c, hist[c], count);
}
