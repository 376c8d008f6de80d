/*
 * Converts colours between RGB and the 0..240 scale of hue, luminance and saturation in integer
 * arithmetic. ColorRGBToHLS works from the largest and smallest channel; ColorHLSToRGB derives two
 * levels and lets Channel read each channel off the hue circle, red a third ahead of green and
 * blue a third behind. Rounding means that a round trip can change a value slightly.
 */
#include "platform/forms/ColorHLS.h"

#include <algorithm>

namespace {
constexpr int kRGBMax = 255;
constexpr int kHLSMax = HLSMAX;
constexpr int kUndefinedHue = kHLSMax * 2 / 3;

// One channel from the two magic levels and the hue offset for that channel.
int HueToRGB(int N1, int N2, int Hue) {
  // The callers shift the hue by up to 80 either way, so one turn is enough to bring it back into
  // range.
  if (Hue < 0) Hue += kHLSMax;
  if (Hue > kHLSMax) Hue -= kHLSMax;
  // Rises from N1 to N2 over 40 hue steps, rounded: levels 0 and 240 at hue 20 give (4800 + 20) /
  // 40 = 120.
  if (Hue < kHLSMax / 6) return N1 + ((N2 - N1) * Hue + kHLSMax / 12) / (kHLSMax / 6);
  if (Hue < kHLSMax / 2) return N2;
  if (Hue < kHLSMax * 2 / 3) return N1 + ((N2 - N1) * (kHLSMax * 2 / 3 - Hue) + kHLSMax / 12) / (kHLSMax / 6);
  return N1;
}

int Channel(int N1, int N2, int Hue) { return std::clamp((HueToRGB(N1, N2, Hue) * kRGBMax + kHLSMax / 2) / kHLSMax, 0, kRGBMax); }
}  // namespace

void ColorRGBToHLS(TColor Color, Word& Hue, Word& Luminance, Word& Saturation) {
  const COLORREF rgb = ColorToRGB(Color);
  const int r = GetRValue(rgb), g = GetGValue(rgb), b = GetBValue(rgb);
  const int cMax = std::max({r, g, b}), cMin = std::min({r, g, b});
  Luminance = static_cast<Word>(((cMax + cMin) * kHLSMax + kRGBMax) / (2 * kRGBMax));
  // Grays must leave here, since the divisions by range below would divide by zero.
  if (cMax == cMin) {
    Saturation = 0;
    Hue = kUndefinedHue;
    return;
  }
  const int range = cMax - cMin;
  // Neither divisor can be 0, as the channels differ. Pure red has luminance 120 and takes the
  // first branch: (61200 + 127) / 255 = 240.
  if (Luminance <= kHLSMax / 2)
    Saturation = static_cast<Word>((range * kHLSMax + (cMax + cMin) / 2) / (cMax + cMin));
  else
    Saturation = static_cast<Word>((range * kHLSMax + (2 * kRGBMax - cMax - cMin) / 2) / (2 * kRGBMax - cMax - cMin));
  // How far each channel is below the top one, in sixths of the hue circle.
  const int rDelta = ((cMax - r) * (kHLSMax / 6) + range / 2) / range;
  const int gDelta = ((cMax - g) * (kHLSMax / 6) + range / 2) / range;
  const int bDelta = ((cMax - b) * (kHLSMax / 6) + range / 2) / range;
  int h;
  if (r == cMax)
    h = bDelta - gDelta;
  else if (g == cMax)
    h = kHLSMax / 3 + rDelta - bDelta;
  else
    h = kHLSMax * 2 / 3 + gDelta - rDelta;
  // Reds that lean towards blue come out negative: RGB(255, 0, 128) gives 20 - 40 = -20, which
  // becomes 220.
  if (h < 0) h += kHLSMax;
  if (h >= kHLSMax) h -= kHLSMax;
  Hue = static_cast<Word>(h);
}

TColor ColorHLSToRGB(Word Hue, Word Luminance, Word Saturation) {
  const int h = Hue % kHLSMax;
  const int l = std::min<int>(Luminance, kHLSMax), s = std::min<int>(Saturation, kHLSMax);
  if (s == 0) {
    const int v = l * kRGBMax / kHLSMax;
    return static_cast<TColor>(RGB(v, v, v));
  }
  // For pure red (hue 0, luminance 120, saturation 240) magic2 is 240 and magic1 is 0, so the
  // channels become 255, 0, 0.
  const int magic2 = l <= kHLSMax / 2 ? (l * (kHLSMax + s) + kHLSMax / 2) / kHLSMax
                                      : l + s - (l * s + kHLSMax / 2) / kHLSMax;
  const int magic1 = 2 * l - magic2;
  return static_cast<TColor>(RGB(Channel(magic1, magic2, h + kHLSMax / 3), Channel(magic1, magic2, h),
                                 Channel(magic1, magic2, h - kHLSMax / 3)));
}
