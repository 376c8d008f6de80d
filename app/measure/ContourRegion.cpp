/*
 * Turns a closed contour into horizontal runs of cells. The points become a polygon region, the
 * region's rectangles are copied out, and each rectangle is clipped to the points' bounding box
 * and handed to the callback row by row.
 */
#include "app/measure/ContourRegion.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gdi/Gdi.h"

void ForEachSpanInContour(const TPoints& Points, const std::function<void(Integer Y, Integer X1, Integer X2)>& Span) {
  if (Points.empty()) return;
  std::vector<POINT> polygon;
  polygon.reserve(Points.size());
  Integer x1 = Points[0].X, x2 = x1, y1 = Points[0].Y, y2 = y1;
  for (const TTracePoint& p : Points) {
    polygon.push_back(POINT{p.X, p.Y});
    x1 = std::min(x1, p.X);
    x2 = std::max(x2, p.X);
    y1 = std::min(y1, p.Y);
    y2 = std::max(y2, p.Y);
  }
  HRGN region = CreatePolygonRgn(polygon.data(), static_cast<int>(polygon.size()), WINDING);
  if (region == nullptr) return;
  // The region's rectangles at once instead of a hit test per cell of the box.
  std::vector<RECT> rects;
  // The first call only asks for the size in bytes; the second fills the block.
  if (const DWORD size = GetRegionData(region, 0, nullptr); size >= sizeof(RGNDATAHEADER)) {
    // Whole max_align_t units keep the header aligned: 40 bytes at 16 per unit take 3 units.
    std::vector<std::max_align_t> block((size + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t));
    auto* data = reinterpret_cast<RGNDATA*>(block.data());
    if (GetRegionData(region, size, data) == size) {
      rects.resize(data->rdh.nCount);
      // An empty region has no rectangles, and memcpy must not see the empty vector's null data.
      if (!rects.empty())
        std::memcpy(rects.data(), reinterpret_cast<const char*>(data) + sizeof(RGNDATAHEADER),
                    rects.size() * sizeof(RECT));
    }
  }
  DeleteObject(region);
  for (const RECT& r : rects) {
    // Right and bottom edges of a rectangle are exclusive while x2 and y2 are inclusive, hence the
    // + 1.
    const Integer left = std::max<Integer>(r.left, x1), right = std::min<Integer>(r.right, x2 + 1);
    if (left >= right) continue;
    for (Integer y = std::max<Integer>(r.top, y1); y < std::min<Integer>(r.bottom, y2 + 1); ++y) Span(y, left, right);
  }
}
