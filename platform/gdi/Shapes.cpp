// Closed shapes: rectangles, round rectangles, ellipses, arcs, pies, chords and polygons. A shape
// fills the pixels inside its outline path by the top-left rule and strokes the path with the pen;
// the brush never paints under the pen, so every pixel is written once.
#include "platform/gdi/Shapes.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/MetaRecorder.h"
#include "platform/gdi/Lines.h"
#include "platform/gdi/Paths.h"
#include "platform/gdi/Raster.h"

namespace gdi {

// Works in doubled coordinates u = 2x + 1 - (left + right) and v, so pixel centres are whole
// numbers. A pixel belongs when (u/w)² + (v/h)² is at most 1. For the box (0, 0, 4, 4), row 0 has
// v = -3 and lim = 2.65, so U drops from 2 to 1 and columns 1 and 2 are kept. Row 1 has v = -1 and
// lim = 3.87, so U = 3 keeps columns 0 to 3.
Region EllipseRegion(int left, int top, int right, int bottom, int rowMin, int rowMax) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  const long long w = (long long)right - left, h = (long long)bottom - top;
  if (w <= 0 || h <= 0) return Region();
  // Clamping to the row window before allocating keeps the row table as small as the visible part,
  // however tall the ellipse is.
  const long long y0 = std::max<long long>(top, rowMin), y1 = std::min<long long>(bottom, rowMax);
  if (y1 <= y0) return Region();
  std::vector<std::vector<int>> rows(static_cast<size_t>(y1 - y0));
  for (long long y = y0; y < y1; ++y) {
    // Doubled offsets from the centre keep the shape symmetric: v = 2y + 1 - (top + bottom).
    long long v = 2 * y + 1 - ((long long)top + bottom);
    double t = 1.0 - double(v) * double(v) / double(h * h);
    if (t < 0) continue;
    // The added 1e-9 keeps a limit that should be a whole number from being floored to the one
    // below through rounding.
    double lim = double(w) * std::sqrt(t) + 1e-9;
    long long U = (long long)std::floor(lim);
    long long parity = (1 - ((long long)left + right)) & 1;  // u has the parity of 1 - (left + right)
    // U must have the parity that column centres can take. Then the sums below are even and the
    // halving is exact, for negative columns too.
    if (((U & 1) != parity)) --U;
    // A row can pass between column centres and stay empty. In a 2 by 10 box, row 0 has lim =
    // 0.87, so U goes from 0 to -1.
    if (U < 0) continue;
    long long x1 = (-U + left + right - 1) / 2, x2 = (U + left + right - 1) / 2;
    rows[size_t(y - y0)] = {int(x1), int(x2 + 1)};
  }
  return Region::FromRows(int(y0), rows);
}

namespace {

// A corner's size as the shape can hold it; in 64 bits, since a metafile's box or size may span
// more than an int.
int CornerSize(int size, int low, int high) {
  // A negative size counts by its magnitude and is cut to the side: -30 on a side from 0 to 20
  // gives 20. The callers sort low and high first, because a reversed pair would give a negative
  // size.
  return int(std::min({std::llabs(size), (long long)high - low, (long long)INT_MAX}));
}

}  // namespace

// Joins two crossing rectangles, which leave the corners open, with an ellipse in each corner. The
// swaps must come first, as CornerSize needs ordered sides.
Region RoundRectRegion(int left, int top, int right, int bottom, int width, int height, int rowMin, int rowMax) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  width = CornerSize(width, left, right);
  height = CornerSize(height, top, bottom);
  // A corner size below 2 halves to zero, so the shape is a plain rectangle.
  if (width < 2 || height < 2) return Region::FromRect(left, top, right, bottom);
  // With width 10 on columns 0 to 100, the first rectangle spans columns 5 to 95 at full height,
  // and the corner ellipses cover 0 to 10 and 90 to 100.
  Region r = Region::FromRect(left + width / 2, top, right - width / 2, bottom) |
             Region::FromRect(left, top + height / 2, right, bottom - height / 2);
  // The row window limits the ellipses alone. Outside it the rectangles are still present but the
  // rounded corners are missing, so callers must pass a window that covers the rows they will use.
  r = r | EllipseRegion(left, top, left + width, top + height, rowMin, rowMax) |
      EllipseRegion(right - width, top, right, top + height, rowMin, rowMax) |
      EllipseRegion(left, bottom - height, left + width, bottom, rowMin, rowMax) |
      EllipseRegion(right - width, bottom - height, right, bottom, rowMin, rowMax);
  return r;
}

// A pixel is interior when its left, right, upper and lower neighbours are all in the region.
// Intersecting with four copies shifted by one pixel finds those, and the rest is the outline. A 3
// by 3 square keeps its centre as interior and gives 8 outline pixels. A region cut off at a row
// window also gets an outline along the cut.
Region OutlineOf(const Region& r) {
  Region inner = r;
  for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
    Region s = r;
    s.Offset(dx, dy);
    inner = inner & s;
  }
  return r - inner;
}

