#pragma once
// Grey levels of a colour and the colour channels of a row of any pixel format, as the conversions,
// the 1-bit routines and the quantizer read them.
#include <cmath>

#include "image/model/core/IESettings.h"
#include "image/model/core/IETypes.h"

// (R x wR + G x wG + B x wB) div 100 with the library-wide grey weights.
inline Byte IEGrey8(Integer R, Integer G, Integer B) {
  return static_cast<Byte>((R * IEGrayWeightRed + G * IEGrayWeightGreen + B * IEGrayWeightBlue) / 100);
}
inline Byte IEGrey8(const TIERGBTriple& C) { return IEGrey8(C.rgbtRed, C.rgbtGreen, C.rgbtBlue); }
// 16-bit grey of an 8-bit colour; white gives 65535.
inline Word IEGrey16(const TIERGBTriple& C) {
  return static_cast<Word>((212u * 257u * C.rgbtRed + 713u * 257u * C.rgbtGreen + 75u * 257u * C.rgbtBlue) / 1000u);
}
inline Word IEGrey16(const TRGB48& W) { return static_cast<Word>((212u * W.r + 713u * W.g + 75u * W.b) / 1000u); }
// Float grey 0..1, computed in extended precision.
inline Single IEGreyF(const TIERGBTriple& C) {
  return static_cast<Single>((0.2126L * C.rgbtRed + 0.7152L * C.rgbtGreen + 0.0722L * C.rgbtBlue) / 255);
}
inline Single IEGreyF(const TRGB48& W) {
  return static_cast<Single>((0.2126L * W.r / 256 + 0.7152L * W.g / 256 + 0.0722L * W.b / 256) / 255);
}

// A float sample scaled and truncated toward zero. The conversions keep the low byte or word of the
// result; values beyond 64 bits (and NaN) saturate instead of being undefined.
inline Int64 IETruncScaled(double Value, double Scale) {
  const double v = Value * Scale;
  if (std::isnan(v)) return 0;
  if (v >= 9.2e18) return 0x7FFFFFFFFFFFFFFFLL;
  if (v <= -9.2e18) return -0x7FFFFFFFFFFFFFFFLL - 1;
  return static_cast<Int64>(v);
}

// The colour of each of Width pixels of a row of Format: ie1g 0 or 255; ie8p the palette entry;
// grey formats their (high) byte in all three; ie32f the low byte of trunc(v x 255); ieCMYK and
// ieCIELab converted; ieRGB48 the high bytes. Palette is read for ie8p only.
void IEReadRowRGB(TIEPixelFormat Format, const Byte* Row, Integer Width, const TIERGBTriple* Palette,
                  TIERGBTriple* Out);
