#pragma once
// Colour-space conversions of single pixels that the image's pixel access and fills use.
#include "image/model/core/IETypes.h"

// Colour packed red shl 16 + green shl 8 + blue -> the stored ieCMYK pixel (bytes 0..3).
Cardinal RGBToCMYK(Cardinal Color);
// A stored ieCMYK pixel -> the colour.
void CMYKToRGB(Cardinal CMYK, TIERGBTriple& Color);
// sRGB <-> CIELab bytes (L * 2.5, signed a, signed b).
TIERGBTriple IERGB2CIELab(const TIERGBTriple& RGB);
TIERGBTriple IECIELab2RGB(const TIERGBTriple& Lab);
// JPEG's YCbCr -> the pixel (each channel truncated, then clamped to 0..255).
void IEYCbCr2RGB(TIERGBTriple& RGB, Byte Y, Byte Cb, Byte Cr);
// Base to the power Exponent: whole exponents by repeated squaring (0 to the power 0 is 1, to any
// other whole power 0), others as 2^(Exponent x log2 Base).
double IEPowerDouble(double Base, double Exponent);