// Builds a wedge polygon from the centre and points on a circle. It stands for an unbounded
// sector, so radius must reach well past the shape it is intersected with; the flat pieces between
// the circle points then lie outside that shape.
Region SectorRegion(double cx, double cy, double a0, double sweep, double radius, int rowMin, int rowMax) {
  std::vector<FixedPoint> pts;
  auto add = [&](double x, double y) { pts.push_back({std::llround(x * kSub), std::llround(y * kSub)}); };
  add(cx, cy);
  // One step covers at most 10 degrees. A sweep of 1 radian is 5.73 such steps, so it gets 6.
  int steps = std::max(2, int(std::ceil(sweep / (M_PI / 18))));
  for (int i = 0; i <= steps; ++i) {
    double a = a0 + sweep * i / steps;
    // The sine is subtracted because y grows downwards while angles grow counter-clockwise.
    add(cx + radius * std::cos(a), cy - radius * std::sin(a));
  }
  return ScanPolygons(pts, {int(pts.size())}, false, rowMin, rowMax);
}

// Stands in for a half plane with a rectangle: the line through p and q is lengthened by radius at
// both ends and widened by radius to the chosen side. With p = (0, 0), q = (10, 0), radius 100 and
// left set, the corners are (-100, 0), (110, 0), (110, -100) and (-100, -100).
Region HalfPlaneRegion(double px, double py, double qx, double qy, bool left, double radius, int rowMin,
                       int rowMax) {
  double dx = qx - px, dy = qy - py, len = std::hypot(dx, dy);
  // Two equal points give no direction, and the divisions below would be by zero.
  if (len == 0) return Region();
  dx = dx / len * radius;
  dy = dy / len * radius;
  // The left of the direction (dx, dy) on screen (y down) is (dy, -dx).
  double nx = left ? dy : -dy, ny = left ? -dx : dx;
  std::vector<FixedPoint> pts;
  auto add = [&](double x, double y) { pts.push_back({std::llround(x * kSub), std::llround(y * kSub)}); };
  add(px - dx, py - dy);
  add(qx + dx, qy + dy);
  add(qx + dx + nx, qy + dy + ny);
  add(px - dx + nx, py - dy + ny);
  return ScanPolygons(pts, {4}, false, rowMin, rowMax);
}

// Gives the pixels of a one-pixel polyline as a region, so that callers can keep the brush off
// them. A single point has no segment and yields an empty region.
Region LinePixels(const std::vector<POINT>& pts, bool closed, const RECT* limit) {
  std::vector<std::pair<int, int>> pixels;
  auto segment = [&](POINT a, POINT b) {
    // Without a limit the whole line is walked. With one, LineSteps sets the range of steps first,
    // so a very long line does not collect pixels far outside the clip.
    long long from = 0, to = LLONG_MAX;
    if (limit) LineSteps(a.x, a.y, b.x, b.y, *limit, from, to);
    StepLine(a.x, a.y, b.x, b.y, [&](int x, int y) { pixels.emplace_back(y, x); }, from, to);
  };
  // Written as i + 1 < size because size() - 1 would wrap around for an empty list.
  for (size_t i = 0; i + 1 < pts.size(); ++i) segment(pts[i], pts[i + 1]);
  if (closed && pts.size() > 1) segment(pts.back(), pts[0]);
  if (pixels.empty()) return Region();
  // Pixels are stored as (y, x), so sorting puts the top row first and the bottom row last; both
  // are read to size the row table.
  std::sort(pixels.begin(), pixels.end());
  int top = pixels.front().first;
  std::vector<std::vector<int>> rows(size_t(pixels.back().first - top + 1));
  for (auto [y, x] : pixels) {
    auto& row = rows[size_t(y - top)];
    // Each pixel becomes a span of width one. Duplicates where segments meet do no harm, since
    // FromRows accepts overlapping spans.
    row.push_back(x);
    row.push_back(x + 1);
  }
  return Region::FromRows(top, rows);
}

