/*
 * Decides whether a point lies inside a polygon, triangle or ellipse, and turns a rectangle's
 * corners about its centre. The triangle test builds three points and hands them to the polygon
 * test, while the ellipse test uses its own equation.
 */
#include "chart/base/PlotHitTests.h"

#include <cmath>
#include <cstdint>

namespace {

// The crossing product is a 32-bit integer product: wrap it as such, without signed overflow.
int32_t Mul32(int32_t A, int32_t B) { return int32_t(uint32_t(A) * uint32_t(B)); }
int32_t Sub32(int32_t A, int32_t B) { return int32_t(uint32_t(A) - uint32_t(B)); }

}  // namespace

bool PolygonContains(TPoint P, const TPoint* Points, int High) {
  if (High < 0) return false;
  // Each edge crossed to the right of P flips the answer, so an odd number of crossings means
  // inside.
  bool Inside = false;
  int J = High;
  for (int I = 0; I <= High; ++I) {
    const TPoint& A = Points[I];
    const TPoint& B = Points[J];
    // The half-open ranges count a vertex shared by two edges once and skip horizontal edges,
    // which also keeps the divisor below from being zero.
    if ((A.y <= P.y && P.y < B.y) || (B.y <= P.y && P.y < A.y)) {
      const int32_t Product = Mul32(Sub32(B.x, A.x), Sub32(P.y, A.y));
      const double Cross = double(A.x) + double(Product) / double(Sub32(B.y, A.y));
      if (double(P.x) < Cross) Inside = !Inside;
    }
    J = I;
  }
  return Inside;
}

bool TriangleContains(TPoint P, int X0, int X1, int Y0, int Y1) {
  const TPoint Points[3] = {{X0, Y0}, {(X0 + X1) / 2, Y1}, {X1, Y0}};
  return PolygonContains(P, Points, 2);
}

bool EllipseContains(TPoint P, int Left, int Top, int Right, int Bottom) {
  // 64-bit sums keep large coordinates from overflowing before the halving.
  const int64_t CX = (int64_t(Left) + Right) / 2, CY = (int64_t(Top) + Bottom) / 2;
  const double A = double(CX - Left) * double(CX - Left);
  const double B = double(CY - Top) * double(CY - Top);
  // A zero half-width or half-height would divide by zero below.
  if (A == 0 || B == 0) return false;
  const double DX = double(P.x - CX), DY = double(P.y - CY);
  return DX * DX / A + DY * DY / B <= 1;
}

std::array<TPoint, 4> RotatedCorners(const TRect& R, int Angle) {
  const int CX = (R.left + R.right) / 2, CY = (R.top + R.bottom) / 2;
  const double A = Angle * M_PI / 180.0;
  const double S = std::sin(A), C = std::cos(A);
  const TPoint Corners[4] = {{R.left, R.top}, {R.right, R.top}, {R.right, R.bottom}, {R.left, R.bottom}};
  std::array<TPoint, 4> Result;
  for (int i = 0; i < 4; ++i) {
    // With y pointing down, 90 degrees about (5, 5) takes corner (0, 0) to (0, 10).
    const double DX = Corners[i].x - CX, DY = Corners[i].y - CY;
    // nearbyint rounds halves to the even neighbour under the default rounding mode.
    Result[size_t(i)] = {LONG(std::nearbyint(DX * C + DY * S)) + CX, LONG(std::nearbyint(-DX * S + DY * C)) + CY};
  }
  return Result;
}
