/*
 * Builds GDI regions, either as the union of many small rectangles or as a single polygon. The
 * strip-like builders walk the frame in fixed steps, hand each piece to a local TRegionJoin and
 * return what Take yields, so the pieces of both axes end up in one union. The polygon builders
 * make their shape directly and swap a failed one for an empty region. RotatePoints changes plain
 * points in place, before a caller turns them into a polygon.
 */
#include "image/view/transitions/IERegionBuilders.h"

#include <cmath>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Random.h"

namespace {

HRGN EmptyRegion() { return CreateRectRgn(0, 0, 0, 0); }

HRGN OrEmpty(HRGN Region) { return Region != nullptr ? Region : EmptyRegion(); }

}  // namespace

TRegionJoin::~TRegionJoin() {
  // Holds only parts that Take has not handed out, so a returned region is not deleted a second
  // time.
  for (HRGN r : FParts) DeleteObject(r);
}

void TRegionJoin::Add(HRGN Region) {
  if (Region != nullptr) FParts.push_back(Region);
}

void TRegionJoin::AddRect(Integer Left, Integer Top, Integer Right, Integer Bottom) {
  Add(CreateRectRgn(Left, Top, Right, Bottom));
}

HRGN TRegionJoin::Take() {
  if (FParts.empty()) return EmptyRegion();
  // Pairwise rounds: every part takes part in about log2(n) joins.
  while (FParts.size() > 1) {
    std::size_t out = 0;
    // Neighbours merge in place: out never passes i, so no unread part is overwritten, and an odd
    // last part moves down unjoined. Five parts shrink to 3, then 2, then 1.
    for (std::size_t i = 0; i < FParts.size(); i += 2) {
      if (i + 1 < FParts.size()) {
        CombineRgn(FParts[i], FParts[i], FParts[i + 1], RGN_OR);
        DeleteObject(FParts[i + 1]);
      }
      FParts[out++] = FParts[i];
    }
    FParts.resize(out);
  }
  HRGN result = FParts.front();
  // Dropping the handle without deleting it passes ownership to the caller and leaves the join
  // ready for new parts.
  FParts.clear();
  return result;
}

HRGN BarsRegion(Integer X, Integer Y, Integer W, Integer H, Integer Snap, Integer KindH, Integer KindV) {
  TRegionJoin join;
  // Past W the first set of bars is complete, and the rest of X grows the set between them. With W
  // = 100 and X = 130, kind 4 fills the gaps from 70 to 100 and kind 5 from 0 to 30. The full bars
  // are added whatever KindH is, so a caller that leaves this axis unused must keep X at or below
  // W.
  if (X > W) {
    for (Integer i = 5; i < H + 5; i += 10) {
      join.AddRect(0, i - 5, W, i);
      if (KindH == 1 || KindH == 4) join.AddRect(2 * W - X, i, W, i + 5);
      if (KindH == 2 || KindH == 5) join.AddRect(0, i, X - W, i + 5);
    }
  } else {
    if (X + Snap > W) X = W;
    for (Integer i = 0; i < H + 5; i += 10) {
      if (KindH == 1 || KindH == 5) join.AddRect(W - X, i, W, i + 5);
      else if (KindH == 2 || KindH == 4) join.AddRect(0, i, X, i + 5);
      else if (KindH == 3) {
        join.AddRect(0, i + 5, X, i + 10);
        join.AddRect(W - X, i, W, i + 5);
      }
    }
  }
  if (Y > H) {
    for (Integer j = 5; j < W + 5; j += 10) {
      join.AddRect(j - 5, 0, j, H);
      if (KindV == 1 || KindV == 4) join.AddRect(j, 2 * H - Y, j + 5, H);
      if (KindV == 2 || KindV == 5) join.AddRect(j, 0, j + 5, Y - H);
    }
  } else {
    if (Y + Snap > H) Y = H;
    for (Integer j = 0; j < W + 5; j += 10) {
      if (KindV == 1 || KindV == 5) join.AddRect(j, H - Y, j + 5, H);
      else if (KindV == 2 || KindV == 4) join.AddRect(j, 0, j + 5, Y);
      else if (KindV == 3) {
        join.AddRect(j + 5, 0, j + 10, Y);
        join.AddRect(j, H - Y, j + 5, H);
      }
    }
  }
  return join.Take();
}

