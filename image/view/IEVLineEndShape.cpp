/*
 * Draws one end shape as a filled polygon of three corners computed from the line's direction. The
 * tip (tx, ty) and a second point b, L pixels along the line, serve as base centre and apex, and
 * Shape decides which is which.
 */
#include "image/view/IEVLineEndShape.h"

#include <cmath>

#include "image/model/viewsupport/IEGeometry.h"
#include "platform/rtl/Numbers.h"

void DrawLineEndShape(TCanvas& Canvas, Integer tx, Integer ty, Integer ox, Integer oy, Integer Shape, Integer W,
                      Integer L, TRect& DrawnBox) {
  if (Shape != 1 && Shape != 2) return;
  constexpr double pi = 3.14159265358979323846;
  double a = IEAngleBetween(tx, ty, ox, oy, tx, oy);
  // On a vertical line the corner (tx, oy) coincides with the other end, so no angle can be
  // measured and the direction comes from the order of ty and oy.
  if (ox == tx) a = ty < oy ? -pi / 2 : pi / 2;
  const double q = ((ox < tx && oy < ty) || (tx < ox && ty < oy)) ? 2 * pi - a + pi / 2 : a + pi / 2;
  TPoint b;
  if ((ox < tx && oy != ty) || (tx < ox && oy == ty)) {
    b = TPoint{static_cast<LONG>(tx + Trunc(L * std::cos(q - pi / 2))), static_cast<LONG>(ty + Trunc(L * std::sin(q - pi / 2)))};
  } else {
    b = TPoint{static_cast<LONG>(tx + Trunc(L * std::cos(q + pi / 2))), static_cast<LONG>(ty + Trunc(L * std::sin(q + pi / 2)))};
  }
  // The base corners lie half of W to either side, at angles q and q + pi.
  const double h = W / 2.0;
  auto at = [&](TPoint base, double angle) {
    return TPoint{static_cast<LONG>(base.x + Trunc(h * std::cos(angle))), static_cast<LONG>(base.y + Trunc(h * std::sin(angle)))};
  };
  const TPoint t{tx, ty};
  std::vector<TPoint> tri = Shape == 1 ? std::vector<TPoint>{at(t, q), at(t, q + pi), b}
                                       : std::vector<TPoint>{at(b, q), at(b, q + pi), t};
  Canvas.Polygon(tri);
  for (const auto& p : tri) IERectIncludePoint(DrawnBox, p.x, p.y);
}
