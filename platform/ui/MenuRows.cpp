/*
 * Turns row heights into running offsets and answers every layout question from them by binary
 * search. FStart is fixed at construction; scrolling moves just FTop, through ScrollBy, which
 * keeps it in range. Painting and hit testing both build on RowsTop and Shown, so they agree on
 * which rows are visible. PlaceMenu stands apart and picks the window's rectangle on the monitor.
 */
#include "platform/ui/MenuRows.h"

#include <algorithm>

#include "platform/ui/MenuItemPaint.h"
#include "platform/ui/Monitors.h"

TMenuRows::TMenuRows(const std::vector<int>& Heights, int Room) {
  FStart.reserve(Heights.size() + 1);
  int y = 0;
  for (const int h : Heights) {
    FStart.push_back(y);
    y += h;
  }
  // The extra last entry lets row i's height be FStart[i + 1] - FStart[i]. Heights 19, 9, 19 give
  // 0, 19, 28, 47, and 53 with both edges; a Room of exactly 53 does not scroll.
  FStart.push_back(y);
  const int whole = y + 2 * kMenuEdge;
  FScrolls = whole > Room;
  FHeight = FScrolls ? Room : whole;
}

int TMenuRows::RowsTop() const { return kMenuEdge + (FScrolls ? kMenuScrollArrowHeight : 0); }

int TMenuRows::RowsRoom() const { return std::max(0, FHeight - 2 * RowsTop()); }

int TMenuRows::Shown() const {
  // The last row that ends within the room, from the first row shown.
  const int limit = FStart[static_cast<std::size_t>(FTop)] + RowsRoom();
  // Four rows of 19 in a Room of 80 leave 42 for rows. From the top, the first offset past 42 is
  // 57 at index 3, so 2 rows show. The result is 0 if not even one fits.
  const auto end = std::upper_bound(FStart.begin() + FTop + 1, FStart.end(), limit);
  return static_cast<int>(end - FStart.begin()) - 1 - FTop;
}

int TMenuRows::LastTop() const {
  const int limit = FStart.back() - RowsRoom();
  const auto first = std::lower_bound(FStart.begin(), FStart.end() - 1, limit);
  return static_cast<int>(first - FStart.begin());
}

int TMenuRows::RowAt(int Y) const {
  const int y = Y - RowsTop();
  if (y < 0) return -1;
  const int within = FStart[static_cast<std::size_t>(FTop)] + y;
  const auto next = std::upper_bound(FStart.begin() + FTop + 1, FStart.end(), within);
  if (next == FStart.end()) return -1;
  const int row = static_cast<int>(next - FStart.begin()) - 1;
  // A row cut off at the bottom is not hit, as it is not shown.
  return row < FTop + Shown() ? row : -1;
}

int TMenuRows::ArrowAt(int Y) const {
  if (!FScrolls) return 0;
  if (Y >= kMenuEdge && Y < kMenuEdge + kMenuScrollArrowHeight) return -1;
  if (Y >= FHeight - kMenuEdge - kMenuScrollArrowHeight && Y < FHeight - kMenuEdge) return 1;
  return 0;
}

RECT TMenuRows::RowRect(int Row, int Width) const {
  if (Row < FTop || Row >= FTop + Shown()) return RECT{};
  const int top = RowsTop() + FStart[static_cast<std::size_t>(Row)] - FStart[static_cast<std::size_t>(FTop)];
  return RECT{kMenuEdge, top, Width - kMenuEdge, top + FStart[static_cast<std::size_t>(Row) + 1] -
                                                       FStart[static_cast<std::size_t>(Row)]};
}

RECT TMenuRows::ArrowRect(int Direction, int Width) const {
  if (!FScrolls) return RECT{};
  const int top = Direction < 0 ? kMenuEdge : FHeight - kMenuEdge - kMenuScrollArrowHeight;
  return RECT{kMenuEdge, top, Width - kMenuEdge, top + kMenuScrollArrowHeight};
}

bool TMenuRows::CanScroll(int Direction) const {
  return FScrolls && (Direction < 0 ? FTop > 0 : FTop < LastTop());
}

bool TMenuRows::ScrollBy(int Rows) {
  const int top = FScrolls ? std::clamp(FTop + Rows, 0, LastTop()) : 0;
  if (top == FTop) return false;
  FTop = top;
  return true;
}

// At least one row, so that a page still moves when none fits whole.
bool TMenuRows::ScrollPage(int Direction) { return ScrollBy(Direction * std::max(1, Shown())); }

bool TMenuRows::ShowRow(int Row) {
  if (!FScrolls || Row < 0 || Row >= Count()) return false;
  if (Row < FTop) return ScrollBy(Row - FTop);
  if (Row < FTop + Shown()) return false;
  // The least top at which the row ends within the room.
  const int limit = FStart[static_cast<std::size_t>(Row) + 1] - RowsRoom();
  // The search ends at Row itself, so a row taller than the room becomes the top one.
  const auto first = std::lower_bound(FStart.begin(), FStart.begin() + Row, limit);
  return ScrollBy(static_cast<int>(first - FStart.begin()) - FTop);
}

RECT PlaceMenu(SIZE Wanted, POINT At, int ExcludeTop) {
  MONITORINFO info;
  GetMonitorInfo(MonitorFromPoint(At, MONITOR_DEFAULTTONEAREST), &info);
  const RECT& area = info.rcWork;
  const int cx = std::min<int>(Wanted.cx, area.right - area.left);
  int x = At.x;
  // Flips to the left of the point, or sits flush right if that side is too narrow. With a work
  // area of 0 to 1280, a 200 wide menu at 1200 opens at 1000.
  if (x + cx > area.right) x = x - cx >= area.left ? x - cx : area.right - cx;
  x = std::max<int>(x, area.left);
  const int below = area.bottom - At.y, above = ExcludeTop - area.top;
  int y = At.y, cy = Wanted.cy;
  if (cy <= below) {
    y = At.y;
  } else if (cy <= above) {
    y = ExcludeTop - cy;
  } else if (ExcludeTop < At.y) {
    // Dropped down from something: the side with more room, not over what it came from.
    cy = std::max(below, above);
    // The returned height can be less than Wanted.cy. With a work area of 0 to 1024, At.y 600 and
    // ExcludeTop 580, a menu 700 tall gets the 580 above, from y 0.
    y = below >= above ? At.y : area.top;
  } else {
    cy = std::min<int>(cy, area.bottom - area.top);
    y = area.bottom - cy;
  }
  return RECT{x, y, x + cx, y + cy};
}
