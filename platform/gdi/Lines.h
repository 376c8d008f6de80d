#pragma once
// Lines: the platform's stepping for one-pixel lines, pen styles, and the outlines of wide pens.
#include <algorithm>
#include <climits>
#include <vector>

#include "platform/gdi/GdiObjects.h"

namespace gdi {

// Calls plot(x, y) for the pixels of the line from (x0, y0) to (x1, y1) except the last, or for
// steps [from, to) of them. The major axis is the longer one; the minor coordinate is the exact
// one rounded to nearest, a tie going to the smaller coordinate.
template <typename F>
void StepLine(int x0, int y0, int x1, int y1, F&& plot, long long from = 0, long long to = LLONG_MAX) {
  long long dx = (long long)x1 - x0, dy = (long long)y1 - y0;
  long long adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  auto ceilDiv = [](long long n, long long d) {  // d > 0
    long long q = n / d;
    if (n % d != 0 && n > 0) ++q;
    return q;
  };
  if (adx >= ady) {
    int sx = dx < 0 ? -1 : 1;
    for (long long i = std::max(0LL, from); i < std::min(adx, to); ++i) {
      // y = ceil(y0 + i * dy / adx - 1/2)
      long long y = ceilDiv(2 * i * dy - adx, 2 * adx) + y0;
      plot(int(x0 + sx * i), int(y));
    }
  } else {
    int sy = dy < 0 ? -1 : 1;
    for (long long i = std::max(0LL, from); i < std::min(ady, to); ++i) {
      long long x = ceilDiv(2 * i * dx - ady, 2 * ady) + x0;
      plot(int(x), int(y0 + sy * i));
    }
  }
}

// The steps of a line (as StepLine counts them) that can land inside box; a little generous.
void LineSteps(int x0, int y0, int x1, int y1, const RECT& box, long long& from, long long& to);

// The dash state of a one-pixel pen, carried from segment to segment of one call.
struct DashState {
  std::vector<int> runs;  // on, off, on, off ... in pixels; empty for solid
  int index = 0, left = 0;
  bool On() const { return runs.empty() || (index & 1) == 0; }
  void Step();
  void Advance(long long n);
};
DashState PenDashes(const Pen& pen);

// Strokes connected points (surface coordinates) with the DC's pen, as one call: one-pixel pens
// step pixel by pixel, wide pens fill their outline once.
void StrokePoints(DC& dc, const std::vector<POINT>& pts, bool closed);
// The pixels a wide pen covers along the points (surface coordinates).
// Rows outside [limit.top, limit.bottom) may be left out; null keeps every row.
Region WideOutline(const Pen& pen, const std::vector<POINT>& pts, bool closed, const RECT* limit = nullptr);
int PenWidth(const Pen& pen);

}  // namespace gdi
