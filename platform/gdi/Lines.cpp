/*
 * Draws connected lines in two ways. One-pixel pens are stepped pixel by pixel; steps that cannot
 * reach the clip box are skipped, though the dash state still advances over them. Wide pens become
 * polygons for bodies, joins and caps, which are scanned into one region and painted once, so
 * overlapping pieces do not paint a pixel twice. LineTo, Polyline and PolylineTo record the call
 * if the DC has a recorder, then either extend the open path or convert to surface coordinates and
 * stroke.
 */
#include "platform/gdi/Lines.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/MetaRecorder.h"
#include "platform/gdi/Paths.h"
#include "platform/gdi/Raster.h"
#include "platform/gdi/Shapes.h"

namespace gdi {

void DashState::Step() {
  if (runs.empty()) return;
  if (--left <= 0) {
    index = (index + 1) % int(runs.size());
    left = runs[size_t(index)];
  }
}

void DashState::Advance(long long n) {
  // Whole cycles leave the state unchanged, so only the remainder is stepped: with runs {18, 6}
  // and n = 1000, 1000 % 24 leaves 16 steps.
  if (runs.empty() || n <= 0) return;
  long long cycle = 0;
  for (int r : runs) cycle += r;
  for (n %= cycle; n > 0; --n) Step();
}

void LineSteps(int x0, int y0, int x1, int y1, const RECT& box, long long& from, long long& to) {
  long long dx = (long long)x1 - x0, dy = (long long)y1 - y0;
  bool xMajor = std::llabs(dx) >= std::llabs(dy);
  // Major coordinate m0 + s * i must lie in [lo, hi); the minor one moves by d / n per step.
  long long m0 = xMajor ? x0 : y0, n = xMajor ? std::llabs(dx) : std::llabs(dy);
  long long s = (xMajor ? dx : dy) < 0 ? -1 : 1;
  long long lo = xMajor ? box.left : box.top, hi = xMajor ? box.right : box.bottom;
  from = 0;
  to = n;
  // For x from 0 to 100 and columns [10, 20) this gives steps [10, 20). Running from 100 down to 0
  // it gives [81, 91), which are columns 19 down to 10.
  if (s > 0) {
    from = std::max(from, lo - m0);
    to = std::min(to, hi - m0);
  } else {
    from = std::max(from, m0 - hi + 1);
    to = std::min(to, m0 - lo + 1);
  }
  long long c0 = xMajor ? y0 : x0, d = xMajor ? dy : dx;
  long long clo = xMajor ? box.top : box.left, chi = xMajor ? box.bottom : box.right;
  // Solves c0 + t * d / n for the box's minor edges, widened by a pixel and then a step for
  // rounding. From (0, 0) to (100, 50) with rows [10, 20), t runs from 18 to 42 and the steps
  // become [17, 43).
  if (d != 0 && n > 0) {
    double t1 = double(clo - 1 - c0) * double(n) / double(d), t2 = double(chi + 1 - c0) * double(n) / double(d);
    double a = std::min(t1, t2), b = std::max(t1, t2);
    from = std::max(from, (long long)std::max(-1.0, std::floor(a)) - 1);
    to = std::min(to, (long long)std::min(double(n) + 1, std::ceil(b)) + 1);
  } else if (c0 < clo || c0 >= chi) {
    to = from;
  }
}

DashState PenDashes(const Pen& pen) {
  DashState d;
  switch (pen.Dash()) {
    case PS_DASH: d.runs = {18, 6}; break;
    case PS_DOT: d.runs = {3, 3}; break;
    case PS_DASHDOT: d.runs = {9, 6, 3, 6}; break;
    case PS_DASHDOTDOT: d.runs = {9, 3, 3, 3, 3, 3}; break;
    case PS_ALTERNATE: d.runs = {1, 1}; break;
    case PS_USERSTYLE:
      // A run is at least one pixel, which keeps the cycle that Advance divides by above zero.
      for (DWORD v : pen.user) d.runs.push_back(std::max<int>(1, int(v)));
      // An even count lets the parity of index tell on from off even after it wraps: {4, 2, 1}
      // becomes {4, 2, 1, 4, 2, 1}.
      if (d.runs.size() & 1) {  // an odd list repeats with on and off swapped
        auto copy = d.runs;
        d.runs.insert(d.runs.end(), copy.begin(), copy.end());
      }
      break;
    default: break;
  }
  if (!d.runs.empty()) d.left = d.runs[0];
  return d;
}

int PenWidth(const Pen& pen) { return std::max(1, pen.width); }

namespace {

struct Vec {
  double x, y;
};

// The shoelace sum gives twice the signed area; its sign decides whether the points are emitted
// forwards or reversed. Pieces with practically no area are dropped. Mixed windings would cancel
// where pieces overlap and leave holes.
void AddPolygon(std::vector<FixedPoint>& pts, std::vector<int>& counts, const std::vector<Vec>& poly) {
  // Every piece is wound the same way so that the nonzero rule gives their union.
  double area = 0;
  for (size_t i = 0; i < poly.size(); ++i) {
    const Vec& a = poly[i];
    const Vec& b = poly[(i + 1) % poly.size()];
    area += a.x * b.y - b.x * a.y;
  }
  if (std::fabs(area) < 1e-9) return;
  auto fix = [](const Vec& v) { return FixedPoint{std::llround(v.x * kSub), std::llround(v.y * kSub)}; };
  if (area > 0) {
    for (const Vec& v : poly) pts.push_back(fix(v));
  } else {
    for (auto it = poly.rbegin(); it != poly.rend(); ++it) pts.push_back(fix(*it));
  }
  counts.push_back(int(poly.size()));
}

void AddDisk(std::vector<FixedPoint>& pts, std::vector<int>& counts, Vec c, double r) {
  // Larger disks get more sides, within bounds: radius 1 gives 12, radius 10 gives 48, and from
  // radius 22 on it stays at 96.
  int n = std::clamp(int(std::ceil(r * 4)) + 8, 12, 96);
  std::vector<Vec> poly;
  for (int i = 0; i < n; ++i) {
    double a = 2 * M_PI * (i + 0.5) / n;
    poly.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  AddPolygon(pts, counts, poly);
}

// Pieces of one run of points (no dashes): segments, joins and caps.
void StrokeRun(const Pen& pen, const std::vector<Vec>& p, bool closed, std::vector<FixedPoint>& pts,
               std::vector<int>& counts) {
  const double h = PenWidth(pen) / 2.0;
  const DWORD cap = pen.style & PS_ENDCAP_MASK, join = pen.style & PS_JOIN_MASK;
  size_t n = p.size();
  if (n == 0) return;
  // A single point has no direction, so a square cap is aligned to the axes, and a flat cap draws
  // nothing.
  if (n == 1) {
    if (cap == PS_ENDCAP_ROUND) AddDisk(pts, counts, p[0], h);
    if (cap == PS_ENDCAP_SQUARE) AddPolygon(pts, counts, {{p[0].x - h, p[0].y - h}, {p[0].x + h, p[0].y - h},
                                                          {p[0].x + h, p[0].y + h}, {p[0].x - h, p[0].y + h}});
    return;
  }
  size_t segs = closed ? n : n - 1;
  auto unit = [&](size_t i) {
    Vec a = p[i], b = p[(i + 1) % n];
    double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    // A zero vector marks a segment without length; the body loop skips it.
    return len > 0 ? Vec{dx / len, dy / len} : Vec{0, 0};
  };
  for (size_t i = 0; i < segs; ++i) {
    Vec a = p[i], b = p[(i + 1) % n], u = unit(i);
    if (u.x == 0 && u.y == 0) continue;
    Vec nrm{-u.y * h, u.x * h};
    // Square caps lengthen only the outer ends of the run. With width 4, a segment from x = 0 to
    // 10 covers -2 to 12.
    if (!closed && cap == PS_ENDCAP_SQUARE) {
      if (i == 0) a = {a.x - u.x * h, a.y - u.y * h};
      if (i + 1 == segs) b = {b.x + u.x * h, b.y + u.y * h};
    }
    AddPolygon(pts, counts, {{a.x + nrm.x, a.y + nrm.y}, {b.x + nrm.x, b.y + nrm.y},
                             {b.x - nrm.x, b.y - nrm.y}, {a.x - nrm.x, a.y - nrm.y}});
  }
  // Joins at interior vertices (every vertex of a closed figure).
  for (size_t i = closed ? 0 : 1; i < (closed ? n : n - 1); ++i) {
    Vec v = p[i];
    Vec u1 = unit((i + n - 1) % n), u2 = unit(i);
    if (join == PS_JOIN_ROUND) {
      AddDisk(pts, counts, v, h);
      continue;
    }
    // Both sides of the vertex are filled, so the turn's direction need not be worked out.
    for (int side : {1, -1}) {
      Vec n1{-u1.y * side, u1.x * side}, n2{-u2.y * side, u2.x * side};
      Vec a{v.x + n1.x * h, v.y + n1.y * h}, b{v.x + n2.x * h, v.y + n2.y * h};
      double dot = n1.x * n2.x + n1.y * n2.y;
      // The square root is the mitre's length in half widths. A right angle has dot = 0 and gives
      // about 1.41; dot = -0.98 gives the limit of 10, and testing dot first also keeps the
      // divisor away from zero. Sharper turns get the bevel triangle. A tip thus reaches at most 5
      // pen widths, inside the margin WideOutline clips with.
      if (join == PS_JOIN_MITER && dot > -0.98 && std::sqrt(2 / (1 + dot)) <= 10) {
        Vec m{v.x + (n1.x + n2.x) / (1 + dot) * h, v.y + (n1.y + n2.y) / (1 + dot) * h};
        AddPolygon(pts, counts, {v, a, m, b});
      } else {
        AddPolygon(pts, counts, {v, a, b});
      }
    }
  }
  if (!closed && cap == PS_ENDCAP_ROUND) {
    AddDisk(pts, counts, p.front(), h);
    AddDisk(pts, counts, p.back(), h);
  }
}

// The part [t0, t1] of the segment from a to b inside the box grown by margin; false if none.
bool ClipSegment(Vec a, Vec b, const RECT& box, double margin, double& t0, double& t1) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double lo[2] = {box.left - margin, box.top - margin}, hi[2] = {box.right + margin, box.bottom + margin};
  const double from[2] = {a.x, a.y}, step[2] = {dx, dy};
  t0 = 0, t1 = 1;
  for (int k = 0; k < 2; ++k) {
    // A segment parallel to this pair of edges has no crossing to divide for: it lies between them
    // or misses the box.
    if (step[k] == 0) {
      if (from[k] < lo[k] || from[k] > hi[k]) return false;
      continue;
    }
    // Entry and exit as fractions of the segment, swapped when it runs backwards. From x = 0 to
    // 100 with the grown box at 35 to 65, they are 0.35 and 0.65.
    double e = (lo[k] - from[k]) / step[k], f = (hi[k] - from[k]) / step[k];
    if (e > f) std::swap(e, f);
    t0 = std::max(t0, e), t1 = std::min(t1, f);
  }
  return t0 <= t1;
}

}  // namespace

Region WideOutline(const Pen& pen, const std::vector<POINT>& in, bool closed, const RECT* limit) {
  std::vector<Vec> p;
  // Repeated points, including a closing copy of the first, are removed because a segment without
  // length would give its joins no direction.
  for (const POINT& q : in)
    if (p.empty() || p.back().x != q.x || p.back().y != q.y) p.push_back({double(q.x), double(q.y)});
  if (closed && p.size() > 1 && p.front().x == p.back().x && p.front().y == p.back().y) p.pop_back();
  std::vector<FixedPoint> pts;
  std::vector<int> counts;
  const int dash = pen.Dash();
  // Two points cannot enclose anything, so a closed pair is stroked as an open line with caps.
  if (dash == PS_SOLID || dash == PS_INSIDEFRAME || p.size() < 2) {
    StrokeRun(pen, p, closed && p.size() > 2, pts, counts);
  } else {
    // Geometric dashes scale with the width; user styles are in logical units.
    std::vector<double> runs;
    double w = PenWidth(pen);
    switch (dash) {
      case PS_DASH: runs = {3 * w, w}; break;
      case PS_DOT: runs = {w, w}; break;
      case PS_DASHDOT: runs = {3 * w, w, w, w}; break;
      case PS_DASHDOTDOT: runs = {3 * w, w, w, w, w, w}; break;
      case PS_USERSTYLE:
        for (DWORD v : pen.user) runs.push_back(std::max(1.0, double(v)));
        if (runs.size() & 1) runs.insert(runs.end(), runs.begin(), runs.end());
        break;
      default: runs = {w, w}; break;
    }
    if (closed) p.push_back(p.front());
    // An even ri means a dash, an odd one a gap; left is what remains of that run, and piece holds
    // the points since it began. Both lambdas update all three, so a dash continues round corners
    // and gets joins there.
    size_t ri = 0;
    double left = runs[0];
    std::vector<Vec> piece{p[0]};
    // Dashes along the part of a segment from a to b.
    auto dashes = [&](Vec a, Vec b) {
      double len = std::hypot(b.x - a.x, b.y - a.y), at = 0;
      // With runs {6, 2} and a segment of 20, dashes 0-6 and 8-14 are stroked here; 16-20 stays in
      // piece with left = 2 for the next segment.
      while (len - at > left) {
        at += left;
        Vec q{a.x + (b.x - a.x) * at / len, a.y + (b.y - a.y) * at / len};
        if ((ri & 1) == 0) {
          piece.push_back(q);
          StrokeRun(pen, piece, false, pts, counts);
        }
        piece.assign(1, q);
        ri = (ri + 1) % runs.size();
        left = runs[ri];
      }
      left -= len - at;
      piece.push_back(b);
    };
    // A part that cannot show: the pattern moves on by its length in whole periods at once (a
    // metafile's line may be billions of dashes long), and a dash under way runs straight to b.
    const double period = std::accumulate(runs.begin(), runs.end(), 0.0);
    auto pass = [&](Vec a, Vec b) {
      double d = std::hypot(b.x - a.x, b.y - a.y);
      if (d < left) {
        left -= d;
        piece.push_back(b);
        return;
      }
      if ((ri & 1) == 0) {
        piece.push_back(b);
        StrokeRun(pen, piece, false, pts, counts);
      }
      piece.assign(1, b);
      // With runs {6, 2}, 3 left of a dash and d = 1000, 997 modulo 8 is 5: the gap takes 2, and
      // the next dash is 3 in with 3 left.
      d = std::fmod(d - left, period);
      ri = (ri + 1) % runs.size();
      while (d >= runs[ri]) d -= runs[ri], ri = (ri + 1) % runs.size();
      left = runs[ri] - d;
    };
    // Outside the limit by more than a mitred join reaches, nothing of the pen shows.
    const double margin = 6 * w + 2;
    for (size_t i = 0; i + 1 < p.size(); ++i) {
      Vec a = p[i], b = p[i + 1];
      double t0 = 0, t1 = 1;
      if (limit && !ClipSegment(a, b, *limit, margin, t0, t1)) {
        pass(a, b);
        continue;
      }
      // The segment is split into a hidden lead-in, a visible middle and a hidden tail, handled in
      // that order because the dash state carries from one to the next.
      Vec in{a.x + (b.x - a.x) * t0, a.y + (b.y - a.y) * t0}, out{a.x + (b.x - a.x) * t1, a.y + (b.y - a.y) * t1};
      if (t0 > 0) pass(a, in);
      dashes(in, out);
      if (t1 < 1) pass(out, b);
    }
    // The last dash usually ends with the line rather than at a run boundary, so it is still
    // waiting to be stroked.
    if ((ri & 1) == 0) StrokeRun(pen, piece, false, pts, counts);
  }
  if (limit) return ScanPolygons(pts, counts, true, limit->top, limit->bottom);
  return ScanPolygons(pts, counts, true);
}

void StrokePoints(DC& dc, const std::vector<POINT>& pts, bool closed) {
  Pen* pen = dc.s.pen;
  if (!pen || pen->Dash() == PS_NULL || pts.empty() || !dc.Target()) return;
  const RECT box = dc.Clip().Box();
  if (pen->Wide()) {
    PaintRegion(dc, WideOutline(*pen, pts, closed, &box), PenInk(dc));
    return;
  }
  Ink on = PenInk(dc);
  Ink off = SolidInk(dc, dc.s.bkColor);
  bool opaque = dc.s.bkMode == OPAQUE;
  // One state serves the whole call, so the pattern runs on across vertices instead of restarting.
  DashState dash = PenDashes(*pen);
  auto plot = [&](int x, int y) {
    if (dash.On()) PlotPixel(dc, x, y, on);
    else if (opaque) PlotPixel(dc, x, y, off);
    // Gap pixels count too, painted or not; otherwise the pattern would lose its phase.
    dash.Step();
  };
  // Only the steps that can reach the clip box are walked; the dashes skip ahead over the rest.
  auto segment = [&](POINT a, POINT b) {
    // The major length is also StepLine's step count. The end pixel is excluded, so a shared
    // vertex is left to the next segment and counted once.
    long long n = std::max(std::llabs((long long)b.x - a.x), std::llabs((long long)b.y - a.y));
    long long from, to;
    LineSteps(a.x, a.y, b.x, b.y, box, from, to);
    if (to <= from) {
      dash.Advance(n);
      return;
    }
    // The skipped and walked steps add up to n: with n = 100 and steps [10, 20), the dashes
    // advance 10, step 10 and advance 80.
    dash.Advance(from);
    StepLine(a.x, a.y, b.x, b.y, plot, from, to);
    dash.Advance(n - to);
  };
  for (size_t i = 0; i + 1 < pts.size(); ++i) segment(pts[i], pts[i + 1]);
  if (closed && pts.size() > 1) segment(pts.back(), pts[0]);
}

}  // namespace gdi

