#include "app/measure/Trace.h"

#include <algorithm>
#include <cmath>

#include "platform/rtl/Numbers.h"

DEFINE_METACLASS(TTrace)

TTrace::TTrace(Integer X, Integer Y, const TTraceLimits& Limits) : Count(1), FLimits(Limits) {
  Points.push_back({X, Y});
}

void TTrace::AddPoint(Integer X, Integer Y) {
  Points.push_back({X, Y});
  if (!Rejected) {
    if (X == 1 || X == FLimits.GridWidth - 2 || Y == 1 || Y == FLimits.GridHeight - 2) {
      Rejected = true;
    } else {
      const Int64 upper = Int64(FLimits.UpperLimit) * FLimits.UpperLimit;
      for (std::size_t i = Points.size() - 1; i-- > 0;) {
        const Int64 dx = std::abs(Int64(X) - Points[i].X) + 1, dy = std::abs(Int64(Y) - Points[i].Y) + 1;
        const Int64 d = dx * dx + dy * dy;
        if (d > upper) Rejected = true;
        if (d > LengthSQR) LengthSQR = d;
      }
    }
  }
  ++Count;
}

namespace {

Int64 Extent(const TTracePoint& A, const TTracePoint& B) {
  const Int64 dx = std::abs(Int64(A.X) - B.X) + 1, dy = std::abs(Int64(A.Y) - B.Y) + 1;
  return dx * dx + dy * dy;
}

Int64 Cross(const TTracePoint& O, const TTracePoint& A, const TTracePoint& B) {
  return (Int64(A.X) - O.X) * (Int64(B.Y) - O.Y) - (Int64(A.Y) - O.Y) * (Int64(B.X) - O.X);
}

// The corners of the points' convex hull (monotone chain).
TPoints Hull(TPoints Pts) {
  std::sort(Pts.begin(), Pts.end(), [](const TTracePoint& a, const TTracePoint& b) {
    return a.X != b.X ? a.X < b.X : a.Y < b.Y;
  });
  Pts.erase(std::unique(Pts.begin(), Pts.end()), Pts.end());
  if (Pts.size() < 3) return Pts;
  TPoints hull(2 * Pts.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < Pts.size(); ++i) {
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], Pts[i]) <= 0) --k;
    hull[k++] = Pts[i];
  }
  for (std::size_t i = Pts.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && Cross(hull[k - 2], hull[k - 1], Pts[i]) <= 0) --k;
    hull[k++] = Pts[i];
  }
  hull.resize(k - 1);
  return hull;
}

}  // namespace

void TTrace::AddPath(const TPoints& Path) {
  if (Rejected) {
    Points.insert(Points.end(), Path.begin(), Path.end());
    Count += Cardinal(Path.size());
    return;
  }
  // AddPoint stops measuring at the first point on the border band. Up to there the extent of a
  // new point against every earlier one peaks at a hull corner, since the extent grows convexly with
  // the distance; so the largest extent of all pairs is the largest between corners.
  auto band = std::find_if(Path.begin(), Path.end(), [this](const TTracePoint& p) {
    return p.X == 1 || p.X == FLimits.GridWidth - 2 || p.Y == 1 || p.Y == FLimits.GridHeight - 2;
  });
  TPoints measured = Points;
  measured.insert(measured.end(), Path.begin(), band);
  // Any pair, even of one cell met twice, spans at least 1 + 1.
  Int64 largest = measured.size() >= 2 ? 2 : 0;
  const TPoints corners = Hull(std::move(measured));
  for (std::size_t i = 0; i < corners.size(); ++i)
    for (std::size_t j = i + 1; j < corners.size(); ++j) largest = std::max(largest, Extent(corners[i], corners[j]));
  if (largest > Int64(FLimits.UpperLimit) * FLimits.UpperLimit) {
    // Rejected part way, with the extents up to that point: point by point.
    for (const TTracePoint& p : Path) AddPoint(p.X, p.Y);
    return;
  }
  LengthSQR = std::max(LengthSQR, largest);
  Rejected = band != Path.end();
  Points.insert(Points.end(), Path.begin(), Path.end());
  Count += Cardinal(Path.size());
}

bool TTrace::IsValid() const {
  if (Rejected) return false;
  const Int64 r = Round(std::sqrt(static_cast<double>(LengthSQR)));
  return FLimits.LowerLimit <= r && r <= FLimits.UpperLimit;
}
