/*
 * Computes a windowed minimum or maximum by brute force, one or two passes over a rectangle of a
 * 24-bit bitmap. Pass picks, for each pixel, the window position with the lowest or highest grey
 * and copies that position's whole colour. Invalid arguments leave the bitmap unchanged.
 */
#include "MinMaxReference.h"

#include <algorithm>
#include <vector>

#include "image/model/pixels/IEPixelChannels.h"

namespace {
void Pass(TIEBitmap& B, Integer Size, bool IsMin, Integer X1, Integer Y1, Integer Cols, Integer Rows) {
  // Grey and colour are copied out first, because the results go into the same bitmap and would
  // otherwise feed later windows.
  std::vector<Byte> grey(std::size_t(Cols) * Rows), colour(std::size_t(Cols) * Rows * 3);
  for (Integer r = 0; r < Rows; ++r) {
    const Byte* src = B.GetScanline(Y1 + r) + X1 * 3;
    for (Integer c = 0; c < Cols; ++c) {
      const Byte* p = src + c * 3;
      grey[std::size_t(r) * Cols + c] = IEGrey8(p[2], p[1], p[0]);
      std::copy(p, p + 3, colour.begin() + (std::size_t(r) * Cols + c) * 3);
    }
  }
  for (Integer r = 0; r < Rows; ++r) {
    Byte* dst = B.GetScanline(Y1 + r) + X1 * 3;
    for (Integer c = 0; c < Cols; ++c) {
      Byte best = IsMin ? 255 : 0;
      // The pixel keeps its own colour if nothing beats the start value, as in a minimum over
      // greys of 255.
      std::size_t pick = std::size_t(r) * Cols + c;
      for (Integer dy = -Size; dy <= Size; ++dy)
        for (Integer dx = -Size; dx <= Size; ++dx) {
          // Clamping is to the rectangle, so pixels outside it never count.
          const Integer y = std::clamp(r + dy, 0, Rows - 1), x = std::clamp(c + dx, 0, Cols - 1);
          const std::size_t at = std::size_t(y) * Cols + x;
          if (IsMin ? grey[at] < best : grey[at] > best) {
            best = grey[at];
            pick = at;
          }
        }
      std::copy(colour.begin() + pick * 3, colour.begin() + pick * 3 + 3, dst + c * 3);
    }
  }
  B.UnmapAllRows();
}
}  // namespace

void IEMinMaxFilter24Reference(TIEBitmap& Bitmap, Integer Size, Integer Mode, Integer X1, Integer Y1, Integer X2,
                               Integer Y2) {
  if (Bitmap.GetPixelFormat() != ie24RGB || Size < 1 || Mode < 0 || Mode > 3) return;
  const Integer cols = std::min(X2, Bitmap.GetWidth()) - X1, rows = std::min(Y2, Bitmap.GetHeight()) - Y1;
  if (cols < 1 || rows < 1) return;
  // Mode 0 is maximum, 1 minimum, 2 minimum then maximum, 3 maximum then minimum.
  const bool firstIsMin = Mode == 1 || Mode == 2;
  Pass(Bitmap, Size, firstIsMin, X1, Y1, cols, rows);
  if (Mode >= 2) Pass(Bitmap, Size, !firstIsMin, X1, Y1, cols, rows);
}
