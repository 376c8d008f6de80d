// The buffered drawing of the vector objects: opacity, anti-aliasing and soft shadows.
#include <algorithm>
#include <vector>

#include "image/proc/IESoftShadow.h"
#include "image/simd/IEBlend24.h"
#include "image/view/TIEVObjectStore.h"
#include "platform/forms/Canvas.h"

namespace {
// Blends the area (in the intermediate image's pixels) onto the target through the intermediate
// alpha, by the same rule as every alpha drawing of a picture; with Factor 2 every 2 x 2 block is
// averaged first.
void BlendDown(TIEBitmap& Inter, TIEBitmap& Target, const TRect& Area, Integer Factor) {
  TIEBitmap& alpha = *Inter.GetAlphaChannel();
  const Integer x1 = std::max<Integer>(Area.left / Factor, 0), y1 = std::max<Integer>(Area.top / Factor, 0);
  const Integer x2 = std::min((Area.right + Factor - 1) / Factor, Target.GetWidth());
  const Integer y2 = std::min((Area.bottom + Factor - 1) / Factor, Target.GetHeight());
  if (x2 <= x1) return;
  const Integer n = Factor * Factor;
  std::vector<Byte> colour, opacity;
  if (Factor > 1) colour.resize(static_cast<std::size_t>(x2 - x1) * 3), opacity.resize(x2 - x1);
  for (Integer y = y1; y < y2; ++y) {
    Byte* dst = Target.GetScanline(y) + x1 * 3;
    if (Factor == 1) {
      IEBlend24(dst, Inter.GetScanline(y) + x1 * 3, alpha.GetScanline(y) + x1, 255, x2 - x1);
      continue;
    }
    const Byte* src[2];
    const Byte* a[2];
    for (Integer k = 0; k < Factor; ++k) {
      src[k] = Inter.GetScanline(std::min(y * Factor + k, Inter.GetHeight() - 1));
      a[k] = alpha.GetScanline(std::min(y * Factor + k, Inter.GetHeight() - 1));
    }
    for (Integer x = x1; x < x2; ++x) {
      Integer sa = 0, sb = 0, sg = 0, sr = 0;
      for (Integer k = 0; k < Factor; ++k) {
        for (Integer j = 0; j < Factor; ++j) {
          const Integer sx = std::min(x * Factor + j, Inter.GetWidth() - 1);
          const Integer w = a[k][sx];
          sa += w;
          sb += src[k][sx * 3] * w, sg += src[k][sx * 3 + 1] * w, sr += src[k][sx * 3 + 2] * w;
        }
      }
      // The pixel's colour is the alpha-weighted mean; its opacity the mean alpha.
      Byte* c = &colour[(x - x1) * 3];
      if (sa > 0) c[0] = static_cast<Byte>(sb / sa), c[1] = static_cast<Byte>(sg / sa), c[2] = static_cast<Byte>(sr / sa);
      opacity[x - x1] = static_cast<Byte>(sa / n);
    }
    IEBlend24(dst, colour.data(), opacity.data(), 255, x2 - x1);
  }
}
}  // namespace

void TIEVObjectStore::DrawObjectsBuffered(TIEBitmap& Target) {
  const Integer r = ObjAntialias ? 2 : 1;
  const Integer w = Target.GetWidth() * r, h = Target.GetHeight() * r;
  if (!FInterBitmap || FInterBitmap->GetWidth() != w || FInterBitmap->GetHeight() != h) {
    FInterBitmap = std::make_unique<TIEBitmap>(w, h, ie24RGB);
  }
  TIEBitmap& inter = *FInterBitmap;
  TIEBitmap& alpha = *inter.GetAlphaChannel();
  for (hobj handle : FDrawOrder) {
    TIEVObjRecord& o = FObjects[handle];
    if (ObjAntialias) inter.Fill(o.PenColor);
    if (o.Highlight) {
      // What lies under the object, for the highlighter to AND with.
      for (Integer y = 0; y < h; ++y) {
        const Byte* src = Target.GetScanline(y / r);
        Byte* dst = inter.GetScanline(y);
        for (Integer x = 0; x < w; ++x) std::copy_n(src + (x / r) * 3, 3, dst + x * 3);
      }
    }
    alpha.Fill(0);
    if (!DrawObject(o, handle, false, r, &inter, true, true, inter)) continue;
    // A picture wrote its own opacity; a placeholder is drawn again like any other object.
    if (o.Kind != iekBITMAP || !HasPicture(o)) {
      // The object again, into the alpha channel, in the grey of its opacity.
      const TColor pen = o.PenColor, brush = o.BrushColor, label = o.LabelBrushColor;
      const TRect box = o.DrawnBox;
      const TColor grey = 0x02000000 | (o.Opacity << 16) | (o.Opacity << 8) | o.Opacity;
      o.PenColor = o.BrushColor = o.LabelBrushColor = grey;
      try {
        DrawObject(o, handle, true, r, &inter, true, true, alpha);
      } catch (...) {
        o.PenColor = pen, o.BrushColor = brush, o.LabelBrushColor = label;
        throw;
      }
      o.PenColor = pen, o.BrushColor = brush, o.LabelBrushColor = label;
      o.DrawnBox = box;
    }
    TRect area{std::max<LONG>(o.DrawnBox.left - o.DrawnPenWidth, 0), std::max<LONG>(o.DrawnBox.top - o.DrawnPenWidth, 0),
               std::min<LONG>(o.DrawnBox.right + o.DrawnPenWidth + 1, w),
               std::min<LONG>(o.DrawnBox.bottom + o.DrawnPenWidth + 1, h)};
    if (area.right <= area.left || area.bottom <= area.top) continue;
    if (o.SoftShadow.Enabled) {
      const Integer extent = IEAddSoftShadow(inter, o.SoftShadow.OffsetX * r, o.SoftShadow.OffsetY * r,
                                             o.SoftShadow.Radius * r, area.left, area.top, area.right - 1,
                                             area.bottom - 1);
      area = TRect{std::max<LONG>(area.left - extent, 0), std::max<LONG>(area.top - extent, 0),
                   std::min<LONG>(area.right + extent, w), std::min<LONG>(area.bottom + extent, h)};
    }
    BlendDown(inter, Target, area, r);
  }
}