using namespace gdi;

namespace {

// Strokes use SX/SY coordinates, whereas points added to an open path use DX/DY; the two must not
// be mixed.
std::vector<POINT> LinesToSurface(DC& dc, const POINT* p, size_t n) {
  std::vector<POINT> out(n);
  for (size_t i = 0; i < n; ++i) out[i] = {dc.SX(p[i].x), dc.SY(p[i].y)};
  return out;
}

}  // namespace

BOOL LineTo(HDC h, int x, int y) {
  DC* dc = DCOf(h);
  if (!dc) return FALSE;
  if (dc->recorder) MetaPoint(*dc, EMR_LINETO, x, y);
  if (dc->pathOpen) {
    PathLineTo(*dc, {dc->DX(x), dc->DY(y)});
  } else {
    POINT pts[2] = {dc->s.current, {x, y}};
    StrokePoints(*dc, LinesToSurface(*dc, pts, 2), false);
  }
  // The current position stays in logical coordinates and moves whether the line was stroked or
  // added to a path.
  dc->s.current = {x, y};
  return TRUE;
}

// Neither reads nor moves the current position; in an open path the points form a separate open
// figure.
BOOL Polyline(HDC h, const POINT* points, int count) {
  DC* dc = DCOf(h);
  if (!dc || !points || count < 2) return FALSE;
  if (dc->recorder) MetaPoly(*dc, EMR_POLYLINE, points, count);
  if (dc->pathOpen) {
    std::vector<POINT> dev(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) dev[size_t(i)] = {dc->DX(points[i].x), dc->DY(points[i].y)};
    PathAddFigure(*dc, std::move(dev), false);
    return TRUE;
  }
  StrokePoints(*dc, LinesToSurface(*dc, points, size_t(count)), false);
  return TRUE;
}