namespace {

// Covers columns [l, r) and rows [t, b) on the surface. The minus one in the accessors puts the
// curve through the centres of the outermost pixels: l = 0 and r = 5 give centre 2 and radius 2,
// reaching columns 0 and 4.
struct Box {
  int l, t, r, b;
  // The centre and radii of the ellipse through the pixel centres; in double, since a metafile's
  // box may span more than an int.
  double Cx() const { return (double(l) + r - 1) / 2.0; }
  double Cy() const { return (double(t) + b - 1) / 2.0; }
  double Rx() const { return (double(r) - l - 1) / 2.0; }
  double Ry() const { return (double(b) - t - 1) / 2.0; }
};

// The corners are sorted after mapping, so that callers can treat r <= l or b <= t as an empty
// box.
Box SurfaceBox(DC& dc, int l, int t, int r, int b) {
  Box x{dc.SX(l), dc.SY(t), dc.SX(r), dc.SY(b)};
  if (x.l > x.r) std::swap(x.l, x.r);
  if (x.t > x.b) std::swap(x.t, x.b);
  return x;
}

bool InsideFrame(const Pen* pen) { return pen && pen->Dash() == PS_INSIDEFRAME && pen->Wide(); }
// A missing pen counts as a null pen. Callers test this before they dereference the pen.
bool NullPen(const Pen* pen) { return !pen || pen->Dash() == PS_NULL; }

// Paints brush coverage and pen coverage without overlap.
void PaintShape(DC& dc, const Region& fill, const Region& outline) {
  // The overlap is removed before painting because an ink whose rop2 mixes with the destination
  // would otherwise mix twice under the pen.
  PaintRegion(dc, fill - outline, BrushInk(dc, dc.s.brush));
  PaintRegion(dc, outline, PenInk(dc));
}

// Paints one-pixel outline pixels of a curve with the pen's dashes, walking them in angle order
// from the start angle.
void PaintCurveOutline(DC& dc, const Region& outline, double cx, double cy, double start) {
  Pen* pen = dc.s.pen;
  if (NullPen(pen)) return;
  DashState dash = PenDashes(*pen);
  // A pen without dash runs needs no walking order, so the outline is painted as one region.
  if (dash.runs.empty()) {
    PaintRegion(dc, outline, PenInk(dc));
    return;
  }
  struct P {
    double a;
    int x, y;
  };
  std::vector<P> pts;
  for (auto& band : outline.Bands())
    for (int y = band.Top; y < band.Bottom; ++y)
      for (size_t i = 0; i < band.Xs.size(); i += 2)
        for (int x = band.Xs[i]; x < band.Xs[i + 1]; ++x) {
          // The angle runs counter-clockwise from start and is wrapped to be non-negative. With
          // start at π/2, a pixel at angle 0 first gets -π/2 and then 3π/2, which puts it three
          // quarters of the way round.
          double a = std::atan2(-(y - cy), x - cx) - start;
          while (a < 0) a += 2 * M_PI;
          pts.push_back({a, x, y});
        }
  // The bands list pixels row by row. Dashes need them in the order a pen would travel, which the
  // sort by angle supplies.
  std::sort(pts.begin(), pts.end(), [](const P& a, const P& b) { return a.a < b.a; });
  Ink on = PenInk(dc), off = SolidInk(dc, dc.s.bkColor);
  for (auto& p : pts) {
    // Gaps between dashes take the background colour in OPAQUE mode and are left untouched
    // otherwise. The dash state advances for gap pixels too, or the pattern would stall.
    if (dash.On()) PlotPixel(dc, p.x, p.y, on);
    else if (dc.s.bkMode == OPAQUE) PlotPixel(dc, p.x, p.y, off);
    dash.Step();
  }
}

// Points along the ellipse through the pixel centres of the box, from angle a0 over sweep.
std::vector<POINT> EllipsePoints(const Box& b, double a0, double sweep) {
  double cx = b.Cx(), cy = b.Cy();
  double rx = b.Rx(), ry = b.Ry();
  // About a point per pixel of arc, but at most 65536 per turn: a metafile's huge ellipse would
  // otherwise ask for billions of points, and a turn of that many stays within a pixel or so of the
  // curve even at a radius of a billion.
  const double turns = std::fabs(sweep) / (2 * M_PI);
  const double wanted = std::min(std::ceil(std::fabs(sweep) * std::max(rx, ry) / 2), std::ceil(turns * 65536));
  // At least 8 steps keep tiny arcs from collapsing to a line. A full turn with radius 100 asks
  // for 315 steps.
  const int steps = std::max(8, int(wanted));
  std::vector<POINT> pts;
  for (int i = 0; i <= steps; ++i) {
    double a = a0 + sweep * i / steps;
    POINT p{LONG(std::lround(cx + rx * std::cos(a))), LONG(std::lround(cy - ry * std::sin(a)))};
    // Neighbouring steps that round to the same pixel are merged. After a full turn the last point
    // can still equal the first.
    if (pts.empty() || pts.back().x != p.x || pts.back().y != p.y) pts.push_back(p);
  }
  return pts;
}

// The ring a wide pen draws around an inscribed curve shape (mk builds the shape for a box).
template <typename Make>
Region WideRing(const Pen& pen, const Box& b, Make mk) {
  // The pen's width is split around the path pixel so that h1 + 1 + h2 = w. Width 4 gives h1 = 2
  // and h2 = 1, so the left side of the ring covers columns l - 2 to l + 1 and the right side r -
  // 3 to r.
  int w = PenWidth(pen), h1 = w / 2, h2 = (w - 1) / 2;
  Region outer = mk(Box{b.l - h1, b.t - h1, b.r + h2, b.b + h2});
  Region inner = mk(Box{b.l - h1 + w, b.t - h1 + w, b.r + h2 - w, b.b + h2 - w});
  return outer - inner;
}

// For a wide PS_INSIDEFRAME pen the path moves inwards by the same halves that WideRing adds, so
// the ring's outer box is exactly the box passed in. Other pens leave the box unchanged.
Box Shrink(DC& dc, Box b) {
  if (InsideFrame(dc.s.pen)) {
    int w = PenWidth(*dc.s.pen), h1 = w / 2, h2 = (w - 1) / 2;
    b = {b.l + h1, b.t + h1, b.r - h2, b.b - h2};
  }
  return b;
}

// Common painting for ellipses and round rectangles; mk builds the filled shape for a given box.
// Callers pass the box before shrinking, because it is shrunk here.
template <typename Make>
void CurveShape(DC& dc, Box b, Make mk) {
  b = Shrink(dc, b);
  // Shrinking can turn a small box inside out. It must stop here, since the region builders swap
  // reversed corners and would draw a shape anyway.
  if (b.l >= b.r || b.t >= b.b) return;
  Pen* pen = dc.s.pen;
  if (NullPen(pen)) {
    // Without a pen the shape loses its last column and row, which the pen's path would have
    // covered.
    PaintRegion(dc, mk(Box{b.l, b.t, b.r - 1, b.b - 1}), BrushInk(dc, dc.s.brush));
    return;
  }
  Region full = mk(b);
  if (pen->Wide()) {
    PaintShape(dc, full, WideRing(*pen, b, mk));
    return;
  }
  // Taking the thin outline from the filled shape itself makes brush and pen meet without gaps or
  // overlap.
  Region outline = OutlineOf(full);
  PaintRegion(dc, full - outline, BrushInk(dc, dc.s.brush));
  PaintCurveOutline(dc, outline, b.Cx(), b.Cy(), 0);
}

// Angle of a point seen from the centre, with 0 to the right and π/2 straight up on screen, hence
// the negated y.
double AngleOf(double cx, double cy, double x, double y) { return std::atan2(-(y - cy), x - cx); }

enum class ArcKind { Arc, Pie, Chord };

// Draws the arc, pie and chord by cutting a full ellipse with a region called part. The same cut
// is applied to the filled ellipse and to its curved outline, and then the straight edges are
// added.
BOOL ArcShape(HDC h, ArcKind kind, int l, int t, int r, int bt, int xs, int ys, int xe, int ye) {
  DC* dc = DCOf(h);
  if (!dc) return FALSE;
  if (dc->recorder)
    MetaArc(*dc, kind == ArcKind::Arc ? EMR_ARC : kind == ArcKind::Pie ? EMR_PIE : EMR_CHORD, l, t, r, bt, xs, ys, xe, ye);
  Box b = Shrink(*dc, SurfaceBox(*dc, l, t, r, bt));
  // An empty box draws nothing but still counts as success.
  if (b.r <= b.l || b.b <= b.t) return TRUE;
  double cx = b.Cx(), cy = b.Cy();
  // The two given points only set directions from the centre; they need not lie on the ellipse.
  double a0 = AngleOf(cx, cy, dc->SX(xs), dc->SY(ys)), a1 = AngleOf(cx, cy, dc->SX(xe), dc->SY(ye));
  // Everything below runs counter-clockwise, so a clockwise arc is the same curve with its ends
  // exchanged.
  if (dc->s.arcDirection == AD_CLOCKWISE) std::swap(a0, a1);
  // The sweep is brought into the range above 0 and up to a full turn. From a0 = π/2 to a1 = 0 it
  // is first -π/2 and then 3π/2; two equal directions give the whole ellipse.
  double sweep = a1 - a0;
  while (sweep <= 1e-12) sweep += 2 * M_PI;
  // Where the rays meet the path ellipse.
  double rx = b.Rx(), ry = b.Ry();
  auto at = [&](double a) {
    return POINT{LONG(std::lround(cx + rx * std::cos(a))), LONG(std::lround(cy - ry * std::sin(a)))};
  };
  POINT ps = at(a0), pe = at(a0 + sweep);
  // In an open path the figure is stored, not painted. Subtracting origin turns surface points
  // into device units. A pie puts its centre first and is closed, while an arc stays open.
  if (dc->pathOpen) {
    auto pts = EllipsePoints(b, a0, sweep);
    if (kind == ArcKind::Pie) pts.insert(pts.begin(), POINT{LONG(std::lround(cx)), LONG(std::lround(cy))});
    for (auto& p : pts) p = {p.x - dc->origin.x, p.y - dc->origin.y};
    PathAddFigure(*dc, std::move(pts), kind != ArcKind::Arc);
    return TRUE;
  }
  const RECT clip = dc->Clip().Box();
  // One extra row on each side of the clip is deliberate: OutlineOf treats the cut edge of a
  // row-limited shape as outline, and the extra rows keep that false edge outside the clip.
  auto mk = [&clip](const Box& x) { return EllipseRegion(x.l, x.t, x.r, x.b, clip.top - 1, clip.bottom + 1); };
  // Larger than any distance within the box, so the outer edges of the sector or half plane never
  // cross the ellipse.
  double big = 2.0 * (b.r - b.l + b.b - b.t) + 4;
  double mid = a0 + sweep / 2;
  POINT pm = at(mid);
  Region part;  // the part of the plane the figure keeps
  if (kind == ArcKind::Chord) {
    // The arc's middle point tells which side of the chord to keep. For ps = (10, 5), pe = (0, 5)
    // and pm = (5, 0), the product is 50, so the right side is kept, which is the upper half on
    // screen.
    double cross = double(pe.x - ps.x) * (pm.y - ps.y) - double(pe.y - ps.y) * (pm.x - ps.x);
    bool left = cross < 0;  // y points down: a negative cross product is the left side
    // When both ends fall on the same pixel the chord has no direction, so the whole ellipse is
    // kept.
    part = (ps.x == pe.x && ps.y == pe.y) ? Region::FromRect(b.l - 1, b.t - 1, b.r + 1, b.b + 1)
                                          : HalfPlaneRegion(ps.x, ps.y, pe.x, pe.y, left, big, clip.top - 1,
                                                            clip.bottom + 1);
  } else {
    // A full turn is not cut at all, which avoids a seam along the start ray.
    part = sweep >= 2 * M_PI - 1e-9 ? Region::FromRect(b.l - 1, b.t - 1, b.r + 1, b.b + 1)
                                    : SectorRegion(cx, cy, a0, sweep, big, clip.top - 1, clip.bottom + 1);
  }
  Pen* pen = dc->s.pen;
  std::vector<POINT> straight;  // the straight part of the outline
  // A pie is bounded by two lines through the centre, a chord by one line between the ends. An arc
  // has none, and the empty list also skips the line work below.
  if (kind == ArcKind::Pie) straight = {ps, POINT{LONG(std::lround(cx)), LONG(std::lround(cy))}, pe};
  if (kind == ArcKind::Chord) straight = {ps, pe};
  Region fill = kind == ArcKind::Arc ? Region() : mk(b) & part;
  if (NullPen(pen)) {
    if (kind != ArcKind::Arc) PaintRegion(*dc, mk(Box{b.l, b.t, b.r - 1, b.b - 1}) & part, BrushInk(*dc, dc->s.brush));
    return TRUE;
  }
  if (pen->Wide()) {
    // Just the curved ring is cut by part. The straight strokes are added afterwards, so they keep
    // their full width on both sides of the cut.
    Region outline = WideRing(*pen, b, mk) & part;
    if (!straight.empty()) outline = outline | WideOutline(*pen, straight, false, &clip);
    PaintShape(*dc, fill, outline);
    return TRUE;
  }
  // The outline is taken from the whole ellipse and then cut. Cutting first would make the cut
  // edges look like part of the curve.
  Region curve = OutlineOf(mk(b)) & part;
  // These pixels are computed to keep the brush off them; StrokePoints draws the lines themselves
  // further down.
  Region lines = straight.empty() ? Region() : LinePixels(straight, false, &clip) - curve;
  PaintRegion(*dc, fill - curve - lines, BrushInk(*dc, dc->s.brush));
  PaintCurveOutline(*dc, curve, cx, cy, a0);
  StrokePoints(*dc, straight, false);
  return TRUE;
}

// Scans all polygons in one pass, so that the fill mode decides about areas where they overlap or
// nest, such as holes. Points are in surface coordinates.
void PolygonShape(DC& dc, const std::vector<std::vector<POINT>>& polys) {
  std::vector<POINT> all;
  std::vector<int> counts;
  for (auto& p : polys) {
    all.insert(all.end(), p.begin(), p.end());
    counts.push_back(int(p.size()));
  }
  const RECT box = dc.Clip().Box();
  Region inside = ScanPolygons(all.data(), counts.data(), int(counts.size()), dc.s.fillMode == WINDING, box.top,
                               box.bottom);
  Pen* pen = dc.s.pen;
  if (NullPen(pen)) {
    PaintRegion(dc, inside, BrushInk(dc, dc.s.brush));
    return;
  }
  if (pen->Wide()) {
    Region outline;
    // The outlines are joined before painting, so places where the strokes of several polygons
    // cross are painted once.
    for (auto& p : polys) outline = outline | WideOutline(*pen, p, true, &box);
    PaintShape(dc, inside, outline);
    return;
  }
  Region outline;
  // With a thin pen the line pixels are collected first to hold back the brush, and then each
  // polygon is stroked on its own, closed, with its dashes.
  for (auto& p : polys) outline = outline | LinePixels(p, true, &box);
  PaintRegion(dc, inside - outline, BrushInk(dc, dc.s.brush));
  for (auto& p : polys) StrokePoints(dc, p, true);
}

}  // namespace

}  // namespace gdi

