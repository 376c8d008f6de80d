/*
 * Answers geometric questions in integer coordinates for drawing and hit testing. The distance
 * routines build on each other: the polyline test maps its points to the screen and takes the
 * smallest segment distance, and the segment test picks the distance to an end point or to the
 * infinite line. kFar stands for a distance that is too large or cannot be computed. The angle
 * routine relies on IEArcCos and filters out the quotients that one cannot take.
 */
#include "image/model/viewsupport/IEGeometry.h"

#include <cmath>
#include <cstdlib>

#include "image/model/core/IEUtils.h"

namespace {
constexpr double kFar = 1000000.0;
// Two squares of 45,000 add up to 4,050,000,000, below 2^32, so a sum that wraps turns negative.
// Its root is then NaN, which IEDistPointSegment turns into kFar; a higher limit could let a
// wrapped sum pass as a short distance.
constexpr Integer kNearLimit = 45000;

// A 32-bit square as the routines have always computed it: it wraps beyond 46,340.
Integer Square32(Integer V) { return static_cast<Integer>(static_cast<Cardinal>(V) * static_cast<Cardinal>(V)); }
}  // namespace

void IESnapLineAngle(Integer X1, Integer Y1, Integer& X2, Integer& Y2) {
  const Integer dx = std::abs(X1 - X2), dy = std::abs(Y1 - Y2), d = std::abs(dx - dy);
  // Differences of up to 30 between the two extents fall through to the 45-degree case.
  if (dy > dx + 30) {
    X2 = X1;
    return;
  }
  if (dy < dx - 30) {
    Y2 = Y1;
    return;
  }
  // d is added to the shorter extent or taken from the longer one, depending on the direction.
  // From (0, 0), the point (100, 80) becomes (100, 100), but (-100, -80) becomes (-80, -80).
  const bool wide = dx >= dy;
  if (X2 > X1 && Y2 > Y1) {
    if (wide) Y2 += d;
    else X2 += d;
  } else if (X2 < X1 && Y2 < Y1) {
    if (wide) X2 += d;
    else Y2 += d;
  } else if (X2 < X1) {  // not above
    if (wide) Y2 += d;
    else X2 -= d;
  } else if (Y2 < Y1) {  // not left
    if (wide) Y2 -= d;
    else X2 += d;
  }
}

bool IEBoxesIntersect(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer BX1, Integer BY1, Integer BX2,
                      Integer BY2) {
  return !(std::max(X1, X2) < BX1 || BX2 < std::min(X1, X2) || std::max(Y1, Y2) < BY1 || BY2 < std::min(Y1, Y2));
}

bool IEPtInBox(Integer X, Integer Y, Integer X1, Integer Y1, Integer X2, Integer Y2) {
  return X >= X1 && X <= X2 && Y >= Y1 && Y <= Y2;
}

bool IEPtInBoxUnordered(Integer X, Integer Y, Integer X1, Integer Y1, Integer X2, Integer Y2) {
  // The corners are passed by value, so ordering them does not touch the caller's.
  IEOrderRect(X1, Y1, X2, Y2);
  return IEPtInBox(X, Y, X1, Y1, X2, Y2);
}

void IERectIncludePoint(TRect& Rect, Integer X, Integer Y) {
  Rect.left = std::min<Integer>(Rect.left, X);
  Rect.right = std::max<Integer>(Rect.right, X);
  Rect.top = std::min<Integer>(Rect.top, Y);
  Rect.bottom = std::max<Integer>(Rect.bottom, Y);
}

double IEDistance(Integer X1, Integer Y1, Integer X2, Integer Y2) {
  const Integer sum = static_cast<Integer>(static_cast<Cardinal>(Square32(X2 - X1)) + static_cast<Cardinal>(Square32(Y2 - Y1)));
  return std::sqrt(static_cast<double>(sum));
}

