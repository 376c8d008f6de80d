#pragma once
// How the measurement's passes reach a 24-bit image (bytes blue, green, red): one row at a time by
// its index, each row pointer used only until the next row is asked for, so that images kept in a
// temporary file work as well as images in memory.
#include <functional>

#include "image/model/bitmap/IEBitmap.h"
#include "platform/rtl/Exceptions.h"

using TRgbRowSource = std::function<Byte*(int Y)>;

// The scanlines of Bitmap; the measurement works on ie24RGB images only.
inline TRgbRowSource RgbRows(TIEBitmap& Bitmap) {
  if (!Bitmap.IsEmpty() && Bitmap.GetPixelFormat() != ie24RGB)
    throw EInvalidOperation("The measurement needs an ie24RGB image");
  return [&Bitmap](int Y) { return Bitmap.GetScanline(Y); };
}
