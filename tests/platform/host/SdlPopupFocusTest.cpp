// Popups on a plain X server (no window manager): they neither take the activation nor keep the
// keyboard, and a click gives a window the keyboard. Keys are typed for real with xdotool.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/WinUser.h"
#include "support/Tools.h"
#include "SdlTestLoop.h"
#include "support/XInput.h"

namespace {

std::string gTyped;  // "<window letter><char>" per WM_CHAR
int gDeactivations = 0;
LRESULT FocusProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_CHAR) {
    char title[8] = {};
    GetWindowText(w, title, sizeof title);
    gTyped += title[0];
    gTyped += static_cast<char>(wp);
  }
  if (m == WM_ACTIVATE && LOWORD(wp) == WA_INACTIVE) ++gDeactivations;
  return DefWindowProc(w, m, wp, lp);
}

HWND Make(const char* title, DWORD ex, int x, HWND owner) {
  return CreateWindowEx(ex, "SdlFocus", title, WS_POPUP, x, 100, 150, 100, owner, nullptr, nullptr, nullptr);
}

class SdlPopupFocus : public SdlOnXvfbTest {
 protected:
  void SetUp() override {
    RequireTools({"xdotool"});
    StartHost(FocusProc, "SdlFocus");
    gTyped.clear();
    gDeactivations = 0;
  }
  // Types `keys` on the X server's keyboard and waits until they arrive somewhere (each as the
  // window's title and the letter), for at most EventWaitMs.
  std::string Type(const char* keys) {
    gTyped.clear();
    EXPECT_TRUE(XDoTool("type --delay 20 " + std::string(keys)));
    EXPECT_TRUE(PumpUntil([&] { return gTyped.size() >= 2 * std::string(keys).size(); }));
    return gTyped;
  }
};

TEST_F(SdlPopupFocus, PopupsLeaveTheKeyboardWithTheirOwner) {
  HWND main = Make("M", 0, 100, nullptr);
  ShowWindow(main, SW_SHOW);
  ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == main; }));
  EXPECT_EQ(Type("a"), "Ma");

  // A list or menu shown without activating: the owner stays active and keeps the keyboard.
  HWND popup = Make("P", WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, 200, main);
  ShowWindow(popup, SW_SHOWNA);
  // Shown, the focus SDL gives it handed back, and what the X server said of that taken in.
  EXPECT_TRUE(PumpUntil([] { return XFocusName() == "M" && QueueIdle(); }));
  EXPECT_EQ(GetActiveWindow(), main);
  EXPECT_EQ(gDeactivations, 0);
  EXPECT_EQ(Type("b"), "Mb");
  DestroyWindow(popup);
  EXPECT_TRUE(PumpUntil([] { return XFocusName() == "M" && QueueIdle(); }));
  EXPECT_EQ(Type("c"), "Mc");

  // A dialog takes the keyboard; when it goes, the keyboard goes back to its owner.
  HWND dialog = Make("D", 0, 300, main);
  ShowWindow(dialog, SW_SHOW);
  EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == dialog; }));
  EXPECT_EQ(Type("d"), "Dd");
  DestroyWindow(dialog);
  EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == main; }));
  EXPECT_EQ(Type("e"), "Me");
  DestroyWindow(main);
}

TEST_F(SdlPopupFocus, ClickGivesTheKeyboard) {
  HWND a = Make("A", 0, 100, nullptr);
  ShowWindow(a, SW_SHOW);
  // Its activation by the X server's focus taken in before the next window shows.
  EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == a && XFocusName() == "A" && QueueIdle(); }));
  HWND b = Make("B", 0, 400, nullptr);
  ShowWindow(b, SW_SHOW);
  EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == b; }));
  EXPECT_EQ(Type("x"), "Bx");
  ASSERT_TRUE(XDoTool("mousemove 150 150 click 1"));
  EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == a; }));
  EXPECT_EQ(Type("y"), "Ay");
  DestroyWindow(a);
  DestroyWindow(b);
}

}  // namespace