using namespace gdi;

BOOL Rectangle(HDC h, int l, int t, int r, int b) {
  DC* dc = DCOf(h);
  if (!dc) return FALSE;
  if (dc->recorder) MetaRect(*dc, EMR_RECTANGLE, l, t, r, b);
  Box x = Shrink(*dc, SurfaceBox(*dc, l, t, r, b));
  if (dc->pathOpen) {
    int ox = dc->origin.x, oy = dc->origin.y;
    // The path runs through the outermost pixels, so the far corners use r - 1 and b - 1. A box
    // (0, 0, 10, 5) gives the corners (0, 0), (9, 0), (9, 4) and (0, 4).
    PathAddFigure(*dc, {{x.l - ox, x.t - oy}, {x.r - 1 - ox, x.t - oy}, {x.r - 1 - ox, x.b - 1 - oy},
                        {x.l - ox, x.b - 1 - oy}}, true);
    return TRUE;
  }
  if (x.r <= x.l || x.b <= x.t) return TRUE;
  Pen* pen = dc->s.pen;
  std::vector<POINT> corners{{x.l, x.t}, {x.r - 1, x.t}, {x.r - 1, x.b - 1}, {x.l, x.b - 1}};
  // The area inside that path leaves out the last column and row by the top-left rule. It is the
  // fill for both the null pen and the wide pen.
  Region inside = Region::FromRect(x.l, x.t, x.r - 1, x.b - 1);
  if (NullPen(pen)) {
    PaintRegion(*dc, inside, BrushInk(*dc, dc->s.brush));
  } else if (pen->Wide()) {
    const RECT clip = dc->Clip().Box();
    PaintShape(*dc, inside, WideOutline(*pen, corners, true, &clip));
  } else {
    // A thin pen covers a border of one pixel, so the brush gets what lies within: columns 1 to 8
    // and rows 1 to 3 for the box (0, 0, 10, 5).
    PaintRegion(*dc, Region::FromRect(x.l + 1, x.t + 1, x.r - 1, x.b - 1), BrushInk(*dc, dc->s.brush));
    StrokePoints(*dc, corners, true);
  }
  return TRUE;
}