BOOL PolylineTo(HDC h, const POINT* points, DWORD count) {
  DC* dc = DCOf(h);
  if (!dc || !points) return FALSE;
  // Returning here avoids an empty record and keeps points[count - 1] below within the array.
  if (count == 0) return TRUE;
  if (dc->recorder) MetaPoly(*dc, EMR_POLYLINETO, points, int(count));
  if (dc->pathOpen) {
    for (DWORD i = 0; i < count; ++i) PathLineTo(*dc, {dc->DX(points[i].x), dc->DY(points[i].y)});
  } else {
    // The current position comes first, so count points give count segments.
    std::vector<POINT> all{dc->s.current};
    all.insert(all.end(), points, points + count);
    StrokePoints(*dc, LinesToSurface(*dc, all.data(), all.size()), false);
  }
  dc->s.current = points[count - 1];
  return TRUE;
}

BOOL PolyPolyline(HDC h, const POINT* points, const DWORD* counts, DWORD polylines) {
  if (!points || !counts) return FALSE;
  // Counts are checked before anything is drawn, so a polyline that is too short fails the call
  // without leaving a partial result.
  for (DWORD i = 0; i < polylines; ++i)
    if (counts[i] < 2) return FALSE;
  for (DWORD i = 0; i < polylines; ++i) {
    if (!Polyline(h, points, int(counts[i]))) return FALSE;
    points += counts[i];
  }
  return TRUE;
}

BOOL LineDDA(int x1, int y1, int x2, int y2, LINEDDAPROC proc, LPARAM data) {
  if (!proc) return FALSE;
  // The end point is not reported: (0, 0) to (3, 1) yields (0, 0), (1, 0) and (2, 1), and equal
  // end points yield no call.
  StepLine(x1, y1, x2, y2, [&](int x, int y) { proc(x, y, data); });
  return TRUE;
}
