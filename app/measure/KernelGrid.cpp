#include "app/measure/KernelGrid.h"

#include <algorithm>

#include "app/measure/ContourRegion.h"

namespace {

// Neighbours by direction 1..8: up, up-right, right, down-right, down, down-left, left, up-left.
constexpr int kDX[9] = {0, 0, 1, 1, 1, 0, -1, -1, -1};
constexpr int kDY[9] = {0, -1, -1, 0, 1, 1, 1, 0, -1};

}  // namespace

TKernelGrid::TKernelGrid(Integer W, Integer H)
    : Width(std::max(W, 0)), Height(std::max(H, 0)), FCells(std::size_t(Width) * Height, gcEmpty) {}

void TKernelGrid::FromMask(const TIEMask& Mask) {
  for (Integer y = 1; y < Height - 1; ++y)
    for (Integer x = 1; x < Width - 1; ++x)
      if (Mask.GetPixel(x, y) != 0) (*this)(x, y) = gcMask;
}

TTraceLimits TKernelGrid::Limits() const {
  TTraceLimits l;
  l.GridWidth = Width;
  l.GridHeight = Height;
  return l;
}

bool TKernelGrid::FindStart(Integer& X, Integer& Y) const {
  for (; Y < Height - 1; ++Y, X = 1)
    for (; X < Width - 1; ++X)
      if ((*this)(X, Y) == gcMask) return true;
  return false;
}

void TKernelGrid::TraceContour(TTrace& Trace) const {
  const TTracePoint start = Trace.Points[0];
  TTracePoint cur = start;
  int d = 1;
  // A contour passes each cell from at most eight sides: a longer walk would never close.
  const std::size_t limit = std::size_t(Width) * Height * 8 + 8;
  for (;;) {
    d = d <= 2 ? 8 : d <= 4 ? 2 : d <= 6 ? 4 : 6;  // back-step
    int found = 0;
    for (int k = 0; k < 8 && !found; ++k) {
      const int dd = (d - 1 + k) % 8 + 1;
      if ((*this)(cur.X + kDX[dd], cur.Y + kDY[dd]) == gcMask) found = dd;
    }
    if (!found) return;  // a kernel of one pixel
    d = found;
    cur = {cur.X + kDX[d], cur.Y + kDY[d]};
    Trace.AddPoint(cur.X, cur.Y);
    if (cur == start || Trace.Points.size() > limit) return;
  }
}

void TKernelGrid::Accept(const TTrace& Trace) {
  ForEachCellInContour(Trace.Points, [this](Integer x, Integer y) { (*this)(x, y) = gcInterior; });
  for (const TTracePoint& p : Trace.Points) (*this)(p.X, p.Y) = gcContour;
}

void TKernelGrid::Reject(const TTrace& Trace) {
  for (const TTracePoint& p : Trace.Points) (*this)(p.X, p.Y) = gcEmpty;
  for (const TTracePoint& p : Trace.Points) {
    for (Integer x = p.X + 1; (*this)(x, p.Y) == gcMask; ++x) (*this)(x, p.Y) = gcEmpty;
    for (Integer x = p.X - 1; (*this)(x, p.Y) == gcMask; --x) (*this)(x, p.Y) = gcEmpty;
  }
}

TSquare TKernelGrid::CountPixels(const TTrace& Trace, const TRgbRowSource& Row) const {
  TSquare s;
  for (auto it = Trace.Points.rbegin(); it != Trace.Points.rend(); ++it) {
    if ((*this)(it->X + 1, it->Y) != gcInterior) continue;
    const Byte* row = Row(it->Y);
    for (Integer x = it->X + 1; (*this)(x, it->Y) == gcInterior; ++x) {
      const Byte* p = row + 3 * x;
      if (p[2] != 255) continue;
      ++s.Total;
      if (p[1] == 255) ++s.Bright;
    }
  }
  return s;
}