BOOL Ellipse(HDC h, int l, int t, int r, int b) {
  DC* dc = DCOf(h);
  if (!dc) return FALSE;
  if (dc->recorder) MetaRect(*dc, EMR_ELLIPSE, l, t, r, b);
  Box x = SurfaceBox(*dc, l, t, r, b);
  if (dc->pathOpen) {
    // The box is shrunk here for the path alone; on the painting route CurveShape does it, and
    // doing both would shrink it twice.
    auto pts = EllipsePoints(Shrink(*dc, x), 0, 2 * M_PI);
    for (auto& p : pts) p = {p.x - dc->origin.x, p.y - dc->origin.y};
    PathAddFigure(*dc, std::move(pts), true);
    return TRUE;
  }
  const RECT clip = dc->Clip().Box();
  CurveShape(*dc, x, [&clip](const Box& q) { return EllipseRegion(q.l, q.t, q.r, q.b, clip.top - 1, clip.bottom + 1); });
  return TRUE;
}

BOOL RoundRect(HDC h, int l, int t, int r, int b, int w, int hh) {
  DC* dc = DCOf(h);
  if (!dc) return FALSE;
  if (dc->recorder) MetaRoundRect(*dc, l, t, r, b, w, hh);
  Box x = SurfaceBox(*dc, l, t, r, b);
  if (dc->pathOpen) {
    // Four quarter ellipses joined by the straight sides, counter-clockwise from the top right;
    // point counts stay bounded however large a metafile makes the shape.
    const int cw = CornerSize(w, x.l, x.r), ch = CornerSize(hh, x.t, x.b);
    std::vector<POINT> pts;
    // Corners too small to round give a plain four-point rectangle, in the same counter-clockwise
    // order as the arcs.
    if (cw < 2 || ch < 2) {
      pts = {{x.r - 1, x.t}, {x.l, x.t}, {x.l, x.b - 1}, {x.r - 1, x.b - 1}};
    } else {
      const Box corners[4] = {{x.r - cw, x.t, x.r, x.t + ch}, {x.l, x.t, x.l + cw, x.t + ch},
                              {x.l, x.b - ch, x.l + cw, x.b}, {x.r - cw, x.b - ch, x.r, x.b}};
      for (int k = 0; k < 4; ++k) {
        // Corner k starts at k quarter turns, which matches the order of the corners array. The
        // straight sides need no points of their own, as they join the end of one arc to the start
        // of the next.
        auto arc = EllipsePoints(corners[k], k * M_PI / 2, M_PI / 2);
        pts.insert(pts.end(), arc.begin(), arc.end());
      }
    }
    for (auto& p : pts) p = {p.x - dc->origin.x, p.y - dc->origin.y};
    PathAddFigure(*dc, std::move(pts), true);
    return TRUE;
  }
  const RECT clip = dc->Clip().Box();
  // The same corner size is used for each box mk is asked for, including both edges of a wide
  // ring; RoundRectRegion cuts it to fit the box.
  CurveShape(*dc, x, [&](const Box& q) {
    return RoundRectRegion(q.l, q.t, q.r, q.b, w, hh, clip.top - 1, clip.bottom + 1);
  });
  return TRUE;
}

