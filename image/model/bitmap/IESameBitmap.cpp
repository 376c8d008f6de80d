/*
 * Compares two images from the cheapest test to the dearest: identity, size and alpha presence,
 * then pixel rows, then alpha rows through the same helper.
 */
#include "image/model/bitmap/IESameBitmap.h"

#include <cstring>

#include "image/model/bitmap/IEBitmap.h"

namespace {
// Only the bits of the pixels count: the padding at a row's end holds whatever the allocator left.
bool SameRows(TIEBitmap& A, TIEBitmap& B) {
  if (A.GetBitCount() != B.GetBitCount()) return false;
  const Int64 bits = static_cast<Int64>(A.GetWidth()) * A.GetBitCount();
  const std::size_t whole = static_cast<std::size_t>(bits / 8);
  // The mask keeps the leading bits that belong to pixels. At 1 bit and width 10, one byte is
  // compared whole and 0xFF00 >> 2 leaves 0xC0, the top two bits of the next.
  const Byte lastMask = static_cast<Byte>(0xFF00 >> (bits % 8));
  TIEAccessScope readA(A, iebaRead), readB(B, iebaRead);
  bool same = true;
  for (Integer y = 0; same && y < A.GetHeight(); ++y) {
    const Byte* a = A.GetScanline(y);
    const Byte* b = B.GetScanline(y);
    same = std::memcmp(a, b, whole) == 0 && (bits % 8 == 0 || ((a[whole] ^ b[whole]) & lastMask) == 0);
  }
  A.UnmapAllRows();
  B.UnmapAllRows();
  return same;
}
}  // namespace

bool IESameBitmap(TIEBitmap& A, TIEBitmap& B) {
  if (&A == &B) return true;
  if (A.GetWidth() != B.GetWidth() || A.GetHeight() != B.GetHeight() || A.HasAlphaChannel() != B.HasAlphaChannel())
    return false;
  if (!SameRows(A, B)) return false;
  return !A.HasAlphaChannel() || SameRows(*A.GetAlphaChannel(), *B.GetAlphaChannel());
}
