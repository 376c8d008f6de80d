/*
 * Holds the stateless calculations behind hit tests, polyline mapping, angles and selection
 * measures. Polyline points stay in their own coordinates: PolylineScale derives the factors from
 * PolyBox and the object's rectangle, and PolylinePointAt applies them, so the two must be used
 * with the same unchanged record. DistanceToObject picks the distance rule by object kind and
 * AngleAtVertex relies on TurnDirection for its range. The selection functions walk one flat point
 * array in which separator entries split sub-polygons.
 */
#include "image/view/IEVObjectGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "image/model/viewsupport/IEGeometry.h"
#include "platform/rtl/Numbers.h"

namespace {

double SidesDistance(const TIEVObjRecord& r, Integer X, Integer Y) {
  return std::min({IEDistPointSegment(X, Y, r.X1, r.Y1, r.X2, r.Y1), IEDistPointSegment(X, Y, r.X2, r.Y1, r.X2, r.Y2),
                   IEDistPointSegment(X, Y, r.X2, r.Y2, r.X1, r.Y2), IEDistPointSegment(X, Y, r.X1, r.Y2, r.X1, r.Y1)});
}
}  // namespace

double IEDistPointEllipse(Integer PX, Integer PY, Integer X1, Integer Y1, Integer X2, Integer Y2, bool Filled) {
  const Integer rx = (X2 - X1) / 2, ry = (Y2 - Y1) / 2;
  // From here on the point is relative to the ellipse's centre, so samples and spokes need no
  // offset.
  const Integer px = PX - (X1 + rx), py = PY - (Y1 + ry);
  // The sample count follows the smaller radius: radius 10 gives 62 spokes when filled and 62 / 8
  // = 7 steps for the outline. The minimum of 2 makes the loop run at least once, so best is
  // always set.
  Integer n = static_cast<Integer>(Trunc(std::min(rx, ry) * 2 * std::numbers::pi));
  if (!Filled) n /= 8;
  n = std::max(n, 2);
  double best = 0;
  bool first = true;
  Integer prevX = rx, prevY = 0;
  for (Integer k = 1; k < n; ++k) {
    const double a = 2 * std::numbers::pi * k / n;
    const Integer qx = static_cast<Integer>(Trunc(std::cos(a) * rx));
    const Integer qy = static_cast<Integer>(Trunc(ry * std::sin(a)));
    // Truncation turns a gap below one pixel between neighbouring spokes into 0, so points inside
    // do not seem to miss the shape.
    const double d = Filled ? static_cast<double>(Trunc(IEDistPointSegment(px, py, 0, 0, qx, qy)))
                            : IEDistPointSegment(px, py, prevX, prevY, qx, qy);
    if (first || d < best) best = d;
    first = false;
    prevX = qx, prevY = qy;
  }
  return best;
}

// A box 100 wide shown in a rectangle 50 wide gives 0.5. A flat box, such as that of a vertical
// line, would divide by zero and gets scale 1 instead. The scale is negative when X2 lies left of
// X1.
void PolylineScale(const TIEVObjRecord& Rec, double& ScaleX, double& ScaleY) {
  const Integer bw = Rec.PolyBox.right - Rec.PolyBox.left, bh = Rec.PolyBox.bottom - Rec.PolyBox.top;
  ScaleX = bw != 0 ? static_cast<double>(Rec.X2 - Rec.X1) / bw : 1;
  ScaleY = bh != 0 ? static_cast<double>(Rec.Y2 - Rec.Y1) / bh : 1;
}

// With PolyBox.left 10, ScaleX 0.5 and X1 100, a point at x = 30 lands on 110. The index is not
// checked, so it must be below PolyCount().
TPoint PolylinePointAt(const TIEVObjRecord& Rec, Integer i, double ScaleX, double ScaleY) {
  const TPoint& p = Rec.PolyPoints[i];
  // Half to even, as Round, in double precision: this runs for every point drawn.
  return TPoint{static_cast<LONG>(std::llrint((p.x - Rec.PolyBox.left) * ScaleX) + Rec.X1),
                static_cast<LONG>(std::llrint((p.y - Rec.PolyBox.top) * ScaleY) + Rec.Y1)};
}