BOOL Arc(HDC h, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  return ArcShape(h, ArcKind::Arc, l, t, r, b, xs, ys, xe, ye);
}

BOOL ArcTo(HDC h, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  DC* dc = DCOf(h);
  if (!dc) return FALSE;
  if (dc->pathOpen) {
    // Inside a path the arc continues the open figure: a line to its start, then the arc in the
    // DC's direction; the current position ends at the arc's end.
    if (dc->recorder) MetaArc(*dc, EMR_ARCTO, l, t, r, b, xs, ys, xe, ye);
    Box x = Shrink(*dc, SurfaceBox(*dc, l, t, r, b));
    if (x.r <= x.l || x.b <= x.t) return TRUE;
    double cx = x.Cx(), cy = x.Cy();
    double a0 = AngleOf(cx, cy, dc->SX(xs), dc->SY(ys)), a1 = AngleOf(cx, cy, dc->SX(xe), dc->SY(ye));
    const bool clockwise = dc->s.arcDirection == AD_CLOCKWISE;
    // EllipsePoints goes counter-clockwise from a0. A clockwise arc therefore swaps the ends here
    // and reverses the points below, so the joining line leads to the arc's real start.
    if (clockwise) std::swap(a0, a1);
    double sweep = a1 - a0;
    while (sweep <= 1e-12) sweep += 2 * M_PI;
    auto pts = EllipsePoints(x, a0, sweep);
    if (clockwise) std::reverse(pts.begin(), pts.end());
    for (auto& p : pts) PathLineTo(*dc, POINT{p.x - dc->origin.x, p.y - dc->origin.y});
    // The current position is kept in logical units, so the surface position of the logical origin
    // is taken off again.
    if (!pts.empty()) dc->s.current = {pts.back().x - dc->SX(0), pts.back().y - dc->SY(0)};
    return TRUE;
  }
  Box x = SurfaceBox(*dc, l, t, r, b);
  double cx = x.Cx(), cy = x.Cy();
  double rx = x.Rx(), ry = x.Ry();
  double a0 = AngleOf(cx, cy, dc->SX(xs), dc->SY(ys)), a1 = AngleOf(cx, cy, dc->SX(xe), dc->SY(ye));
  POINT ps{LONG(std::lround(cx + rx * std::cos(a0))), LONG(std::lround(cy - ry * std::sin(a0)))};
  POINT pe{LONG(std::lround(cx + rx * std::cos(a1))), LONG(std::lround(cy - ry * std::sin(a1)))};
  // Logical positions of the arc's ends.
  int lx = ps.x - dc->SX(0), ly = ps.y - dc->SY(0);
  // Outside a path the work is split into a line to the start and an ordinary arc. Arc writes its
  // own metafile record, so none is made here for the arc as a whole.
  LineTo(h, lx, ly);
  Arc(h, l, t, r, b, xs, ys, xe, ye);
  // Drawing the arc does not move the current position, so it is set to the arc's end afterwards.
  dc->s.current = {pe.x - dc->SX(0), pe.y - dc->SY(0)};
  return TRUE;
}

