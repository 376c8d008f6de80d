/*
 * Blurs a rectangle of an 8-bit grey image in place with fixed-point weights. The two-dimensional
 * blur is split into a pass over rows and a pass over columns, both using one kernel and one row
 * routine. The column pass reads what the row pass wrote, so their results add up. Pixels outside
 * the rectangle do not contribute.
 */
#include "image/model/kernels/IEGaussianBlur.h"

#include <algorithm>
#include <cmath>

#include "image/model/bitmap/IEBitmap.h"

TIEGaussianKernel IEBuildGaussianKernel(double Radius) {
  TIEGaussianKernel kernel;
  double taps[201], sum = 0;
  for (int i = 0; i <= 200; ++i) {
    const double r = (i - 100) / Radius;
    taps[i] = std::exp(-r * r / 2);
    sum += taps[i];
  }
  for (int i = 0; i <= 200; ++i) kernel.Weights[i] = static_cast<Integer>(std::nearbyint(taps[i] * 65536 / sum));
  kernel.HalfWidth = 100;
  // Stops at the first nonzero weight on either side: Radius 1 trims the half-width to 4.
  while (kernel.HalfWidth > 1 && kernel.Weights[100 + kernel.HalfWidth] == 0 &&
         kernel.Weights[100 - kernel.HalfWidth] == 0)
    --kernel.HalfWidth;
  return kernel;
}

void IEBlurRow8(const TIEGaussianKernel& Kernel, const Byte* Source, Byte* Dest, Integer Count) {
  const Integer h = Kernel.HalfWidth;
  for (Integer p = 0; p < Count; ++p) {
    Int64 sum = 0;
    for (Integer k = -h; k <= h; ++k) sum += Int64(Kernel.Weights[100 + k]) * Source[std::clamp(p + k, 0, Count - 1)];
    // Rounding lifts the weights' total at most 100 above 65536, so white input still yields 255
    // and the cast does not wrap.
    Dest[p] = static_cast<Byte>((sum + 32768) >> 16);
  }
}

void IEGaussianBlur8Bit(TIEBitmap& Bitmap, Integer X1, Integer Y1, Integer X2, Integer Y2, double Radius) {
  if (Bitmap.GetPixelFormat() != ie8g || Bitmap.IsEmpty()) return;
  const Integer w = Bitmap.GetWidth(), h = Bitmap.GetHeight();
  X1 = std::clamp(X1, 0, w - 1);
  X2 = std::clamp(X2, 0, w - 1);
  Y1 = std::clamp(Y1, 0, h - 1);
  Y2 = std::clamp(Y2, 0, h - 1);
  // Written as a negation so that a NaN radius is refused too.
  if (!(Radius > 0) || X2 < X1 || Y2 < Y1) return;
  const TIEGaussianKernel kernel = IEBuildGaussianKernel(Radius);
  const Integer cols = X2 - X1 + 1, rows = Y2 - Y1 + 1;
  std::vector<Byte> in(static_cast<std::size_t>(std::max(cols, rows))), out(in.size());
  TIEAccessScope readWrite(Bitmap, iebaRead | iebaWrite);
  for (Integer y = Y1; y <= Y2; ++y) {
    Byte* row = Bitmap.GetScanline(y) + X1;
    // The blur writes into the bitmap row, so it needs a copy of the unblurred neighbours.
    std::copy(row, row + cols, in.begin());
    IEBlurRow8(kernel, in.data(), row, cols);
  }
  // Columns: gathered into a buffer, blurred, written back (rows mapped together for file images).
  std::vector<Byte*> rowPointers(static_cast<std::size_t>(rows));
  // The column pass uses these pointers together, so the rows stay mapped until the final
  // UnmapAllRows.
  for (Integer y = 0; y < rows; ++y) rowPointers[std::size_t(y)] = Bitmap.MapRow(Y1 + y);
  for (Integer x = X1; x <= X2; ++x) {
    for (Integer y = 0; y < rows; ++y) in[std::size_t(y)] = rowPointers[std::size_t(y)][x];
    IEBlurRow8(kernel, in.data(), out.data(), rows);
    for (Integer y = 0; y < rows; ++y) rowPointers[std::size_t(y)][x] = out[std::size_t(y)];
  }
  Bitmap.UnmapAllRows();
}
