#include "app/measure/ContourRegion.h"

#include <algorithm>
#include <vector>

#include "platform/gdi/Gdi.h"

void ForEachCellInContour(const TPoints& Points, const std::function<void(Integer X, Integer Y)>& Cell) {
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
  for (Integer y = y1; y <= y2; ++y)
    for (Integer x = x1; x <= x2; ++x)
      if (PtInRegion(region, x, y)) Cell(x, y);
  DeleteObject(region);
}