BOOL Pie(HDC h, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  return ArcShape(h, ArcKind::Pie, l, t, r, b, xs, ys, xe, ye);
}

BOOL Chord(HDC h, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  return ArcShape(h, ArcKind::Chord, l, t, r, b, xs, ys, xe, ye);
}

BOOL Polygon(HDC h, const POINT* points, int count) {
  INT counts[1] = {count};
  return PolyPolygon(h, points, counts, 1);
}

BOOL PolyPolygon(HDC h, const POINT* points, const INT* counts, int polygons) {
  DC* dc = DCOf(h);
  if (!dc || !points || !counts || polygons <= 0) return FALSE;
  for (int i = 0; i < polygons; ++i)
    if (counts[i] < 2) return FALSE;
  if (dc->recorder) {
    if (polygons == 1) MetaPoly(*dc, EMR_POLYGON, points, counts[0]);
    else MetaPolyPoly(*dc, EMR_POLYPOLYGON, points, std::vector<int>(counts, counts + polygons));
  }
  std::vector<std::vector<POINT>> polys;
  for (int i = 0; i < polygons; ++i) {
    auto p = std::vector<POINT>(static_cast<size_t>(counts[i]));
    for (int k = 0; k < counts[i]; ++k) p[size_t(k)] = {dc->SX(points[k].x), dc->SY(points[k].y)};
    // The polygons lie one after another in a single array, so the pointer moves on to the next
    // one. The metafile record above needs the original pointer and must stay ahead of this loop.
    points += counts[i];
    polys.push_back(std::move(p));
  }
  if (dc->pathOpen) {
    for (auto& p : polys) {
      for (auto& q : p) q = {q.x - dc->origin.x, q.y - dc->origin.y};
      PathAddFigure(*dc, std::move(p), true);
    }
    return TRUE;
  }
  PolygonShape(*dc, polys);
  return TRUE;
}

