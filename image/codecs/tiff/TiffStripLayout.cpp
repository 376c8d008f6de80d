/*
 * Turns an image's height and row size into rows per strip and a strip count.
 */
#include "image/codecs/tiff/TiffStripLayout.h"

#include <algorithm>

namespace {
constexpr Int64 StripBytes = 524288;
}  // namespace

TTiffStripLayout TIFFStripLayout(Integer ImageLength, Int64 RowBytes, bool OneStrip) {
  if (ImageLength <= 0) return {};
  if (OneStrip) return {ImageLength, 1};
  // 1000 rows of 3000 bytes give n = 5, so 200 rows in each of 5 strips.
  const Int64 n = std::max<Int64>(Int64(ImageLength) * RowBytes / StripBytes, 1);
  const Integer rows = Integer(std::max<Int64>(ImageLength / n, 1));
  return {rows, (ImageLength + rows - 1) / rows};
}
