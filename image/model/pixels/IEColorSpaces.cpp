/*
 * Converts single pixels between RGB and the stored CMYK, CIELab and YCbCr forms, and computes
 * powers. The way to Lab undoes the sRGB curve, applies a matrix to reach XYZ and then takes cube
 * roots; the way back runs the inverse steps in reverse order. No state is kept between calls.
 */
#include "image/model/pixels/IEColorSpaces.h"

#include <algorithm>
#include <cmath>

Cardinal RGBToCMYK(Cardinal Color) {
  const Cardinal r = (Color >> 16) & 0xFF, g = (Color >> 8) & 0xFF, b = Color & 0xFF;
  // The top byte holds the brightest channel, and the others are stored as ratios to it. For 128,
  // 64, 32 the ratios are 255, 127, 63 with k = 128; CMYKToRGB returns 128, 63, 31, since both
  // directions truncate.
  Cardinal k = std::max({r, g, b});
  // Black would divide by zero; with k = 1 the ratios are 0 and the pixel still converts back to
  // black.
  if (k == 0) k = 1;
  return (r * 255 / k) | ((g * 255 / k) << 8) | ((b * 255 / k) << 16) | (k << 24);
}

void CMYKToRGB(Cardinal CMYK, TIERGBTriple& Color) {
  const Cardinal k = CMYK >> 24;
  Color.rgbtRed = static_cast<Byte>((CMYK & 0xFF) * k / 255);
  Color.rgbtGreen = static_cast<Byte>(((CMYK >> 8) & 0xFF) * k / 255);
  Color.rgbtBlue = static_cast<Byte>(((CMYK >> 16) & 0xFF) * k / 255);
}

namespace {
double Linear(double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double LabF(double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; }
// A negative a or b becomes its two's complement byte, -20 being stored as 236; IECIELab2RGB reads
// it back through signed char.
Byte LowByte(double v) { return static_cast<Byte>(static_cast<Int64>(std::trunc(v)) & 0xFF); }
double LabInverse(double f) {
  const double cube = f * f * f;
  return cube <= 0.008856 ? (f - 0.13793103448) / 7.787 : cube;
}
Byte Gamma(double v) {
  // Negative values take the linear branch, so pow gets no negative base, which would give NaN.
  v = v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 0.41666666667) - 0.055;
  return static_cast<Byte>(std::clamp(std::nearbyint(v * 255), 0.0, 255.0));
}
}  // namespace

TIERGBTriple IERGB2CIELab(const TIERGBTriple& RGB) {
  const double r = Linear(RGB.rgbtRed / 255.0), g = Linear(RGB.rgbtGreen / 255.0), b = Linear(RGB.rgbtBlue / 255.0);
  const double x = (0.412453 * r + 0.35758 * g + 0.180423 * b) / 0.95047;
  const double y = 0.212671 * r + 0.71516 * g + 0.072169 * b;
  const double z = (0.019334 * r + 0.119193 * g + 0.950227 * b) / 1.088883;
  const double fy = LabF(y);
  const double l = y > 0.008856 ? 116 * fy - 16 : 903.3 * y;
  // Stored L, a, b in the three bytes (blue, green, red slots in that order).
  return TIERGBTriple{LowByte(l * 2.5), LowByte(500 * (LabF(x) - fy)), LowByte(200 * (fy - LabF(z)))};
}

TIERGBTriple IECIELab2RGB(const TIERGBTriple& Lab) {
  const double fy = (Lab.rgbtBlue * 0.39215686275 + 16) / 116;
  const double fx = fy + static_cast<signed char>(Lab.rgbtGreen) / 500.0;
  const double fz = fy - static_cast<signed char>(Lab.rgbtRed) / 200.0;
  const double x = LabInverse(fx) * 0.95047, y = LabInverse(fy), z = LabInverse(fz) * 1.08883;
  const double r = 3.2406 * x - 1.5372 * y - 0.4986 * z;
  const double g = -0.9689 * x + 1.8758 * y + 0.0415 * z;
  const double b = 0.0557 * x - 0.204 * y + 1.057 * z;
  return TIERGBTriple{Gamma(b), Gamma(g), Gamma(r)};
}

void IEYCbCr2RGB(TIERGBTriple& RGB, Byte Y, Byte Cb, Byte Cr) {
  // Clamping the int before the cast makes 300 become 255 instead of wrapping to 44.
  const auto clamp = [](double v) { return static_cast<Byte>(std::clamp(static_cast<int>(v), 0, 255)); };
  RGB.rgbtRed = clamp(Y + 1.402 * (Cr - 128));
  RGB.rgbtGreen = clamp(Y - 0.34414 * (Cb - 128) - 0.71414 * (Cr - 128));
  RGB.rgbtBlue = clamp(Y + 1.772 * (Cb - 128));
}

double IEPowerDouble(double Base, double Exponent) {
  // The size test comes first so that the cast to long long below is defined; NaN and infinity
  // fail it and go to the logarithm.
  if (std::fabs(Exponent) < 2147483647.0 && Exponent == std::trunc(Exponent)) {
    const long long n = static_cast<long long>(Exponent);
    if (Base == 0) return n == 0 ? 1 : 0;
    switch (n) {
      case 0: return 1;
      case 1: return Base;
      case 2: return Base * Base;
      case -1: return 1 / Base;
      case -2: return 1 / (Base * Base);
      default: break;
    }
    unsigned long long e = static_cast<unsigned long long>(n < 0 ? -n : n);
    // Each set bit of e multiplies in the matching square: for exponent 5 (binary 101) the result
    // is Base times Base^4.
    double result = 1, square = Base;
    for (; e; e >>= 1, square *= square)
      if (e & 1) result *= square;
    return n < 0 ? 1 / result : result;
  }
  // A negative Base gives NaN here, as its logarithm does not exist.
  return std::exp2(Exponent * std::log2(Base));
}