// Shrinks both rectangles to the real extent of the points without touching the points. For points
// from 10 to 20 in a box 0 to 100 shown at 0 to 50, the box becomes 10 to 20 and the rectangle 5
// to 10, which keeps the scale at 0.5. The record is written only after the loop, because the
// mapping reads the old X1, Y1 and PolyBox for each point.
void NormalizePolyline(TIEVObjRecord& Rec) {
  double sx, sy;
  PolylineScale(Rec, sx, sy);
  Integer x1 = 1000000, y1 = 1000000, x2 = -1000000, y2 = -1000000;
  Integer bx1 = 1000000, by1 = 1000000, bx2 = -1000000, by2 = -1000000;
  for (Integer i = 0; i < Rec.PolyCount(); ++i) {
    const TPoint m = PolylinePointAt(Rec, i, sx, sy);
    x1 = std::min<Integer>(x1, m.x), y1 = std::min<Integer>(y1, m.y);
    x2 = std::max<Integer>(x2, m.x), y2 = std::max<Integer>(y2, m.y);
    const TPoint& p = Rec.PolyPoints[i];
    bx1 = std::min<Integer>(bx1, p.x), by1 = std::min<Integer>(by1, p.y);
    bx2 = std::max<Integer>(bx2, p.x), by2 = std::max<Integer>(by2, p.y);
  }
  Rec.X1 = x1, Rec.Y1 = y1, Rec.X2 = x2, Rec.Y2 = y2;
  Rec.PolyBox = TRect{bx1, by1, bx2, by2};
}

double DistanceToObject(const TIEVObjRecord& r, Integer X, Integer Y, bool BoxInside) {
  switch (r.Kind) {
    case iekLINE:
    case iekLINELABEL: {
      const double d = IEDistPointSegment(X, Y, r.X1, r.Y1, r.X2, r.Y2);
      // A thick pen counts as part of the line: with PenWidth 6, a point 5 away is at distance 2
      // and one 2 away is at 0. Widths below 2 leave the distance as it is.
      if (r.PenWidth < 2) return d;
      const double half = r.PenWidth / 2.0;
      return half > d ? 0 : d - half;
    }
    case iekRULER: return IEDistPointSegment(X, Y, r.X1, r.Y1, r.X2, r.Y2);
    case iekELLIPSE: return IEDistPointEllipse(X, Y, r.X1, r.Y1, r.X2, r.Y2, r.BrushStyle != bsClear);
    case iekARC: return IEDistPointEllipse(X, Y, r.X1, r.Y1, r.X2, r.Y2, false);
    case iekPOLYLINE: {
      double sx, sy;
      PolylineScale(r, sx, sy);
      return IEDistPointPolyline(X, Y, r.PolyPoints.data(), r.PolyCount(), r.PolyBox.left, r.PolyBox.top, r.X1,
                                 r.Y1, sx, sy);
    }
    case iekANGLE: {
      // Only the points placed so far form segments. With fewer than two the loop does not run and
      // the result stays at 1000000, far from any normal hit.
      const Integer n = CountAnglePoints(r.AnglePoints);
      double best = 1000000;
      for (Integer i = 0; i + 1 < n; ++i) {
        const TPoint &a = r.AnglePoints[i], &b = r.AnglePoints[i + 1];
        best = std::min(best, IEDistPointSegment(X, Y, a.x, a.y, b.x, b.y));
      }
      return best;
    }
    case iekBOX:
      // An unfilled box is hit only near its sides, unless BoxInside asks for the interior too.
      if ((r.BrushStyle != bsClear || BoxInside) && IEPtInBoxUnordered(X, Y, r.X1, r.Y1, r.X2, r.Y2)) return 0;
      return SidesDistance(r, X, Y);
    case iekBITMAP:
    case iekTEXT:
    case iekMEMO:
    case iekEXTENDED:
      if (IEPtInBoxUnordered(X, Y, r.X1, r.Y1, r.X2, r.Y2)) return 0;
      return SidesDistance(r, X, Y);
    default: return -1;
  }
}

