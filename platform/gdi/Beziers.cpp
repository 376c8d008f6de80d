// Bezier curves: flattened in device units to lines close enough that no pixel differs from the
// curve by more than a quarter pixel, then drawn or added to the path as polylines are.
#include <algorithm>
#include <cmath>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Lines.h"
#include "platform/gdi/MetaRecorder.h"
#include "platform/gdi/Paths.h"

using namespace gdi;

namespace {

// Appends the points after p0 up to p3 of one curve. The segment count bounds the chord error
// by 3/4 of the largest second difference of the control points over the count squared; a cap
// keeps a curve of huge coordinates from a file to a bounded number of points.
void FlattenCubic(POINT p0, POINT p1, POINT p2, POINT p3, std::vector<POINT>& out) {
  auto second = [](POINT a, POINT b, POINT c) {
    return std::hypot(double(a.x) - 2.0 * b.x + c.x, double(a.y) - 2.0 * b.y + c.y);
  };
  const double dd = std::max(second(p0, p1, p2), second(p1, p2, p3));
  const int n = int(std::clamp(std::ceil(std::sqrt(3 * dd)), 1.0, 1024.0));
  for (int i = 1; i < n; ++i) {
    const double t = double(i) / n, u = 1 - t;
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    const POINT q{LONG(std::lround(a * p0.x + b * p1.x + c * p2.x + d * p3.x)),
                  LONG(std::lround(a * p0.y + b * p1.y + c * p2.y + d * p3.y))};
    if (q.x != out.back().x || q.y != out.back().y) out.push_back(q);
  }
  out.push_back(p3);
}

// Device points of the curves from `start` through the 3n control and end points.
std::vector<POINT> Flatten(DC& dc, POINT start, const POINT* points, DWORD count) {
  auto dev = [&](POINT p) { return POINT{dc.DX(p.x), dc.DY(p.y)}; };
  std::vector<POINT> out{dev(start)};
  for (DWORD i = 0; i + 2 < count; i += 3)
    FlattenCubic(out.back(), dev(points[i]), dev(points[i + 1]), dev(points[i + 2]), out);
  return out;
}

std::vector<POINT> ToSurface(const DC& dc, std::vector<POINT> pts) {
  for (auto& p : pts) p = {p.x + dc.origin.x, p.y + dc.origin.y};
  return pts;
}

}  // namespace

BOOL PolyBezier(HDC h, const POINT* points, DWORD count) {
  DC* dc = DCOf(h);
  if (!dc || !points || count < 4 || count % 3 != 1) return FALSE;
  if (dc->recorder) MetaPoly(*dc, EMR_POLYBEZIER, points, int(count));
  std::vector<POINT> dev = Flatten(*dc, points[0], points + 1, count - 1);
  if (dc->pathOpen) PathAddFigure(*dc, std::move(dev), false);
  else StrokePoints(*dc, ToSurface(*dc, std::move(dev)), false);
  return TRUE;
}

BOOL PolyBezierTo(HDC h, const POINT* points, DWORD count) {
  DC* dc = DCOf(h);
  if (!dc || !points || count % 3 != 0) return FALSE;
  if (count == 0) return TRUE;
  if (dc->recorder) MetaPoly(*dc, EMR_POLYBEZIERTO, points, int(count));
  std::vector<POINT> dev = Flatten(*dc, dc->s.current, points, count);
  if (dc->pathOpen) {
    for (size_t i = 1; i < dev.size(); ++i) PathLineTo(*dc, dev[i]);
  } else {
    StrokePoints(*dc, ToSurface(*dc, std::move(dev)), false);
  }
  dc->s.current = points[count - 1];
  return TRUE;
}
