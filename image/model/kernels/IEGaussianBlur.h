#pragma once
// Gaussian blur of 8-bit grey images, with its kernel and row routine.
#include <vector>

#include "image/model/core/IETypes.h"

class TIEBitmap;

// Weights in 1/65536 of taps exp(-((i - 100) / Radius)^2 / 2), i = 0..200, trimmed to the widest
// half-width whose outermost weights are not both 0.
struct TIEGaussianKernel {
  Integer HalfWidth = 0;
  Integer Weights[201] = {};  // Weights[100 + k] for k = -HalfWidth .. HalfWidth
};
TIEGaussianKernel IEBuildGaussianKernel(double Radius);
// Dest[p] = (sum of weight(k) x Source[p + k] + 32768) shr 16, positions outside the run reading its
// first or last value.
void IEBlurRow8(const TIEGaussianKernel& Kernel, const Byte* Source, Byte* Dest, Integer Count);
// Blurs the rectangle X1..X2 x Y1..Y2 (inclusive, clamped into the image) of an ie8g image: rows, then
// columns. Nothing for other formats or a radius not above 0.
void IEGaussianBlur8Bit(TIEBitmap& Bitmap, Integer X1, Integer Y1, Integer X2, Integer Y2, double Radius);