namespace {

Region LogicalRectRegion(DC& dc, const RECT* r) {
  return Region::FromRect(dc.SX(r->left), dc.SY(r->top), dc.SX(r->right), dc.SY(r->bottom));
}

// A region handle's pixels in surface coordinates (regions are in logical units of the DC).
Region SurfaceRegion(DC& dc, HRGN rgn) {
  RegionObj* r = RgnOf(rgn);
  if (!r) return Region();
  // Offsets a copy, so the region behind the handle keeps its own coordinates.
  Region out = r->rgn;
  out.Offset(dc.SX(0), dc.SY(0));
  return out;
}

// FillRect and its kin ignore the ROP2 mode and paint with the brush as it is.
Ink CopyBrushInk(DC& dc, const Brush* brush) {
  Ink ink = BrushInk(dc, brush);
  ink.rop2 = R2_COPYPEN;
  return ink;
}

}  // namespace

int FillRect(HDC h, const RECT* rect, HBRUSH brush) {
  DC* dc = DCOf(h);
  Brush* b = BrushOf(brush);
  if (!dc || !rect || !b) return FALSE;
  if (dc->recorder) MetaFillRect(*dc, *rect, b);
  // There is no branch for an open path, so the rectangle is painted on the surface even while a
  // path is being built.
  PaintRegion(*dc, LogicalRectRegion(*dc, rect), CopyBrushInk(*dc, b));
  return TRUE;
}

int FrameRect(HDC h, const RECT* rect, HBRUSH brush) {
  DC* dc = DCOf(h);
  Brush* b = BrushOf(brush);
  if (!dc || !rect || !b) return FALSE;
  if (dc->recorder) MetaFrameRect(*dc, *rect, b);
  Region r = LogicalRectRegion(*dc, rect);
  if (r.Empty()) return TRUE;
  RECT box = r.Box();
  // The frame is one pixel wide: a 10 by 5 rectangle has an 8 by 3 inside, and the difference is
  // painted.
  Region inner = Region::FromRect(box.left + 1, box.top + 1, box.right - 1, box.bottom - 1);
  PaintRegion(*dc, r - inner, CopyBrushInk(*dc, b));
  return TRUE;
}

BOOL InvertRect(HDC h, const RECT* rect) {
  DC* dc = DCOf(h);
  if (!dc || !rect) return FALSE;
  Ink ink;
  // R2_NOT inverts the destination whatever the source colour is, so the ink needs no brush.
  ink.rop2 = R2_NOT;
  PaintRegion(*dc, LogicalRectRegion(*dc, rect), ink);
  return TRUE;
}

BOOL FillRgn(HDC h, HRGN rgn, HBRUSH brush) {
  DC* dc = DCOf(h);
  Brush* b = BrushOf(brush);
  // The handle is checked here because SurfaceRegion turns a bad one into an empty region, which
  // would pass for success.
  if (!dc || !b || !RgnOf(rgn)) return FALSE;
  PaintRegion(*dc, SurfaceRegion(*dc, rgn), CopyBrushInk(*dc, b));
  return TRUE;
}

BOOL PaintRgn(HDC h, HRGN rgn) {
  DC* dc = DCOf(h);
  if (!dc || !RgnOf(rgn)) return FALSE;
  // Uses the DC's own brush and, unlike FillRgn, leaves the ink's ROP2 mode as BrushInk set it.
  PaintRegion(*dc, SurfaceRegion(*dc, rgn), BrushInk(*dc, dc->s.brush));
  return TRUE;
}

BOOL InvertRgn(HDC h, HRGN rgn) {
  DC* dc = DCOf(h);
  if (!dc || !RgnOf(rgn)) return FALSE;
  Ink ink;
  ink.rop2 = R2_NOT;
  PaintRegion(*dc, SurfaceRegion(*dc, rgn), ink);
  return TRUE;
}

BOOL FrameRgn(HDC h, HRGN rgn, HBRUSH brush, int width, int height) {
  DC* dc = DCOf(h);
  Brush* b = BrushOf(brush);
  if (!dc || !b || !RgnOf(rgn) || width < 0 || height < 0) return FALSE;
  Region r = SurfaceRegion(*dc, rgn);
  // The frame is what an erosion by `width` columns and `height` rows takes away.
  Region eroded = r;
  // Every distance up to the width is tested, since a shift by the full width alone could jump
  // across a narrow gap. A row of columns 0 to 9 with width 2 erodes to columns 2 to 7, so 0, 1, 8
  // and 9 form the frame. With width and height both 0 the loop does not run and nothing is
  // painted.
  for (int d = 1; d <= std::max(width, height); ++d)
    for (int sgn : {-1, 1}) {
      if (d <= width) {
        // Each shift starts from the original region, not from the eroded one, so the distances do
        // not add up.
        Region s = r;
        s.Offset(sgn * d, 0);
        eroded = eroded & s;
      }
      if (d <= height) {
        Region s = r;
        s.Offset(0, sgn * d);
        eroded = eroded & s;
      }
    }
  PaintRegion(*dc, r - eroded, CopyBrushInk(*dc, b));
  return TRUE;
}
