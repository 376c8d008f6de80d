// Clipping of the chart canvas: one saved clip region for the whole process, restored by RemoveClip.
#include <cmath>

#include "chart/canvas/Canvas3D.h"

// Takes ownership of Region and deletes it after use; a null Region leaves both the clip and the
// saved state as they were. GetClipRgn copies into an existing region, so PlotCanvasInitialization
// must have created SavedClipRegion. Only one level is kept: after clips A and B, the first
// RemoveClip returns to A and the second removes clipping.
void TPlotCanvas::CombineClip(HRGN Region, int Mode) {
  if (Region == nullptr) return;
  HDC dc = Handle();
  HasSavedClip = GetClipRgn(dc, SavedClipRegion) == 1;
  ExtSelectClipRgn(dc, Region, Mode);
  DeleteObject(Region);
}

namespace {
// Clip regions are measured in device units while callers pass logical ones, so the corners are
// converted before a region is made.
TRect DeviceRect(HDC DC, const TRect& R) {
  TPoint p[2] = {{R.left, R.top}, {R.right, R.bottom}};
  LPtoDP(DC, p, 2);
  return TRect{p[0].x, p[0].y, p[1].x, p[1].y};
}
}  // namespace

void TPlotCanvas::ClipRoundRectangle(const TRect& R, int Size) {
  TRect d = DeviceRect(Handle(), R);
  CombineClip(CreateRoundRectRgn(d.left, d.top, d.right, d.bottom, Size, Size), RGN_AND);
}

void TPlotCanvas::ClipEllipse(const TRect& R, bool Inverted) {
  if (Inverted) {
    HRGN rgn = CreateEllipticRgn(R.left, R.top, R.right, R.bottom);
    if (rgn == nullptr) return;
    ExtSelectClipRgn(Handle(), rgn, RGN_XOR);
    DeleteObject(rgn);
    return;
  }
  TRect d = DeviceRect(Handle(), R);
  CombineClip(CreateEllipticRgn(d.left, d.top, d.right, d.bottom), RGN_AND);
}

void TPlotCanvas::ClipPolygon(const TPoint* Points, int NumPoints, bool Inverted) {
  HDC dc = Handle();
  HRGN rgn;
  if (GetMapMode(dc) == MM_TEXT) {
    rgn = CreatePolygonRgn(Points, NumPoints, ALTERNATE);
  } else {
    // Converts a copy, because the caller's points are const and may be drawn with afterwards.
    TPointArray p(Points, Points + NumPoints);
    LPtoDP(dc, p.data(), NumPoints);
    rgn = CreatePolygonRgn(p.data(), NumPoints, ALTERNATE);
  }
  // RGN_DIFF cuts the polygon out of the current clip, so drawing stays possible only outside it.
  CombineClip(rgn, Inverted ? RGN_DIFF : RGN_AND);
}

void TPlotCanvas3D::ClipRectangle(const TRect& R) {
  TRect d = DeviceRect(Handle(), R);
  CombineClip(CreateRectRgn(d.left, d.top, d.right, d.bottom), RGN_AND);
}

void TPlotCanvas3D::RemoveClip() {
  // SelectClipRgn works with a copy, so SavedClipRegion remains available for the next clip; a
  // null region lifts clipping altogether.
  SelectClipRgn(Handle(), HasSavedClip ? SavedClipRegion : nullptr);
  HasSavedClip = false;
}

void TPlotCanvas3D::ClipBox(const TRect& R, int Z0, int Z1) {
  if (!Is3D) {
    ClipRectangle(TRect{R.left + 1, R.top + 1, R.right, R.bottom - 1});
    return;
  }
  // The silhouette of a projected box is the convex hull of its eight corners, whatever the
  // rotation. ConvexHull shrinks p in place to the hull's points.
  TPointArray p = {ProjectPoint(R.left, R.bottom, Z0), ProjectPoint(R.left, R.bottom, Z1),
                   ProjectPoint(R.left, R.top, Z1),    ProjectPoint(R.right, R.top, Z1),
                   ProjectPoint(R.right, R.top, Z0),   ProjectPoint(R.right, R.bottom, Z0),
                   ProjectPoint(R.left, R.top, Z0),    ProjectPoint(R.right, R.bottom, Z1)};
  if (ConvexHull(p)) ClipPolygon(p.data(), int(p.size()));
}

namespace {

// Quicksort by ascending key that moves each point along with its key. The range must not be
// empty, since the middle key is read at once.
void SortByKey(TPointArray& P, std::vector<float>& Key, int L, int R) {
  int i = L, j = R;
  const float x = Key[size_t((L + R) / 2)];
  do {
    while (Key[size_t(i)] < x) ++i;
    while (x < Key[size_t(j)]) --j;
    if (i <= j) {
      std::swap(Key[size_t(i)], Key[size_t(j)]);
      std::swap(P[size_t(i)], P[size_t(j)]);
      ++i, --j;
    }
  } while (i <= j);
  if (L < j) SortByKey(P, Key, L, j);
  if (i < R) SortByKey(P, Key, i, R);
}

}  // namespace

// A Graham scan: it picks an extreme point as pivot, sorts the others by their angle around it,
// then drops those that do not turn the right way. Points is replaced by the hull; fewer than
// three points give false, and exactly three are returned unchanged.
bool ConvexHull(TPointArray& Points) {
  if (Points.size() < 3) return false;
  if (Points.size() == 3) return true;
  int minY = 10000000, maxX = 10000000;
  size_t pivotAt = 0;
  for (size_t t = 0; t < Points.size(); ++t)
    if (Points[t].y < minY || (Points[t].y == minY && Points[t].x > maxX)) {
      minY = Points[t].y;
      maxX = Points[t].x;
      pivotAt = t;
    }
  const TPoint pivot = Points[pivotAt];
  // Filling the gap with the last point is enough, as the sort below sets the order anyway.
  Points[pivotAt] = Points.back();
  Points.pop_back();
  std::vector<float> key(Points.size());
  for (size_t t = 0; t < Points.size(); ++t) {
    float dx = float(pivot.x - Points[t].x), dy = float(pivot.y - Points[t].y);
    float d = std::sqrt(dx * dx + dy * dy);
    // The key is the cosine of the direction to the pivot, which orders by angle without
    // trigonometry. For pivot (10, 0), point (13, 4) gives -3 / 5 = -0.6 and (7, 4) gives 0.6; a
    // point equal to the pivot gets 0 to avoid dividing by zero.
    key[t] = d == 0 ? 0.0f : dx / d;
  }
  SortByKey(Points, key, 0, int(Points.size()) - 1);
  int i = 1;
  while (i < int(Points.size())) {
    if (i > 0) {
      TPoint a = Points[size_t(i - 1)], c = Points[size_t(i)];
      TPoint b = i == int(Points.size()) - 1 ? pivot : Points[size_t(i + 1)];
      // A negative cross product keeps the corner. For a = (10, 10), c = (5, 10), b = (0, 10) it
      // is 0, so c, lying in the middle of an edge, is erased. Int64 keeps the products from
      // overflowing.
      if ((Int64(a.x) - c.x) * (Int64(b.y) - c.y) - (Int64(b.x) - c.x) * (Int64(a.y) - c.y) < 0) {
        ++i;
      } else {
        Points.erase(Points.begin() + i);
        // Stepping back tests the previous point again, since its next neighbour has changed.
        --i;
      }
    } else {
      ++i;
    }
  }
  Points.push_back(pivot);
  return true;
}
