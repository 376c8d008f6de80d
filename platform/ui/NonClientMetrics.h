#pragma once
// Internal to the window layer: where the parts of a window's non-client area lie (window
// coordinates), shared by hit testing, tracking and painting.
#include <vector>

#include "platform/ui/UiState.h"

namespace ui_detail {

int FrameWidth(const TWnd* w);    // every border, client edges included
int OuterFrame(const TWnd* w);    // the border outside the caption
int CaptionHeight(const TWnd* w); // 0 without a caption
RECT CaptionRect(const TWnd* w);
RECT CaptionButtonRect(const TWnd* w, int hit);  // HTCLOSE, HTMAXBUTTON, HTMINBUTTON; empty when absent

// The menu bar under the caption: its rectangle and one rectangle per item (window
// coordinates, empty for separators), laid out in rows for a window Width wide.
struct TMenuBarLayout {
  RECT Bar{};
  std::vector<RECT> Items;
};
TMenuBarLayout MenuBarLayout(const TWnd* w, int Width);
int MenuBarHeight(const TWnd* w, int Width);  // 0 without a menu

struct TScrollGeometry {
  RECT Bar;            // window coordinates
  int Length = 0;      // along the bar
  int Arrow = 0;       // length of each arrow button
  int ThumbStart = 0;  // from the bar's start; ThumbEnd == ThumbStart when there is no thumb
  int ThumbEnd = 0;
};
TScrollGeometry ScrollGeometry(const TWnd* w, int bar);

}  // namespace ui_detail