// With T = 2, the points (0,0), (1,0), (5,3), (10,0) lose (1,0) to the radial filter, being 1 from
// the start. (5,3) then stays because its squared distance 9 from the line between the ends
// exceeds 4. The first and last points survive both passes.
std::vector<TPoint> SimplifyPoints(const std::vector<TPoint>& Src, double T) {
  if (Src.empty()) return {};
  const double t2 = T * T;
  auto sq = [](double dx, double dy) { return dx * dx + dy * dy; };
  // Radial distance filter.
  std::vector<TPoint> kept{Src[0]};
  size_t last = 0;
  for (size_t i = 1; i < Src.size(); ++i) {
    if (sq(static_cast<double>(Src[i].x) - kept.back().x, static_cast<double>(Src[i].y) - kept.back().y) >= t2) {
      kept.push_back(Src[i]);
      last = i;
    }
  }
  // The last point is kept even when it is close to the previous one; the test avoids adding it
  // twice.
  if (last != Src.size() - 1) kept.push_back(Src.back());
  // Douglas-Peucker over the kept points, with an explicit stack of ranges.
  const size_t n = kept.size();
  std::vector<char> marked(n, 0);
  marked[0] = marked[n - 1] = 1;
  std::vector<std::pair<size_t, size_t>> ranges{{0, n - 1}};
  while (!ranges.empty()) {
    auto [a, b] = ranges.back();
    ranges.pop_back();
    // A range without points between its ends has nothing to split. This also ends the work for a
    // single point, whose range is 0 to 0.
    if (b < a + 2) continue;
    const double ax = kept[a].x, ay = kept[a].y, bx = kept[b].x, by = kept[b].y;
    const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
    double maxD = -1;
    size_t index = a;
    for (size_t i = a + 1; i < b; ++i) {
      const double px = kept[i].x, py = kept[i].y;
      const double dot = (px - ax) * dx + (py - ay) * dy;
      double qx, qy;
      // When both ends coincide, as on a closed curve, dot and len2 are 0 and this branch is
      // taken, so the division by len2 below is never reached with zero.
      if (dot <= 0) {
        qx = ax, qy = ay;
      } else if (dot >= len2) {
        qx = bx, qy = by;
      } else {
        qx = ax + dx * (dot / len2), qy = ay + dy * (dot / len2);
      }
      const double d = sq(px - qx, py - qy);
      if (d > maxD) maxD = d, index = i;
    }
    if (maxD > t2) {
      // The farthest point stays and both halves are examined in turn. Marks rather than a list
      // keep the output in the source order.
      marked[index] = 1;
      ranges.push_back({index, b});
      ranges.push_back({a, index});
    }
  }
  std::vector<TPoint> out;
  for (size_t i = 0; i < n; ++i)
    if (marked[i]) out.push_back(kept[i]);
  return out;
}

// Gives 1 or -1 by the sign of the cross product of P0P1 and P0P2. For points on one line it gives
// -1 when P0 lies between the others, 1 when P2 lies beyond P1, and 0 otherwise. The products need
// 64 bits, as 100000 * 100000 no longer fits in 32.
Integer TurnDirection(TPoint P0, TPoint P1, TPoint P2) {
  const Int64 dx1 = P1.x - P0.x, dy1 = P1.y - P0.y, dx2 = P2.x - P0.x, dy2 = P2.y - P0.y;
  if (dx1 * dy2 > dy1 * dx2) return 1;
  if (dx1 * dy2 < dy1 * dx2) return -1;
  if (dx1 * dx2 < 0 || dy1 * dy2 < 0) return -1;
  return dx1 * dx1 + dy1 * dy1 < dx2 * dx2 + dy2 * dy2 ? 1 : 0;
}

// Uses the law of cosines, then the turn to extend the range from 0..pi to 0..2 pi. (0,0), (50,0),
// (50,50) gives pi / 2; the same points in reverse order turn the other way and give 3 pi / 2.
double AngleAtVertex(TPoint P0, TPoint P1, TPoint P2) {
  auto len = [](TPoint a, TPoint b) {
    const double l = std::hypot(static_cast<double>(a.x) - b.x, static_cast<double>(a.y) - b.y);
    // A zero length would divide by zero in the cosine, so it counts as 1.
    return l == 0 ? 1.0 : l;
  };
  const double a = len(P1, P0), b = len(P1, P2), c = len(P0, P2);
  // Rounding may carry the cosine just past +-1.
  const double cosine = std::clamp((a * a + b * b - c * c) / (2 * a * b), -1.0, 1.0);
  double angle = static_cast<double>(IEArcCos(cosine));
  if (TurnDirection(P0, P1, P2) == -1) angle = 2 * std::numbers::pi - angle;
  return angle;
}

