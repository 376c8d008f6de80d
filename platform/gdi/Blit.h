#pragma once
// Shared machinery of the transfers: how destination pixels map to source pixels along one axis,
// and the clipped, converted, raster-operated copy that BitBlt, StretchBlt and the DIB calls use.
#include <vector>

#include "platform/gdi/GdiObjects.h"

namespace gdi {

// One axis of a transfer in surface coordinates. A negative extent runs from the origin pixel
// toward smaller coordinates (origin included); the copy is mirrored when the two extents differ
// in sign.
struct Axis {
  int d0 = 0, dn = 0;  // destination pixels [d0, d0 + dn)
  int s0 = 0, sn = 0;  // source pixels [s0, s0 + sn)
  bool mirror = false;
};
Axis MakeAxis(int d, int dw, int s, int sw);
// Source pixel (absolute) for every destination pixel, nearest to the pixel centre.
std::vector<int> NearestMap(const Axis& a);

struct TransferSource {
  const Bitmap* bmp = nullptr;
  COLORREF bkColor = RGB(255, 255, 255);  // the source DC's background: colour-to-mono conversion
};

// Copies with the ternary raster operation; halftone averages the covered source pixels.
void Transfer(DC& dst, const Axis& ax, const Axis& ay, const TransferSource& src, DWORD rop, bool halftone);

}  // namespace gdi
