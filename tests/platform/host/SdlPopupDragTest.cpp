// Windows that take no focus (lists, a drag's frame) beside the active window, on a plain X server:
// another one shown later leaves the first above the active window, and a drag that starts on one
// and ends beyond every window of the program still ends where the mouse was let go, as does the
// drag after it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/ui/WinUser.h"
#include "SdlTestLoop.h"
#include "support/XInput.h"

namespace {

struct TMouseEvent {
  UINT Msg;
  POINT Screen;
};
std::vector<TMouseEvent> gMouse;  // what the "P" window heard

// The "P" window heard the button's release last.
bool Released() { return !gMouse.empty() && gMouse.back().Msg == WM_LBUTTONUP; }

// "M" windows paint themselves blue, "P" red, the others green; "P" takes the mouse while a button
// is down on it.
LRESULT DragProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m != WM_PAINT && m != WM_LBUTTONDOWN && m != WM_MOUSEMOVE && m != WM_LBUTTONUP) return DefWindowProc(w, m, wp, lp);
  char title[8] = {};
  GetWindowText(w, title, sizeof title);
  switch (m) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(w, &ps);
      RECT r;
      GetClientRect(w, &r);
      HBRUSH b = CreateSolidBrush(title[0] == 'M' ? RGB(0, 0, 255) : title[0] == 'P' ? RGB(255, 0, 0) : RGB(0, 160, 0));
      FillRect(dc, &r, b);
      DeleteObject(b);
      EndPaint(w, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
      if (title[0] != 'P') break;
      if (m == WM_LBUTTONDOWN) SetCapture(w);
      if (m == WM_LBUTTONUP) ReleaseCapture();
      if (m != WM_MOUSEMOVE || GetCapture() == w) {
        POINT p{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
        ClientToScreen(w, &p);
        gMouse.push_back({m, p});
      }
      return 0;
  }
  return DefWindowProc(w, m, wp, lp);
}

class SdlPopupDrag : public SdlOnXvfbTest {
 protected:
  void SetUp() override {
    RequireTools({"xdotool", "import"});
    StartHost(DragProc, "SdlPopupDrag");
    gMouse.clear();
    Main = CreateWindowEx(0, "SdlPopupDrag", "M", WS_POPUP, 100, 100, 400, 300, nullptr, nullptr, nullptr, nullptr);
    ShowWindow(Main, SW_SHOW);
    EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == Main && QueueIdle(); }));
    // A list beside the active window, as a drop-down shows it.
    List = Popup("P", 150, 150);
  }
  void TearDown() override {
    DestroyWindow(List);
    DestroyWindow(Main);
    SdlOnXvfbTest::TearDown();
  }
  HWND Popup(const char* ATitle, int X, int Y) {
    HWND p = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, "SdlPopupDrag", ATitle, WS_POPUP, X, Y, 100, 100,
                            nullptr, nullptr, nullptr, nullptr);
    ShowWindow(p, SW_SHOWNA);
    EXPECT_TRUE(PumpUntil(QueueIdle));
    return p;
  }
  // The screen's colour at a point, as 0xRRGGBB; -1 when it cannot be read.
  long ScreenColor(int x, int y) const {
    std::vector<unsigned char> rgb = XScreenRGB(FServer.Display(), x, y, 1, 1);
    if (rgb.size() < 3) return -1;
    return (long{rgb[0]} << 16) | (long{rgb[1]} << 8) | rgb[2];
  }
  HWND Main = nullptr, List = nullptr;
};

TEST_F(SdlPopupDrag, AListStaysAboveTheActiveWindowWhenAnotherPopupShows) {
  ASSERT_EQ(GetActiveWindow(), Main);
  ASSERT_EQ(ScreenColor(200, 200), 0xFF0000);
  HWND other = Popup("Q", 350, 150);
  EXPECT_EQ(ScreenColor(200, 200), 0xFF0000) << "the active window came above the list";
  EXPECT_EQ(ScreenColor(400, 200), 0x00A000);
  EXPECT_EQ(GetActiveWindow(), Main);
  DestroyWindow(other);
}

TEST_F(SdlPopupDrag, ADragFromAListEndsBeyondEveryWindow) {
  ASSERT_TRUE(XDoTool("mousemove 200 200 mousedown 1"));
  EXPECT_TRUE(PumpUntil([] { return !gMouse.empty(); }));
  // What a drag's frame does: a window that takes no focus shows under the mouse.
  HWND frame = Popup("F", 180, 180);
  for (POINT p : {POINT{300, 300}, POINT{600, 450}, POINT{700, 600}}) {
    ASSERT_TRUE(XDoTool("mousemove " + std::to_string(p.x) + " " + std::to_string(p.y)));
    EXPECT_TRUE(PumpUntil([&] {
      POINT c;
      return GetCursorPos(&c) && c.x == p.x && c.y == p.y;
    }));
  }
  ASSERT_TRUE(XDoTool("mouseup 1"));
  EXPECT_TRUE(PumpUntil(Released, 20000));
  ASSERT_GE(gMouse.size(), 2u);
  EXPECT_EQ(gMouse.front().Msg, static_cast<UINT>(WM_LBUTTONDOWN));
  EXPECT_EQ(gMouse.back().Msg, static_cast<UINT>(WM_LBUTTONUP)) << "the release reached the window holding the mouse";
  EXPECT_EQ(gMouse.back().Screen.x, 700);
  EXPECT_EQ(gMouse.back().Screen.y, 600);
  EXPECT_EQ(GetCapture(), nullptr);
  DestroyWindow(frame);
  EXPECT_TRUE(PumpUntil(QueueIdle));
  // The next drag goes as it should: pressed where it starts, let go where it ends.
  gMouse.clear();
  ASSERT_TRUE(XDoTool("mousemove 200 200 mousedown 1"));
  EXPECT_TRUE(PumpUntil([] { return !gMouse.empty(); }, 20000));
  ASSERT_TRUE(XDoTool("mousemove 220 230 mouseup 1"));
  EXPECT_TRUE(PumpUntil(Released, 20000));
  ASSERT_GE(gMouse.size(), 2u);
  EXPECT_EQ(gMouse.front().Msg, static_cast<UINT>(WM_LBUTTONDOWN));
  EXPECT_EQ(gMouse.front().Screen.x, 200);
  EXPECT_EQ(gMouse.front().Screen.y, 200);
  EXPECT_EQ(gMouse.back().Msg, static_cast<UINT>(WM_LBUTTONUP));
  EXPECT_EQ(gMouse.back().Screen.x, 220);
  EXPECT_EQ(gMouse.back().Screen.y, 230);
}

}  // namespace