// Points are placed in order, so counting stops at the first unplaced X.
Integer CountAnglePoints(const std::array<TPoint, 3>& Points) {
  Integer n = 0;
  while (n < 3 && Points[n].x != IEV_UNPLACED) ++n;
  return n;
}

void AngleBox(const std::array<TPoint, 3>& P, TRect& Rect) {
  const LONG hw = std::abs(P[1].x - std::max(P[0].x, P[2].x));
  const LONG hh = std::abs(P[1].y - std::max(P[0].y, P[2].y));
  Rect = TRect{P[1].x - hw, P[1].y - hh, P[1].x + hw, P[1].y + hh};
}

// Radians from 0 up to 2 pi, counter-clockwise as seen on screen, where y grows downwards: (0,0)
// to (10,-10) gives pi / 4 and (0,0) to (10,10) gives 7 pi / 4. Coinciding points give 0.
double LineDirection(Integer X1, Integer Y1, Integer X2, Integer Y2) {
  const double dx = static_cast<double>(X2) - X1, dy = static_cast<double>(Y2) - Y1;
  if (dx == 0 && dy == 0) return 0;
  if (dx == 0) return dy < 0 ? std::numbers::pi / 2 : 3 * std::numbers::pi / 2;
  if (dy == 0) return dx > 0 ? 0 : std::numbers::pi;
  const double a = std::atan(std::fabs(dy) / std::fabs(dx));
  if (dx > 0 && dy < 0) return a;
  if (dx < 0 && dy < 0) return std::numbers::pi - a;
  if (dx < 0) return std::numbers::pi + a;
  return 2 * std::numbers::pi - a;
}

double SelectionLength(const TIEVPolygonSelection& Sel, double FactorX, double FactorY) {
  auto seg = [&](TPoint a, TPoint b) {
    // Each axis has its own factor, so they must be applied before the root is taken.
    const double dx = FactorX * std::abs(static_cast<double>(a.x) - b.x);
    const double dy = FactorY * std::abs(static_cast<double>(a.y) - b.y);
    return std::sqrt(dx * dx + dy * dy);
  };
  const TPoint* p = Sel.Points;
  const Integer n = Sel.Count;
  double len = 0;
  Integer start = 0;
  if (n >= 2) {
    Integer i = 0;
    while (i < n - 1) {
      // A separator closes the sub-polygon back to its first point, and the next one starts behind
      // it. For A B C | D E F this adds CA here, and FD after the loop.
      if (p[i + 1].x == IEV_POLY_SEPARATOR) {
        len += seg(p[start], p[i]);
        start = i + 2;
        i += 2;
      } else {
        len += seg(p[i], p[i + 1]);
        ++i;
      }
    }
    // The last polygon is closed only once drawing is over. After a trailing separator start
    // equals n, and nothing is left to close.
    if (!Sel.Drawing && n > 2 && start < n) len += seg(p[start], p[n - 1]);
  }
  if (Sel.LiveSegment && Sel.Drawing && n >= 1) len += seg(p[n - 1], Sel.Mouse);
  return len;
}

// Sums signed trapezoids per edge: the rectangle (0,0), (10,0), (10,5), (0,5) gives 100, halved to
// 50. The sign is dropped only at the end, so sub-polygons wound in opposite directions subtract
// from each other. With fewer than three points the mask's pixel count is used instead.
double SelectionArea(const TIEVPolygonSelection& Sel, double FactorX, double FactorY) {
  const double c = FactorX * FactorY;
  const TPoint* p = Sel.Points;
  const Integer n = Sel.Count;
  if (n > 2) {
    double sum = 0;
    Integer s = 0, i = 0;
    while (i < n) {
      if (p[i].x == IEV_POLY_SEPARATOR) {  // a doubled separator: nothing to add
        s = ++i;
        continue;
      }
      const bool closes = i == n - 1 || p[i + 1].x == IEV_POLY_SEPARATOR;
      // The last point of a sub-polygon is joined to its first point s instead of to the next
      // entry.
      if (closes) {
        sum += c * (static_cast<double>(p[i].x) - p[s].x) * (static_cast<double>(p[s].y) + p[i].y);
        s = i + 2;
        i += 2;
      } else {
        sum += c * (static_cast<double>(p[i].x) - p[i + 1].x) * (static_cast<double>(p[i + 1].y) + p[i].y);
        ++i;
      }
    }
    return std::fabs(sum / 2);
  }
  return c * static_cast<double>(Sel.MaskPixels);
}
