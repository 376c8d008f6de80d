/*
 * Finds kernels in a mask and marks them on a byte grid. After FromMask, FindStart gives a first
 * cell and TraceContour walks the outline from it; Accept or Reject then changes the cells, so
 * that the next search does not find that kernel's outline again. CountPixels relies on the
 * interior marks that Accept leaves.
 */
#include "app/measure/KernelGrid.h"

#include <algorithm>
#include <cstring>

#include "app/measure/ContourRegion.h"

namespace {

// Neighbours by direction 1..8: up, up-right, right, down-right, down, down-left, left, up-left.
constexpr int kDX[9] = {0, 0, 1, 1, 1, 0, -1, -1, -1};
constexpr int kDY[9] = {0, -1, -1, 0, 1, 1, 1, 0, -1};

}  // namespace

// Width and Height are declared before FCells and so are set before its size is computed from
// them.
TKernelGrid::TKernelGrid(Integer W, Integer H)
    : Width(std::max(W, 0)), Height(std::max(H, 0)), FCells(std::size_t(Width) * Height, gcEmpty) {}

void TKernelGrid::FromMask(const TIEMask& Mask) {
  if (Mask.Bits() == nullptr) return;
  // Pixels outside the mask read as not set.
  const Integer xEnd = std::min(Width - 1, Mask.Width()), yEnd = std::min(Height - 1, Mask.Height());
  const bool oneBit = Mask.BitsPerPixel() == 1;
  for (Integer y = 1; y < yEnd; ++y) {
    const Byte* bits = Mask.GetScanline(y);
    Byte* cells = Cells(y);
    if (!oneBit) {
      for (Integer x = 1; x < xEnd; ++x)
        if (bits[x] != 0) cells[x] = gcMask;
      continue;
    }
    for (Integer x = 1; x < xEnd; ++x) {
      const Byte b = bits[x >> 3];
      // A whole byte is taken only when its eight pixels end by xEnd: with xEnd = 20 the byte at 8
      // qualifies and the one at 16 goes bit by bit. The loop's own step completes the jump of 8.
      if ((x & 7) == 0 && x + 8 <= xEnd && (b == 0 || b == 0xFF)) {  // eight pixels at once
        if (b != 0) std::memset(cells + x, gcMask, 8);
        x += 7;
        continue;
      }
      if (b & (0x80 >> (x & 7))) cells[x] = gcMask;
    }
  }
}

TTraceLimits TKernelGrid::Limits() const {
  TTraceLimits l;
  l.GridWidth = Width;
  l.GridHeight = Height;
  return l;
}

// X and Y are both the place to resume and the result; later rows start at column 1, past the
// ring.
bool TKernelGrid::FindStart(Integer& X, Integer& Y) const {
  for (; Y < Height - 1; ++Y, X = 1) {
    if (X >= Width - 1) continue;
    const Byte* row = Cells(Y);
    if (const void* hit = std::memchr(row + X, gcMask, std::size_t(Width - 1 - X))) {
      X = Integer(static_cast<const Byte*>(hit) - row);
      return true;
    }
  }
  return false;
}

// The trace must already hold its start pixel. The walk reads all eight neighbours without bounds
// checks, which the empty ring allows.
void TKernelGrid::TraceContour(TTrace& Trace) const {
  const TTracePoint start = Trace.Points[0];
  TTracePoint cur = start;
  int d = 1;
  // A contour passes each cell from at most eight sides: a longer walk would never close.
  const std::size_t limit = std::size_t(Width) * Height * 8 + 8;
  TPoints path;
  for (;;) {
    // Turns the search back towards the outside: after a step right (3) it begins at up-right (2),
    // after a step up (1) at up-left (8).
    d = d <= 2 ? 8 : d <= 4 ? 2 : d <= 6 ? 4 : 6;  // back-step
    int found = 0;
    for (int k = 0; k < 8 && !found; ++k) {
      const int dd = (d - 1 + k) % 8 + 1;
      if ((*this)(cur.X + kDX[dd], cur.Y + kDY[dd]) == gcMask) found = dd;
    }
    if (!found) break;  // a kernel of one pixel
    d = found;
    cur = {cur.X + kDX[d], cur.Y + kDY[d]};
    path.push_back(cur);
    if (cur == start || Trace.Points.size() + path.size() > limit) break;
  }
  Trace.AddPath(path);
}

// The fill comes first, since the region can cover contour cells and would overwrite their 3 with
// 5.
void TKernelGrid::Accept(const TTrace& Trace) {
  ForEachSpanInContour(Trace.Points, [this](Integer y, Integer x1, Integer x2) {
    std::fill(Cells(y) + x1, Cells(y) + x2, Byte(gcInterior));
  });
  for (const TTracePoint& p : Trace.Points) (*this)(p.X, p.Y) = gcContour;
}

void TKernelGrid::Reject(const TTrace& Trace) {
  for (const TTracePoint& p : Trace.Points) (*this)(p.X, p.Y) = gcEmpty;
  for (const TTracePoint& p : Trace.Points) {
    // Each run ends at the first cell that is not 1, at the latest in the empty ring.
    for (Integer x = p.X + 1; (*this)(x, p.Y) == gcMask; ++x) (*this)(x, p.Y) = gcEmpty;
    for (Integer x = p.X - 1; (*this)(x, p.Y) == gcMask; --x) (*this)(x, p.Y) = gcEmpty;
  }
}

TSquare TKernelGrid::CountPixels(const TTrace& Trace, const TRgbRowSource& Row) const {
  TSquare s;
  for (auto it = Trace.Points.rbegin(); it != Trace.Points.rend(); ++it) {
    const Byte* cells = Cells(it->Y);
    Integer x = it->X + 1;
    if (cells[x] != gcInterior) continue;
    // The span of interior cells right of the point, then its pixels straight along the row.
    Integer end = x;
    while (cells[end] == gcInterior) ++end;
    const Byte* p = Row(it->Y) + 3 * x;
    for (; x < end; ++x, p += 3) {
      // Bright is a part of Total: three pixels with red 255, one of them also with green 255, add
      // 3 and 1.
      if (p[2] != 255) continue;
      ++s.Total;
      if (p[1] == 255) ++s.Bright;
    }
  }
  return s;
}
