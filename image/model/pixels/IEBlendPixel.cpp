/*
 * Blends one source pixel into a destination pixel by a numbered mode. IEBlendPixel settles the
 * modes that copy, replace one channel or work in hue, saturation and lightness, and hands modes 1
 * to 30 to IEBlendChannel separately for blue, green and red. The channel formulas work in
 * Integer, so sums and products do not wrap at 255, and narrow the result to a byte at the end.
 */
#include "image/model/pixels/IEBlendPixel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "image/model/kernels/IEColorKernels.h"
#include "image/model/core/IESettings.h"

namespace {
inline Byte Clamp(Integer v) { return static_cast<Byte>(std::clamp(v, 0, 255)); }

// Division rounding toward zero on non-negative operands, as the modes write it.
inline Integer Div(Integer a, Integer b) { return a / b; }

// Modes 34..37: the named parts of the source's hue, saturation and lightness over the destination's.
void BlendHSL(const TIERGBTriple& Source, TIERGBTriple& Dest, bool Hue, bool Saturation, bool Lightness) {
  double sh, ss, sl, dh, ds, dl;
  IERGBToHSL(Source, sh, ss, sl);
  IERGBToHSL(Dest, dh, ds, dl);
  // Lightness goes in first and hue last, the reverse of the order in which IERGBToHSL returns
  // them. Dest is overwritten here, after both pixels were read.
  IEHSLToRGB(Dest, Lightness ? sl : dl, Saturation ? ss : ds, Hue ? sh : dh);
}
}  // namespace

Byte IEBlendChannel(Byte S, Byte D, Byte Mode) {
  const Integer s = S, d = D;
  switch (Mode) {
    case 0: return S;
    case 1: return Clamp(d + s);
    case 2: return static_cast<Byte>(std::abs(d - s));
    case 3: return Clamp(Div(d, std::max(s, 1)));
    case 4: return static_cast<Byte>((s * d) >> 8);
    case 5: return static_cast<Byte>(d | s);
    case 6: return static_cast<Byte>(d & s);
    case 7: return static_cast<Byte>(d ^ s);
    case 8: return static_cast<Byte>(std::max(d, s));
    case 9: return static_cast<Byte>(std::min(d, s));
    case 10: return static_cast<Byte>((d + s) >> 1);
    case 11: return static_cast<Byte>(255 - (((255 - d) * (255 - s)) >> 8));
    case 12: return static_cast<Byte>(255 - std::abs(255 - s - d));
    case 13: return static_cast<Byte>(d + s - Div(s * d, 128));
    // The destination picks the half here, the source in mode 15. Either product has a factor of
    // at most 127, so the shifted value is at most 253 and needs no clamp.
    case 14: return static_cast<Byte>(d >= 128 ? 255 - (((255 - d) * (255 - s)) >> 7) : (s * d) >> 7);
    case 15: return static_cast<Byte>(s >= 128 ? 255 - (((255 - d) * (255 - s)) >> 7) : (s * d) >> 7);
    case 16: {
      // At a = 0.5 both branches give b, so the curve has no jump where the formula changes.
      const double a = s / 255.0, b = d / 255.0;
      const double r = a >= 0.5 ? std::sqrt(b) * (2 * a - 1) + 2 * b * (1 - a) : b * b * (1 - 2 * a) + 2 * a * b;
      return static_cast<Byte>(static_cast<Integer>(r * 255));
    }
    case 17: {
      // p is the product of the two, q the distance from it to their inverted product; the
      // destination sets how much of q is added. With s = d = 128: p = 64, q = 128, result 64 + 64
      // = 128.
      const Integer p = (s * d) >> 8;
      const Integer q = 255 - (((255 - d) * (255 - s)) >> 8) - p;
      return static_cast<Byte>(p + ((d * q) >> 8));
    }
    // The test for 255 keeps the divisor above zero. With d = 100 and s = 128 the result is 25600
    // / 127 = 201.
    case 18: return s == 255 ? 255 : Clamp(Div(d * 256, 255 - s));
    case 19: return s == 0 ? 0 : Clamp(255 - Div((255 - d) << 8, s));
    case 20: return d == 255 ? 255 : Clamp(Div(s * 256, 255 - d));
    case 21: return d == 0 ? 0 : Clamp(255 - Div((255 - s) << 8, d));
    case 22:
      // A sum of 256 or more implies d >= 1, so the second division needs no zero test; mode 23
      // relies on the same for s.
      if (s + d < 256) return s == 255 ? 255 : Clamp(Div(d * 128, 255 - s));
      return Clamp(255 - Div((255 - s) << 7, d));
    case 23:
      if (s + d < 256) return d == 255 ? 255 : Clamp(Div(s * 128, 255 - d));
      return Clamp(255 - Div((255 - d) << 7, s));
    case 24: return s == 255 ? 255 : Clamp(Div(d * d, 255 - s));
    case 25: return d == 255 ? 255 : Clamp(Div(s * s, 255 - d));
    case 26: return s == 0 ? 0 : Clamp(255 - Div((255 - d) * (255 - d), s));
    case 27: return d == 0 ? 0 : Clamp(255 - Div((255 - s) * (255 - s), d));
    case 28: return Clamp(d + s - 256);
    case 29: return Clamp(IEBlendRamp[s] + IEBlendRamp[d]);
    case 30: return Clamp(d + 2 * s - 256);
    default: return D;
  }
}

void IEBlendPixel(const TIERGBTriple& Source, TIERGBTriple& Dest, Byte Mode) {
  switch (Mode) {
    case 0:
      Dest = Source;
      return;
    case 31:
      Dest.rgbtRed = Source.rgbtRed;
      return;
    case 32:
      Dest.rgbtGreen = Source.rgbtGreen;
      return;
    case 33:
      Dest.rgbtBlue = Source.rgbtBlue;
      return;
    case 34: return BlendHSL(Source, Dest, true, false, false);
    case 35: return BlendHSL(Source, Dest, false, true, false);
    case 36: return BlendHSL(Source, Dest, true, true, false);
    case 37: return BlendHSL(Source, Dest, true, false, true);
    default:
      if (Mode > 37) return;
      Dest.rgbtBlue = IEBlendChannel(Source.rgbtBlue, Dest.rgbtBlue, Mode);
      Dest.rgbtGreen = IEBlendChannel(Source.rgbtGreen, Dest.rgbtGreen, Mode);
      Dest.rgbtRed = IEBlendChannel(Source.rgbtRed, Dest.rgbtRed, Mode);
  }
}