HRGN ShredRegion(Integer X, Integer Y, Integer W, Integer H, Integer KindH, Integer KindV) {
  TRegionJoin join;
  if (KindH != 0) {
    // Limits the jitter to a seventh of the width. It falls to 0 once X reaches W, so that the
    // finished front is not ragged.
    const Integer J = X < W ? W / 7 : 0;
    for (Integer top = 0; top < H; top += 5) {
      // Neighbouring strips overlap by H % 5 pixels: a height of 103 gives strips 8 pixels tall,
      // one every 5.
      const Integer bottom = top + 5 + H % 5;
      // All four numbers are drawn even for kinds that use two, so the count of Random calls per
      // strip does not depend on the kind.
      const Integer r1 = Random(J), r2 = Random(J), r3 = Random(J), r4 = Random(J);
      switch (KindH) {
        case 1: join.AddRect(W - X + r1 - r2, top, W, bottom); break;
        case 2: join.AddRect(0, top, X + r1 - r2, bottom); break;
        case 3:
          join.AddRect((W - X + r1 - r2) / 2, top, W / 2, bottom);
          join.AddRect(W / 2, top, (W + X + r3 - r4) / 2, bottom);
          break;
        default:
          join.AddRect(W - (X + r1 - r2) / 2, top, W, bottom);
          join.AddRect(0, top, (X + r3 - r4) / 2, bottom);
          break;
      }
    }
  }
  if (KindV != 0) {
    const Integer J = Y < H ? H / 7 : 0;
    for (Integer left = 0; left < W; left += 5) {
      const Integer right = left + 5 + W % 5;
      const Integer r1 = Random(J), r2 = Random(J), r3 = Random(J), r4 = Random(J);
      switch (KindV) {
        case 1: join.AddRect(left, H - Y + r1 - r2, right, H); break;
        case 2: join.AddRect(left, 0, right, Y + r1 - r2); break;
        case 3:
          join.AddRect(left, (H - Y + r1 - r2) / 2, right, H / 2);
          join.AddRect(left, H / 2, right, (H + Y + r3 - r4) / 2);
          break;
        default:
          join.AddRect(left, H - (Y + r1 - r2) / 2, right, H);
          join.AddRect(left, 0, right, (Y + r3 - r4) / 2);
          break;
      }
    }
  }
  return join.Take();
}

namespace {

// Whether the speck n cells ahead of the front is present: near ones (up to three quarters of the
// zone) with probability 2/n, farther ones 1/n.
bool SpeckPresent(Integer n, Integer D, Integer s) {
  const Integer f = n <= ((3 * D) / s) / 4 ? 1 : 0;
  // Random(n) yields 0 to n - 1, so the cell next to the front (n = 1) is present every time,
  // while a near cell with n = 8 passes on 0 and 1 only.
  return f >= Random(n);
}

}  // namespace

HRGN SpeckleRegion(Integer X, Integer Y, Integer W, Integer H, Integer KindH, Integer KindV) {
  TRegionJoin join;
  if (KindH != 0) {
    const Integer D = X < W ? W / 10 : 0;
    // At least 2, so that the row step s / 2 below is never 0 and the loop ends. W = 800 gives D =
    // 80 and s = 4: rows 4 pixels tall, one every 2, with 20 cells ahead of the front.
    const Integer s = std::max<Integer>(D / 20, 2);
    for (Integer top = 0; top < H; top += s / 2) {
      if (KindH == 1) join.AddRect(W - X, top, W, top + s);
      else join.AddRect(0, top, X, top + s);
      for (Integer n = D / s; n >= 1; --n) {
        if (!SpeckPresent(n, D, s)) continue;
        if (KindH == 1) join.AddRect(W - X - n * s, top, W - X - (n - 1) * s, top + s);
        else join.AddRect(X + (n - 1) * s, top, X + n * s, top + s);
      }
    }
  }
  if (KindV != 0) {
    const Integer D = Y < H ? H / 10 : 0;
    const Integer s = std::max<Integer>(D / 20, 2);
    for (Integer left = 0; left < W; left += s / 2) {
      if (KindV == 1) join.AddRect(left, H - Y, left + s, H);
      else join.AddRect(left, 0, left + s, Y);
      for (Integer n = D / s; n >= 1; --n) {
        if (!SpeckPresent(n, D, s)) continue;
        if (KindV == 1) join.AddRect(left, H - Y - n * s, left + s, H - Y - (n - 1) * s);
        else join.AddRect(left, Y + (n - 1) * s, left + s, Y + n * s);
      }
    }
  }
  return join.Take();
}

HRGN TriangleRegion(Integer x0, Integer y0, Integer x1, Integer y1, Integer x2, Integer y2) {
  const POINT points[3] = {{x0, y0}, {x1, y1}, {x2, y2}};
  return OrEmpty(CreatePolygonRgn(points, 3, WINDING));
}

HRGN SectorRegion(Integer X, Integer Y, Integer Radius, Extended A0, Extended A1, Integer N) {
  if (N < 1) return EmptyRegion();
  std::vector<POINT> points(static_cast<std::size_t>(N) + 1);
  points[0] = POINT{X, Y};
  for (Integer k = 1; k <= N; ++k) {
    // Using k - 1 puts the first point on A0 and the last one step short of A1: with N = 4 the
    // points lie at 0, 1/4, 1/2 and 3/4 of the way.
    const Extended a = A0 + (k - 1) * (A1 - A0) / N;
    points[static_cast<std::size_t>(k)] =
        POINT{X + static_cast<Integer>(Round(Radius * std::cos(a))), Y + static_cast<Integer>(Round(Radius * std::sin(a)))};
  }
  return OrEmpty(CreatePolygonRgn(points.data(), N + 1, WINDING));
}

void RotatePoints(TPoint* Points, Integer HighIndex, Integer CX, Integer CY, Extended Angle) {
  const Extended c = std::cos(Angle), s = std::sin(Angle);
  for (Integer i = 0; i <= HighIndex; ++i) {
    // Both offsets are taken before x is overwritten, because the new y needs the old x as well.
    const Extended dx = Points[i].x - CX, dy = Points[i].y - CY;
    Points[i].x = static_cast<Integer>(Round(dx * c - dy * s)) + CX;
    Points[i].y = static_cast<Integer>(Round(dx * s + dy * c)) + CY;
  }
}
