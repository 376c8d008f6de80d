#include "app/ImageSizeLimit.h"

#include "platform/gdi/BitmapLimits.h"

bool ViewsCanHold(Int64 Width, Int64 Height) {
  if (Width <= 0 || Height <= 0) return true;  // nothing to hold: the open refuses it on its own
  const Int64 rowBytes = (Width * 24 + 31) / 32 * 4;
  // rowBytes * Height <= MaxBitmapBytes, without the product's overflow.
  return rowBytes <= MaxBitmapBytes / Height;
}
