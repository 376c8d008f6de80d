// What the X server shows (no window manager): a window repainted while the program works, with no
// message loop running, reaches the screen at once; a click on the disabled owner of a modal
// dialog leaves the dialog on top and keeps the keyboard on it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/ui/WinUser.h"
#include "SdlTestLoop.h"
#include "support/XInput.h"

namespace {

COLORREF gMainColor = RGB(0, 0, 255);
std::string gSdlStackingTyped;  // "<window letter><char>" per WM_CHAR

// "M" windows paint themselves in gMainColor, every other one red.
LRESULT StackingProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m != WM_PAINT && m != WM_CHAR) return DefWindowProc(w, m, wp, lp);
  char title[8] = {};
  GetWindowText(w, title, sizeof title);
  if (m == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    RECT r;
    GetClientRect(w, &r);
    HBRUSH b = CreateSolidBrush(title[0] == 'M' ? gMainColor : RGB(255, 0, 0));
    FillRect(dc, &r, b);
    DeleteObject(b);
    EndPaint(w, &ps);
    return 0;
  }
  if (m == WM_CHAR) {
    gSdlStackingTyped += title[0];
    gSdlStackingTyped += static_cast<char>(wp);
  }
  return DefWindowProc(w, m, wp, lp);
}

class SdlStacking : public SdlOnXvfbTest {
 protected:
  void SetUp() override {
    RequireTools({"xdotool", "import"});
    StartHost(StackingProc, "SdlStacking");
    gMainColor = RGB(0, 0, 255);
    gSdlStackingTyped.clear();
  }
  // The screen's colour at a point, as 0xRRGGBB; -1 when it cannot be read.
  long ScreenColor(int x, int y) const {
    std::vector<unsigned char> rgb = XScreenRGB(FServer.Display(), x, y, 1, 1);
    if (rgb.size() < 3) return -1;
    return (long{rgb[0]} << 16) | (long{rgb[1]} << 8) | rgb[2];
  }
  HWND Make(const char* title, int x, int y, int cx, int cy, HWND owner) {
    return CreateWindowEx(0, "SdlStacking", title, WS_POPUP, x, y, cx, cy, owner, nullptr, nullptr, nullptr);
  }
};

TEST_F(SdlStacking, RepaintDuringWorkReachesTheScreenAtOnce) {
  HWND main = Make("M", 100, 100, 200, 200, nullptr);
  ShowWindow(main, SW_SHOW);
  EXPECT_TRUE(PumpUntil([&] { return ScreenColor(200, 200) == 0x0000FF; }));
  ASSERT_EQ(ScreenColor(200, 200), 0x0000FF);
  // An update while the program works: no message is processed afterwards.
  gMainColor = RGB(255, 255, 0);
  InvalidateRect(main, nullptr, TRUE);
  UpdateWindow(main);
  EXPECT_EQ(ScreenColor(200, 200), 0xFFFF00);
  // Messages processed while working, until none waits.
  gMainColor = RGB(0, 160, 0);
  InvalidateRect(main, nullptr, TRUE);
  EXPECT_TRUE(PumpWaiting());
  EXPECT_EQ(ScreenColor(200, 200), 0x00A000);
  DestroyWindow(main);
}

TEST_F(SdlStacking, ClickOnTheDisabledOwnerKeepsTheModalDialogOnTop) {
  HWND main = Make("M", 100, 100, 400, 300, nullptr);
  ShowWindow(main, SW_SHOW);
  EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == main && QueueIdle(); }));
  HWND dialog = Make("D", 200, 150, 150, 100, main);
  EnableWindow(main, FALSE);
  ShowWindow(dialog, SW_SHOW);
  EXPECT_TRUE(PumpUntil([&] { return QueueIdle() && ScreenColor(275, 200) == 0xFF0000; }));
  ASSERT_EQ(ScreenColor(275, 200), 0xFF0000);
  ASSERT_TRUE(XDoTool("mousemove 120 120 click 1"));
  // The click is on its way once xdotool has returned: the loop takes it in, and what it raised is
  // on the X server.
  EXPECT_TRUE(PumpUntil(QueueIdle));
  EXPECT_EQ(ScreenColor(275, 200), 0xFF0000) << "the owner came above its dialog";
  EXPECT_EQ(GetActiveWindow(), dialog);
  ASSERT_TRUE(XDoTool("type --delay 20 k"));
  EXPECT_TRUE(PumpUntil([] { return gSdlStackingTyped.size() >= 2; }, 20000));
  EXPECT_EQ(gSdlStackingTyped, "Dk");
  EnableWindow(main, TRUE);
  DestroyWindow(dialog);
  DestroyWindow(main);
}

}  // namespace
