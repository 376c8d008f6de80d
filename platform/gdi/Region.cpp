/*
 * Stores a pixel area as bands sorted from top to bottom, each holding sorted pairs of x
 * boundaries, and builds, combines and queries such areas. Every range includes its start and
 * excludes its end. Results are assembled through AppendBand, which joins equal neighbouring
 * bands, and the queries rely on the sorted order. Polygons are sampled row by row into raw spans,
 * which FromRows normalizes and turns into bands. Two shared counters record how much combining is
 * done.
 */
#include "platform/gdi/Region.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>

#include "platform/gdi/RegionWork.h"

namespace gdi {

namespace {

// Plain statistics that order no other data, so relaxed access is enough.
std::atomic<std::uint64_t> RegionCombines{0}, RegionBandsRead{0};

// Sorts span pairs and merges overlapping or touching ones; drops empty spans.
void NormalizeSpans(std::vector<int>& xs) {
  std::vector<std::pair<int, int>> spans;
  spans.reserve(xs.size() / 2);
  for (size_t i = 0; i + 1 < xs.size(); i += 2)
    if (xs[i] < xs[i + 1]) spans.emplace_back(xs[i], xs[i + 1]);
  std::sort(spans.begin(), spans.end());
  xs.clear();
  for (auto& s : spans) {
    // The <= also joins spans that only touch: (1,3), (3,6), (5,9) become {1, 9}. Equal rows thus
    // get identical lists, which AppendBand needs to merge them.
    if (!xs.empty() && s.first <= xs.back()) {
      xs.back() = std::max(xs.back(), s.second);
    } else {
      xs.push_back(s.first);
      xs.push_back(s.second);
    }
  }
}

bool Apply(int mode, bool a, bool b) {
  switch (mode) {
    case RGN_AND: return a && b;
    case RGN_OR: return a || b;
    case RGN_XOR: return a != b;
    case RGN_DIFF: return a && !b;
    default: return a;
  }
}

// Combines two normalized span lists by sweeping their boundaries.
std::vector<int> CombineSpans(const std::vector<int>* a, const std::vector<int>* b, int mode) {
  // A null list stands for a region with no band at this height and acts as an empty one.
  static const std::vector<int> none;
  const std::vector<int>& A = a ? *a : none;
  const std::vector<int>& B = b ? *b : none;
  std::vector<int> out;
  size_t i = 0, j = 0;
  bool inA = false, inB = false, inOut = false;
  while (i < A.size() || j < B.size()) {
    int x = INT_MAX;
    if (i < A.size()) x = A[i];
    if (j < B.size()) x = std::min(x, B[j]);
    // Both lists take all their boundaries at x before the result is judged. OR of {0, 4} and {4,
    // 8} therefore sees no gap at 4 and gives {0, 8}.
    while (i < A.size() && A[i] == x) { inA = !inA; ++i; }
    while (j < B.size() && B[j] == x) { inB = !inB; ++j; }
    bool now = Apply(mode, inA, inB);
    if (now != inOut) {
      if (!now && !out.empty() && out.back() == x) out.pop_back();  // zero-width span
      else out.push_back(x);
      inOut = now;
    }
  }
  return out;
}

}  // namespace

// Reversed edges are swapped, and a rectangle without width or height gives an empty region.
Region Region::FromRect(int left, int top, int right, int bottom) {
  Region r;
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  if (left < right && top < bottom) r.FBands.push_back(Band{top, bottom, {left, right}});
  return r;
}

// Bands must arrive from top to bottom without overlap. One that touches the last band and has the
// same spans only extends it; empty ones are dropped, so every stored band has at least one span.
void Region::AppendBand(int top, int bottom, std::vector<int>&& xs) {
  if (xs.empty() || top >= bottom) return;
  if (!FBands.empty() && FBands.back().Bottom == top && FBands.back().Xs == xs) {
    FBands.back().Bottom = bottom;
    return;
  }
  FBands.push_back(Band{top, bottom, std::move(xs)});
}

// rows[i] holds the unsorted spans of row top + i. The lists are normalized in place and may be
// moved out, so the caller should not read them again.
Region Region::FromRows(int top, std::vector<std::vector<int>>& rows) {
  Region r;
  for (size_t i = 0; i < rows.size(); ++i) {
    NormalizeSpans(rows[i]);
    int y = top + int(i);
    r.AppendBand(y, y + 1, std::move(rows[i]));
  }
  return r;
}

Region Region::Combine(const Region& a, const Region& b, int mode) {
  if (mode == RGN_COPY) return a;
  RegionCombines.fetch_add(1, std::memory_order_relaxed);
  RegionBandsRead.fetch_add(a.FBands.size() + b.FBands.size(), std::memory_order_relaxed);
  Region r;
  std::vector<int> ys;
  ys.reserve((a.FBands.size() + b.FBands.size()) * 2);
  for (auto& band : a.FBands) { ys.push_back(band.Top); ys.push_back(band.Bottom); }
  for (auto& band : b.FBands) { ys.push_back(band.Top); ys.push_back(band.Bottom); }
  // Cutting at every band edge leaves slices in which neither region changes. Bands 0 to 10 and 5
  // to 15 give slices 0-5, 5-10 and 10-15, each needing one span combination.
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  // Slices go downward, so both indices only move forward and no band list is searched again.
  size_t ia = 0, ib = 0;
  for (size_t k = 0; k + 1 < ys.size(); ++k) {
    int y0 = ys[k], y1 = ys[k + 1];
    while (ia < a.FBands.size() && a.FBands[ia].Bottom <= y0) ++ia;
    while (ib < b.FBands.size() && b.FBands[ib].Bottom <= y0) ++ib;
    // Checking the top is enough: every bottom edge is also in ys, so a band covering y0 reaches
    // at least y1.
    const std::vector<int>* sa = (ia < a.FBands.size() && a.FBands[ia].Top <= y0) ? &a.FBands[ia].Xs : nullptr;
    const std::vector<int>* sb = (ib < b.FBands.size() && b.FBands[ib].Top <= y0) ? &b.FBands[ib].Xs : nullptr;
    if (!sa && !sb) continue;
    r.AppendBand(y0, y1, CombineSpans(sa, sb, mode));
  }
  return r;
}

// Moving every edge by the same amount keeps the order and the merged form, so nothing is rebuilt;
// the sums must fit in int.
void Region::Offset(int dx, int dy) {
  for (auto& band : FBands) {
    band.Top += dy;
    band.Bottom += dy;
    for (int& x : band.Xs) x += dx;
  }
}

bool Region::Contains(int x, int y) const {
  // Finds the first band ending below y by binary search; y may still fall in the gap above it,
  // which the next test catches.
  auto it = std::upper_bound(FBands.begin(), FBands.end(), y,
                             [](int v, const Band& band) { return v < band.Bottom; });
  if (it == FBands.end() || it->Top > y) return false;
  // Index of the first boundary greater than x: odd means inside a span.
  auto pos = std::upper_bound(it->Xs.begin(), it->Xs.end(), x) - it->Xs.begin();
  // With Xs = {2, 5}, x = 2 gives position 1, inside, and x = 5 gives position 2, outside, so the
  // right boundary is excluded.
  return (pos & 1) != 0;
}

bool Region::IntersectsRect(int left, int top, int right, int bottom) const {
  for (auto& band : FBands) {
    if (band.Bottom <= top || band.Top >= bottom) continue;
    for (size_t i = 0; i < band.Xs.size(); i += 2)
      if (band.Xs[i] < right && band.Xs[i + 1] > left) return true;
  }
  return false;
}

// An empty region gives an all-zero rectangle. Top and bottom come from the sorted order, but left
// and right need a pass over all bands.
RECT Region::Box() const {
  RECT r{};
  if (FBands.empty()) return r;
  r.top = FBands.front().Top;
  r.bottom = FBands.back().Bottom;
  r.left = INT_MAX;
  r.right = INT_MIN;
  for (auto& band : FBands) {
    r.left = std::min(r.left, band.Xs.front());
    r.right = std::max(r.right, band.Xs.back());
  }
  return r;
}

int Region::Complexity() const {
  if (FBands.empty()) return NULLREGION;
  return IsRect() ? SIMPLEREGION : COMPLEXREGION;
}

namespace {

// A polygon side turned to run downward; dir remembers its original direction for the winding
// rule.
struct Edge {
  long long x0, y0, x1, y1;  // y0 < y1
  int dir;                   // +1 downward in the input order, -1 upward
};

// Integer division rounds toward zero, which is wrong for negative coordinates: -1 / 16 is 0,
// while FloorDiv(-1, 16) is -1.
long long FloorDiv(long long n, long long d) {  // d > 0
  long long q = n / d;
  if (n % d != 0 && n < 0) --q;
  return q;
}
long long CeilDiv(long long n, long long d) { return -FloorDiv(-n, d); }

}  // namespace

// Takes points in units of 1/kSub pixel and tests each row at y * kSub. rowMin is included and
// rowMax excluded, and only rows between them are scanned.
Region ScanPolygons(const std::vector<FixedPoint>& points, const std::vector<int>& counts, bool winding,
                    int rowMin, int rowMax) {
  std::vector<Edge> edges;
  long long ymin = LLONG_MAX, ymax = LLONG_MIN;
  size_t base = 0;
  for (int n : counts) {
    // A negative count, or one running past the points, ends the reading; polygons before it are
    // still scanned.
    if (n < 0 || base + size_t(n) > points.size()) break;
    for (int i = 0; i < n; ++i) {
      FixedPoint p = points[base + i], q = points[base + (i + 1) % n];
      // A level side cannot cross a sample line, and skipping it keeps the later divisor dy above
      // zero.
      if (p.y == q.y) continue;
      Edge e = p.y < q.y ? Edge{p.x, p.y, q.x, q.y, 1} : Edge{q.x, q.y, p.x, p.y, -1};
      ymin = std::min(ymin, e.y0);
      ymax = std::max(ymax, e.y1);
      edges.push_back(e);
    }
    base += size_t(n);
  }
  if (edges.empty()) return Region();
  // Rows whose sample line y * kSub lies in [ymin, ymax).
  long long first = std::max<long long>(CeilDiv(ymin, kSub), rowMin);
  // The - 1 leaves out a row lying exactly on the lowest point. Clamping to the row limits comes
  // before the casts to int, so they cannot overflow.
  long long last = std::min<long long>(FloorDiv(ymax - 1, kSub), (long long)rowMax - 1);
  if (last < first) return Region();
  int rowFirst = int(first), rowLast = int(last);
  if (rowLast < rowFirst) return Region();
  // Sorted by upper end, each edge joins the active list once, as the rows reach it.
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
  std::vector<std::vector<int>> rows(size_t(rowLast - rowFirst + 1));
  std::vector<std::pair<long long, int>> cross;
  std::vector<const Edge*> active;
  size_t next = 0;
  for (int row = rowFirst; row <= rowLast; ++row) {
    long long Y = (long long)row * kSub;
    while (next < edges.size() && edges[next].y0 <= Y) active.push_back(&edges[next++]);
    cross.clear();
    size_t keep = 0;
    for (const Edge* e : active) {
      // An edge counts from y0 up to but not including y1, so a vertex shared by two sides of a
      // downward run is crossed once, not twice. Finished edges are dropped by compacting the list
      // in place.
      if (e->y1 <= Y) continue;
      active[keep++] = e;
      // Exact even for coordinates near the 32-bit limits.
      __int128 dy = e->y1 - e->y0;
      __int128 num = (__int128)e->x0 * dy + (__int128)(Y - e->y0) * (e->x1 - e->x0);
      __int128 den = dy * kSub, q = num / den;
      // Rounds the crossing up to a whole pixel. Edges at 2.5 and 6.5 give the span {3, 7}, which
      // is pixels 3 to 6.
      if (num % den != 0 && num > 0) ++q;
      long long x = q > INT_MAX ? INT_MAX : q < INT_MIN ? INT_MIN : (long long)q;
      cross.emplace_back(x, e->dir);
    }
    active.resize(keep);
    std::sort(cross.begin(), cross.end());
    auto& spans = rows[size_t(row - rowFirst)];
    if (!winding) {
      for (size_t i = 0; i + 1 < cross.size(); i += 2) {
        spans.push_back(int(cross[i].first));
        spans.push_back(int(cross[i + 1].first));
      }
    } else {
      // w is the sum of directions so far, and a gap is inside while it is not zero. Crossings 0,
      // 2, 6, 8 with directions +1, +1, -1, -1 yield three touching spans that normalizing joins
      // into {0, 8}; the alternate rule would leave 2 to 6 open.
      int w = 0;
      for (size_t i = 0; i + 1 < cross.size(); ++i) {
        w += cross[i].second;
        if (w != 0) {
          spans.push_back(int(cross[i].first));
          spans.push_back(int(cross[i + 1].first));
        }
      }
    }
  }
  return Region::FromRows(rowFirst, rows);
}

// Scales whole-pixel points by kSub and passes them on; points must hold as many entries as the
// positive counts add up to.
Region ScanPolygons(const POINT* points, const int* counts, int polygons, bool winding, int rowMin, int rowMax) {
  std::vector<FixedPoint> pts;
  std::vector<int> cnt;
  size_t total = 0;
  for (int i = 0; i < polygons; ++i) {
    cnt.push_back(counts[i]);
    total += size_t(std::max(0, counts[i]));
  }
  pts.reserve(total);
  for (size_t i = 0; i < total; ++i) pts.push_back({(long long)points[i].x * kSub, (long long)points[i].y * kSub});
  return ScanPolygons(pts, cnt, winding, rowMin, rowMax);
}

}  // namespace gdi

// The counters are read one after the other, so a combination running on another thread may show
// in only one of them.
TGdiRegionWork GdiRegionWork() {
  return TGdiRegionWork{gdi::RegionCombines.load(std::memory_order_relaxed),
                        gdi::RegionBandsRead.load(std::memory_order_relaxed)};
}
