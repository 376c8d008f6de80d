/*
 * Gives an image a black shadow by way of its alpha channel. The alpha is blurred and shifted in
 * place, then compared with a copy made beforehand: pixels that had alpha get it back, and pixels
 * that newly gained it turn black. The result is the shadow's extent in pixels, returned even when
 * nothing is drawn.
 */
#include "image/proc/IESoftShadow.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "image/model/kernels/IEGaussianBlur.h"
#include "image/proc/IEConvolve.h"

Integer IEAddSoftShadow(TIEBitmap& Bitmap, Integer OffsetX, Integer OffsetY, double Radius, Integer Left, Integer Top,
                        Integer Right, Integer Bottom) {
  const bool boxBlur = Radius == 0;
  const double reach = boxBlur ? 2 : Radius;
  // Offsets 3 and 5 with Radius 2 give 2 * 5 + 10 = 20. The blur covers half = 10 pixels around
  // the rectangle and the shift adds at most 5, so the final loop, which uses the full 20, reaches
  // all of it.
  const Integer extent =
      std::max(2 * std::max(std::abs(OffsetX), std::abs(OffsetY)) + static_cast<Integer>(std::trunc(reach * 5)), 1);
  const Integer half = extent / 2;
  const Integer w = Bitmap.GetWidth(), h = Bitmap.GetHeight();
  if (w < 1 || h < 1) return extent;
  TIEBitmap* alpha = Bitmap.GetAlphaChannel();
  if (alpha == nullptr) return extent;
  alpha->Full = false;
  TIEBitmap kept;
  kept.Assign(*alpha);
  const Integer bx1 = std::clamp(Left - half, 0, w - 1), by1 = std::clamp(Top - half, 0, h - 1);
  const Integer bx2 = std::clamp(Right + half, 0, w - 1), by2 = std::clamp(Bottom + half, 0, h - 1);
  // IEConvolve3x3 leaves out its end column and row, hence the + 1.
  if (boxBlur)
    IEConvolve3x3(*alpha, IEBlurPreset, bx1, by1, bx2 + 1, by2 + 1);
  else
    IEGaussianBlur8Bit(*alpha, bx1, by1, bx2, by2, Radius);
  if (OffsetX != 0 || OffsetY != 0) alpha->MoveRect(bx1, by1, bx2, by2, bx1 + OffsetX, by1 + OffsetY, 0);
  const TIEPixelFormat format = Bitmap.GetPixelFormat();
  if (format != ie24RGB && format != ie1g) return extent;
  const Integer x1 = std::clamp(Left - extent, 0, w - 1), y1 = std::clamp(Top - extent, 0, h - 1);
  const Integer x2 = std::clamp(Right + extent, 0, w - 1), y2 = std::clamp(Bottom + extent, 0, h - 1);
  for (Integer y = y1; y <= y2; ++y) {
    const Byte* s = kept.GetScanline(y);
    Byte* d = alpha->MapRow(y);
    Byte* pixels = Bitmap.MapRow(y);
    for (Integer x = x1; x <= x2; ++x) {
      // An alpha that went from 0 to 80 stays 80 and its pixel turns black; a former 200 is
      // restored and the colour kept.
      if (s[x] != 0 || s[x] == d[x]) {
        d[x] = s[x];
      } else if (format == ie24RGB) {
        pixels[x * 3] = pixels[x * 3 + 1] = pixels[x * 3 + 2] = 0;
      } else {
        pixels[x >> 3] &= static_cast<Byte>(~(0x80 >> (x & 7)));
      }
    }
    alpha->UnmapAllRows();
    Bitmap.UnmapAllRows();
  }
  return extent;
}
