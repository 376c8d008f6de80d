// Tracked popup menus: chosen by mouse, keys and accelerators, dismissed by Escape or a press
// outside, placed on the screen, their owner told; the edit's context menu built on them.
#include "UiTestSupport.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/UserLanguage.h"
#include "platform/ui/MenuItemPaint.h"
#include "platform/ui/controls/StandardControls.h"

namespace {

class TrackPopupMenuTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Owner = Make(WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, nullptr, [this](HWND, UINT m, WPARAM, LPARAM lp, LRESULT&) {
      if (m == WM_ENTERIDLE && !Acted && Act) {
        Acted = true;
        MenuWnd = reinterpret_cast<HWND>(lp);
        Act();
      }
      return false;
    });
    Menu = CreatePopupMenu();
    AppendMenu(Menu, MF_STRING, 11, "&One");
    AppendMenu(Menu, MF_STRING, 12, "&Two\tCtrl+T");
    AppendMenu(Menu, MF_SEPARATOR, 0, nullptr);
    AppendMenu(Menu, MF_GRAYED, 13, "&Grey");
    AppendMenu(Menu, MF_STRING | MF_CHECKED, 14, "&Four");
    Host().ProcessMessages();
    Log().clear();
  }
  void TearDown() override {
    DestroyMenu(Menu);
    UiTest::TearDown();
  }
  // Runs the menu at (x, y) of the screen; Act runs once the menu waits for input.
  UINT Track(std::function<void()> AAct, UINT Flags = TPM_RETURNCMD, int X = 150, int Y = 150) {
    Act = std::move(AAct);
    Acted = false;
    const auto r = static_cast<UINT>(TrackPopupMenu(Menu, Flags, X, Y, 0, Owner, nullptr));
    EXPECT_TRUE(Acted);
    EXPECT_FALSE(IsWindow(MenuWnd));  // gone again
    Host().ProcessMessages();
    return r;
  }
  // The screen point in the middle of the menu's row `Row` (separators count as rows).
  POINT RowPoint(int Row) {
    int y = kMenuEdge;
    for (int i = 0; i < Row; ++i) y += GetMenuState(Menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR ? kMenuSeparatorHeight : kMenuItemHeight;
    return ScreenOf(MenuWnd, 30, y + kMenuItemHeight / 2);
  }
  void ClickRow(int Row) {
    const POINT p = RowPoint(Row);
    Host().MoveMouse(p.x, p.y);
    Host().Click(p.x, p.y);
  }
  HWND Owner = nullptr, MenuWnd = nullptr;
  HMENU Menu = nullptr;
  std::function<void()> Act;
  bool Acted = false;
};

TEST_F(TrackPopupMenuTest, ChosenByMouseKeysAndAccelerators) {
  EXPECT_EQ(Track([&] {
              RECT r;
              GetWindowRect(MenuWnd, &r);
              EXPECT_EQ(r.left, 150);
              EXPECT_EQ(r.top, 150);
              EXPECT_EQ(r.bottom - r.top, 2 * kMenuEdge + 4 * kMenuItemHeight + kMenuSeparatorHeight);
              EXPECT_EQ(reinterpret_cast<HMENU>(SendMessage(MenuWnd, MN_GETHMENU, 0, 0)), Menu);
              EXPECT_EQ(GetCapture(), MenuWnd);
              ClickRow(1);
            }),
            12u);
  EXPECT_EQ(Track([&] { ClickRow(3); Host().PressKey(VK_ESCAPE); }), 0u);  // a disabled item stays open
  EXPECT_EQ(Track([&] { ClickRow(2); Host().PressKey(VK_ESCAPE); }), 0u);  // so does the separator
  // Down skips the separator, Up wraps round; Enter on a disabled item does nothing.
  EXPECT_EQ(Track([] {
              for (int vk : {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN, VK_DOWN, VK_RETURN}) Host().PressKey(vk);
            }),
            14u);
  EXPECT_EQ(Track([] {
              for (int vk : {VK_UP, VK_UP, VK_UP, VK_RETURN}) Host().PressKey(vk);  // Four, Grey, Two
            }),
            12u);
  // A letter chooses its item: in Russian text too.
  EXPECT_EQ(Track([] { Host().TypeText("f"); }), 14u);
  AppendMenu(Menu, MF_STRING, 15, "&\xC2\xFB\xE4\xE5\xEB\xE8\xF2\xFC");  // "&Выделить" in CP1251
  EXPECT_EQ(Track([] { Host().TypeText("\xE2"); }), 15u);  // "в"
}

TEST_F(TrackPopupMenuTest, DismissedByAPressOutsideAndTheOwnerToldWithoutReturnCmd) {
  EXPECT_EQ(Track([] { Host().Click(20, 20); }), 0u);
  EXPECT_EQ(MessagesOf(Owner, {WM_ENTERMENULOOP, WM_INITMENUPOPUP, WM_EXITMENULOOP}),
            (std::vector<UINT>{WM_ENTERMENULOOP, WM_INITMENUPOPUP, WM_EXITMENULOOP}));
  Log().clear();
  // Without TPM_RETURNCMD the choice comes as WM_COMMAND.
  EXPECT_EQ(Track([&] { ClickRow(0); }, TPM_RIGHTBUTTON), 1u);
  const auto commands = EntriesOf(Owner, WM_COMMAND);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].WParam, 11u);
  // The right button chooses only with TPM_RIGHTBUTTON.
  EXPECT_EQ(Track([&] {
              const POINT p = RowPoint(0);
              Host().Click(p.x, p.y, TMouseButton::Right);
              Host().PressKey(VK_ESCAPE);
            }),
            0u);
  EXPECT_EQ(Track([&] {
              const POINT p = RowPoint(0);
              Host().Click(p.x, p.y, TMouseButton::Right);
            }, TPM_RETURNCMD | TPM_RIGHTBUTTON),
            11u);
  EXPECT_EQ(TrackPopupMenu(reinterpret_cast<HMENU>(12345), TPM_RETURNCMD, 0, 0, 0, Owner, nullptr), 0);
}

TEST_F(TrackPopupMenuTest, KeptOnTheScreenAndNeverActivated) {
  SetFocus(Owner);
  const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  Track([&] {
    RECT r;
    GetWindowRect(MenuWnd, &r);
    EXPECT_EQ(r.right, sw - 5);  // opens to the left and above the point
    EXPECT_EQ(r.bottom, sh - 5);
    EXPECT_EQ(GetActiveWindow(), Owner);
    EXPECT_EQ(GetFocus(), Owner);
    Host().PressKey(VK_ESCAPE);
  }, TPM_RETURNCMD, sw - 5, sh - 5);
  Track([&] {
    RECT r;
    GetWindowRect(MenuWnd, &r);
    EXPECT_EQ(r.right, 200);
    EXPECT_EQ(r.bottom, 150);
    Host().PressKey(VK_ESCAPE);
  }, TPM_RETURNCMD | TPM_RIGHTALIGN | TPM_BOTTOMALIGN, 200, 150);
}

}  // namespace
