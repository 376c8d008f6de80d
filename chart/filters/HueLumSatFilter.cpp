// Hue, luminance and saturation shifts on the 0 .. 240 scale.
#include <algorithm>

#include "chart/filters/BitmapFilters.h"
#include "chart/filters/FilterRows.h"
#include "chart/canvas/PlotCanvas.h"
#include "chart/base/PlotConst.h"
#include "platform/rtl/PropInfo.h"

// Shifts the colour of the pixels in a rectangle by turning each one into hue, luminance and
// saturation, adding the three settings and turning it back. The conversions work in doubles but
// pass rounded integers between them, so even a tiny shift can change a channel by rounding.
DEFINE_METACLASS(THueLumSatFilter)

BEGIN_PUBLISHED_TABLE(THueLumSatFilter)
  Prop("Hue", &Self::Hue).Default(0),
  Prop("Luminance", &Self::Luminance).Default(0),
  Prop("Saturation", &Self::Saturation).Default(0),
END_PUBLISHED_TABLE

AnsiString THueLumSatFilter::Description() { return PlotMessage(294); }

void THueLumSatFilter::CreateEditor(TFilterEditorBuilder& Builder, TNotifyEvent Changed) {
  TPlotFilter::CreateEditor(Builder, std::move(Changed));
  Builder.AddScroll("Hue", "Hue", -255, 255);
  Builder.AddScroll("Luminance", "Luminance", -255, 255);
  Builder.AddScroll("Saturation", "Saturation", -255, 255);
}

namespace {

struct THls {
  int H, L, S;
};

THls ToHls(const TPlotRGB& P) {
  const double r = P.Red, g = P.Green, b = P.Blue;
  const double M = std::max({r, g, b}), m = std::min({r, g, b});
  const double L = ((M + m) * 240 + 255) / 510;
  // A grey has no hue of its own and gets 160, the hue of blue, so raising Saturation tints greys
  // blue.
  if (M == m) return THls{160, rnd(L), 0};
  const double S = L <= 120 ? ((M - m) * 240 + (M + m) / 2) / (M + m)
                            : ((M - m) * 240 + (510 - M - m) / 2) / (510 - M - m);
  const double rd = ((M - r) * 40 + (M - m) / 2) / (M - m);
  const double gd = ((M - g) * 40 + (M - m) / 2) / (M - m);
  const double bd = ((M - b) * 40 + (M - m) / 2) / (M - m);
  // The largest channel picks the sector: pure red gives 0, green 80, blue 160. Red with more blue
  // than green comes out negative and wraps: (255, 0, 128) gives about -20, so 220.
  double H = r == M ? bd - gd : g == M ? 80 + rd - bd : 160 + gd - rd;
  if (H < 0) H += 240;
  if (H > 240) H -= 240;
  return THls{rnd(H), rnd(L), rnd(S)};
}

// The last step keeps the channel at 0 and above too: a dark, saturated pixel would go below 0
// (m1 < 0) and wrap to a bright byte.
Byte HueToChannel(double M1, double M2, int H) {
  // Callers pass the hue plus or minus 80, so it can lie outside the circle by less than one turn.
  if (H < 0) H += 240;
  if (H > 240) H -= 240;
  int v;
  if (H < 40) v = rnd(M1 + ((M2 - M1) * H + 20) / 40);
  else if (H < 120) v = rnd(M2);
  else if (H < 160) v = rnd(M1 + ((M2 - M1) * (160 - H) + 20) / 40);
  else v = rnd(M1);
  return ClampByte(rnd((v * 255.0 + 120) / 240));
}

TPlotRGB FromHls(const THls& C) {
  if (C.S == 0) {
    const Byte v = ClampByte(rnd(C.L * 255.0 / 240));
    return TPlotRGB{v, v, v};
  }
  const double L = C.L, S = C.S;
  // Hue 0, L 50, S 100 gives m2 = 71.33 and m1 = 28.67, which end as red 76, green 31 and blue 31.
  const double m2 = C.L <= 120 ? (L * (240 + S) + 120) / 240 : L + S - (L * S + 120) / 240;
  const double m1 = 2 * L - m2;
  return TPlotRGB{HueToChannel(m1, m2, C.H - 80), HueToChannel(m1, m2, C.H), HueToChannel(m1, m2, C.H + 80)};
}

}  // namespace

void THueLumSatFilter::Apply(TBitmap* Bitmap, const TRect& R) {
  TPlotFilter::Apply(Bitmap, R);
  if (Lines.empty() || (Hue == 0 && Luminance == 0 && Saturation == 0)) return;
  // The sum is made in 64 bits because a stored shift may be near the int limits.
  auto shift = [](int V, int D) { return D != 0 ? int(std::clamp<Int64>(Int64(V) + D, 0, 255)) : V; };
  ForEachPixel(Lines, R, [&](TPlotRGB& p) {
    THls c = ToHls(p);
    c = THls{shift(c.H, Hue), shift(c.L, Luminance), shift(c.S, Saturation)};
    p = FromHls(c);
  });
}