double IEDistPointLine(Integer PX, Integer PY, Integer X1, Integer Y1, Integer X2, Integer Y2) {
  // The line is written as a x + b y + c = 0. The two points must differ, or the division is 0 by
  // 0; IEDistPointSegment tests for that first.
  const double a = double(Y1) - Y2, b = double(X2) - X1;
  return std::fabs(PX * a + PY * b + double(X1) * Y2 - double(X2) * Y1) / std::sqrt(a * a + b * b);
}

double IEDistPointSegment(Integer PX, Integer PY, Integer X1, Integer Y1, Integer X2, Integer Y2) {
  if (X1 == X2 && Y1 == Y2) return IEDistance(PX, PY, X1, Y1);
  const double dx = double(X2) - X1, dy = double(Y2) - Y1;
  // t is where the point projects onto the segment, 0 at the start and 1 at the end. For (0,
  // 0)-(10, 0), point (5, 3) gives 0.5 and distance 3; point (13, 4) gives 1.3 and distance 5 to
  // the end point.
  const double t = ((double(PX) - X1) * dx + (double(PY) - Y1) * dy) / (dx * dx + dy * dy);
  double result;
  if (t > 1) {
    // Int64 keeps the subtraction itself from overflowing.
    if (std::abs(Int64(PX) - X2) > kNearLimit || std::abs(Int64(PY) - Y2) > kNearLimit) return kFar;
    result = IEDistance(PX, PY, X2, Y2);
  } else if (t >= 0) {
    result = IEDistPointLine(PX, PY, X1, Y1, X2, Y2);
  } else {
    if (std::abs(Int64(X1) - PX) > kNearLimit || std::abs(Int64(Y1) - PY) > kNearLimit) return kFar;
    result = IEDistance(PX, PY, X1, Y1);
  }
  // What raised an arithmetic fault before gives the far value.
  return std::isfinite(result) ? result : kFar;
}

double IEDistPointPolyline(Integer PX, Integer PY, const TPoint* Points, Integer Count, Integer OriginX,
                           Integer OriginY, Integer OffsetX, Integer OffsetY, double ZoomX, double ZoomY) {
  // The starting value is also a ceiling: no result exceeds kFar.
  double best = kFar;
  if (Count <= 0 || !Points) return best;
  auto map = [&](const TPoint& p) {
    return TPoint{static_cast<LONG>(std::nearbyint((p.x - OriginX) * ZoomX + OffsetX)),
                  static_cast<LONG>(std::nearbyint((p.y - OriginY) * ZoomY + OffsetY))};
  };
  TPoint previous = map(Points[0]);
  for (Integer i = 1; i < Count; ++i) {
    const TPoint current = map(Points[i]);
    best = std::min(best, IEDistPointSegment(PX, PY, previous.x, previous.y, current.x, current.y));
    previous = current;
  }
  return best;
}

Extended IEArcTan2(Extended Y, Extended X) { return std::atan2(Y, X); }

Extended IEArcCos(Extended X) {
  if (X == 1 || X == -1) return 0;
  return std::atan2(std::sqrt(1 - X * X), X);
}

double IEAngleBetween(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3) {
  const double ax = double(X2) - X1, ay = double(Y2) - Y1, bx = double(X3) - X2, by = double(Y3) - Y2;
  const double la = std::sqrt(ax * ax + ay * ay), lb = std::sqrt(bx * bx + by * by);
  if (la == 0 || lb == 0) return 0;
  const double q = (ax * bx + ay * by) / (la * lb);
  // Rounding can push the quotient of parallel vectors just past 1, where the square root in
  // IEArcCos would be NaN.
  if (std::fabs(q) > 1) return 0;
  return static_cast<double>(IEArcCos(q));
}

TFontStyles IELogFontStyles(const LOGFONTA* Font) {
  TFontStyles styles;
  if (!Font) return styles;
  // 700 is FW_BOLD; heavier weights count as bold too.
  if (Font->lfWeight >= 700) styles.Include(fsBold);
  if (Font->lfItalic) styles.Include(fsItalic);
  if (Font->lfUnderline) styles.Include(fsUnderline);
  if (Font->lfStrikeOut) styles.Include(fsStrikeOut);
  return styles;
}
