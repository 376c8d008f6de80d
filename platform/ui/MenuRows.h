#pragma once
// A popup menu's rows in a window that fits the monitor it opens on. Rows taller than the room are
// shown from a first row on, between a scroll arrow above and one below (the classic look of a long
// menu): the pointer resting on an arrow scrolls a row at a time, a press on it a page, the wheel
// three rows, and the keys keep the item they select in view. The window layer's tracked menus and
// the form library's menus share it.
#include <vector>

#include "platform/ui/WinUser.h"

inline constexpr int kMenuScrollArrowHeight = 16;
// How often the pointer resting on an arrow scrolls a row.
inline constexpr UINT kMenuScrollMs = 50;

class TMenuRows {
 public:
  // Heights: each row's, in order. Room: the most the window may be tall.
  TMenuRows(const std::vector<int>& Heights, int Room);

  int Count() const { return static_cast<int>(FStart.size()) - 1; }
  // The window's height: all rows and the edges, or the room when they do not fit.
  int Height() const { return FHeight; }
  bool Scrolls() const { return FScrolls; }
  int Top() const { return FTop; }
  // The rows shown whole from Top on.
  int Shown() const;
  // The row at a client Y, -1 for none (an arrow, an edge, the space under the last row shown).
  int RowAt(int Y) const;
  // The arrow at a client Y: -1 the one above, 1 the one below, 0 none.
  int ArrowAt(int Y) const;
  // A row's rectangle in a window Width wide; empty for a row not shown.
  RECT RowRect(int Row, int Width) const;
  RECT ArrowRect(int Direction, int Width) const;
  bool CanScroll(int Direction) const;
  // Each true when the first row shown changed.
  bool ScrollBy(int Rows);
  bool ScrollPage(int Direction);
  bool ShowRow(int Row);

 private:
  int RowsTop() const;  // client Y of the first row shown
  int RowsRoom() const;
  int LastTop() const;  // the first row shown when the last one shows at the bottom
  std::vector<int> FStart;  // each row's top in the whole list, and the list's height last
  int FHeight = 0;
  bool FScrolls = false;
  int FTop = 0;
};

// Where a popup menu of the wanted size opens for a point, on the point's monitor (its work area):
// below and right of the point where it fits, else above (above ExcludeTop, the top of what it
// drops down from; the point's Y for a popup) and to the left; a menu taller than either side
// takes the side with more room when it drops down, the whole height when it pops up.
RECT PlaceMenu(SIZE Wanted, POINT At, int ExcludeTop);
