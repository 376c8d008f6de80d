/*
 * Files each mark's box under every grid cell it touches, so that a later query looks at nearby
 * boxes; very large boxes go to a separate list.
 */
#include "chart/series/MarkBoxIndex.h"

#include <algorithm>

void TMarkBoxIndex::Reset(int From) {
  FFrom = FTo = From;
  FCells.clear();
  FLarge.clear();
}

void TMarkBoxIndex::Add(const TRect& Box) {
  if (Box.right <= Box.left || Box.bottom <= Box.top) return;  // meets nothing
  // Right and bottom are exclusive, hence the - 1: a box from 0 to 64 stays in cell 0, since 63 >>
  // 6 is 0.
  const int x0 = Box.left >> kCellShift, x1 = (Box.right - 1) >> kCellShift;
  const int y0 = Box.top >> kCellShift, y1 = (Box.bottom - 1) >> kCellShift;
  if ((std::int64_t{x1} - x0 + 1) * (std::int64_t{y1} - y0 + 1) > kMostCells) {
    FLarge.push_back(Box);
    return;
  }
  for (int cy = y0; cy <= y1; ++cy)
    for (int cx = x0; cx <= x1; ++cx) FCells[CellKey(cx, cy)].push_back(Box);
}
