/*
 * Converts single colours between RGB and HSL and complements bytes in place. The way back derives
 * an upper and a lower channel level from L and S, then reads the three channels off one curve at
 * hues a third of a turn apart. Inverting a bitmap applies the buffer routine row by row.
 */
#include "image/model/kernels/IEColorKernels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "image/model/bitmap/IEBitmap.h"

void IERGBToHSL(const TIERGBTriple& RGB, double& H, double& S, double& L) {
  const double r = RGB.rgbtRed / 255.0, g = RGB.rgbtGreen / 255.0, b = RGB.rgbtBlue / 255.0;
  const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
  L = (mx + mn) / 2;
  if (mx == mn) {
    H = 0;
    S = 0;
    return;
  }
  const double delta = mx - mn;
  // Neither divisor can be 0, as equal channels have already returned.
  S = L >= 0.5 ? delta / (2 - mx - mn) : delta / (mx + mn);
  double h;
  if (mx == r) h = (g - b) / delta;
  else if (mx != g) h = (r - g) / delta + 4;
  else h = (b - r) / delta + 2;
  H = h / 6;
  // Red as the maximum with blue above green gives a negative hue: (255, 0, 128) yields about
  // -0.084, wrapped to 0.916.
  if (H < 0) H += 1;
}

double IEHueToRGBComponent(double H, double M2, double M1) {
  if (H < 0) H += 1;
  else if (H > 1) H -= 1;
  if (6 * H < 1) return M1 + (M2 - M1) * 6 * H;
  if (2 * H < 1) return M2;
  if (3 * H < 2) return M1 + (M2 - M1) * (2.0 / 3.0 - H) * 6;
  return M1;
}

void IEHSLToRGB(TIERGBTriple& RGB, double L, double S, double H) {
  // Corrects by one turn only, so H should lie within -1..2.
  if (H < 0) H += 1;
  else if (H > 1) H -= 1;
  S = std::clamp(S, 0.0, 1.0);
  L = std::clamp(L, 0.0, 1.0);
  double r, g, b;
  if (S == 0) {
    r = g = b = L;
  } else {
    const double m2 = L > 0.5 ? L + S - L * S : L * (1 + S);
    const double m1 = 2 * L - m2;
    r = IEHueToRGBComponent(H + 1.0 / 3.0, m2, m1);
    g = IEHueToRGBComponent(H, m2, m1);
    b = IEHueToRGBComponent(H - 1.0 / 3.0, m2, m1);
  }
  auto channel = [](double v) { return static_cast<Byte>(std::clamp(std::nearbyint(v * 255), 0.0, 255.0)); };
  RGB.rgbtRed = channel(r);
  RGB.rgbtGreen = channel(g);
  RGB.rgbtBlue = channel(b);
}

void IEInvertBuffer(void* Buffer, Integer Length) {
  auto* p = static_cast<Byte*>(Buffer);
  for (Integer i = 0; i < Length; ++i) p[i] = static_cast<Byte>(~p[i]);
}

void IEInvertBitmap(TIEBitmap& Bitmap) {
  TIEAccessScope readWrite(Bitmap, iebaRead | iebaWrite);
  // An odd last byte is left alone: a row length of 7 inverts 6 bytes.
  const Integer length = Bitmap.GetRowLen() / 2 * 2;
  for (Integer y = 0; y < Bitmap.GetHeight(); ++y) IEInvertBuffer(Bitmap.GetScanline(y), length);
  Bitmap.UnmapAllRows();
}
