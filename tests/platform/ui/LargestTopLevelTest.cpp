// No top-level window is larger, either way, than every host shows (SDL makes none past 16384
// pixels): whichever road makes or sizes it, the window layer holds it to that, and the window
// answers the size it has. A child window may be larger: its top-level window clips it.
#include <algorithm>
#include <functional>
#include <string>

#include "UiTestSupport.h"
#include "platform/ui/Host.h"

namespace {
class LargestTopLevel : public UiTest {
 public:
  HWND MakeWindow(DWORD Style, int Cx, int Cy, HWND Parent = nullptr) { return Make(Style, 0, 0, Cx, Cy, Parent); }
};
}  // namespace

TEST_F(LargestTopLevel, EveryRoadHoldsATopLevelWindowToWhatHostsShow) {
  struct TRoad {
    const char* Name;
    std::function<HWND(LargestTopLevel&, int Cx, int Cy)> Make;
  };
  const TRoad roads[] = {
      {"made shown", [](LargestTopLevel& T, int Cx, int Cy) { return T.MakeWindow(WS_POPUP | WS_VISIBLE, Cx, Cy); }},
      {"sized and shown",
       [](LargestTopLevel& T, int Cx, int Cy) {
         HWND w = T.MakeWindow(WS_POPUP, 100, 100);
         SetWindowPos(w, nullptr, 0, 0, Cx, Cy, SWP_SHOWWINDOW | SWP_NOZORDER);
         return w;
       }},
      {"moved when shown",
       [](LargestTopLevel& T, int Cx, int Cy) {
         HWND w = T.MakeWindow(WS_POPUP | WS_VISIBLE, 100, 100);
         MoveWindow(w, 10, 10, Cx, Cy, TRUE);
         return w;
       }},
      {"a framed window sized",
       [](LargestTopLevel& T, int Cx, int Cy) {
         HWND w = T.MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100);
         SetWindowPos(w, nullptr, 0, 0, Cx, Cy, SWP_NOZORDER | SWP_NOMOVE);
         return w;
       }},
      {"a child taken to the desktop",
       [](LargestTopLevel& T, int Cx, int Cy) {
         HWND parent = T.MakeWindow(WS_POPUP | WS_VISIBLE, 100, 100);
         HWND child = T.MakeWindow(WS_CHILD | WS_VISIBLE, Cx, Cy, parent);
         RECT r{};
         GetWindowRect(child, &r);
         EXPECT_EQ(r.right - r.left, Cx);  // as a child it keeps its size
         EXPECT_EQ(r.bottom - r.top, Cy);
         SetWindowLongPtr(child, GWL_STYLE, WS_POPUP | WS_VISIBLE);
         SetParent(child, nullptr);
         return child;
       }},
  };
  // Wide and tall apart: a window of 16384 x 16384 would take a gigabyte.
  for (const TRoad& road : roads)
    for (const SIZE wanted : {SIZE{40000, 30}, SIZE{30, 20000}}) {
      SCOPED_TRACE(std::string(road.Name) + (wanted.cx > wanted.cy ? ", wide" : ", tall"));
      HWND w = road.Make(*this, wanted.cx, wanted.cy);
      Host().ProcessMessages();
      RECT r{};
      ASSERT_TRUE(GetWindowRect(w, &r));
      EXPECT_EQ(r.right - r.left, std::min<int>(wanted.cx, kLargestTopLevel));
      EXPECT_EQ(r.bottom - r.top, std::min<int>(wanted.cy, kLargestTopLevel));
      EXPECT_TRUE(IsWindowVisible(w));
      DestroyWindow(w);
    }
}

// A host that cannot show a window leaves it hidden: nothing takes it for shown.
TEST_F(LargestTopLevel, AWindowTheHostRefusesStaysHidden) {
  Host().SetRefusesWindows(true);
  HWND made = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  HWND shown = Make(WS_POPUP, 0, 0, 100, 100);
  ShowWindow(shown, SW_SHOWNOACTIVATE);
  Host().SetRefusesWindows(false);
  EXPECT_FALSE(IsWindowVisible(made));
  EXPECT_FALSE(IsWindowVisible(shown));
  ShowWindow(shown, SW_SHOWNOACTIVATE);
  EXPECT_TRUE(IsWindowVisible(shown));
}
