// The menu bar of a top-level window: layout in rows, hit testing, painting, and the commands
// a press on it and the menu keys send.
#include <string>
#include <utility>
#include <vector>

#include "UiTestSupport.h"
#include "platform/ui/HostInput.h"

namespace {

class MenuBarTest : public UiTest {
 protected:
  static HMENU MakeMenu(std::initializer_list<const char*> Items) {
    HMENU m = CreateMenu();
    UINT_PTR id = 1;
    for (const char* text : Items) AppendMenu(m, MF_STRING, id++, text);
    return m;
  }
  // WM_SYSCOMMAND menu commands the window heard: (command, lParam).
  static std::vector<std::pair<WPARAM, LPARAM>> MenuCommands(HWND Wnd) {
    std::vector<std::pair<WPARAM, LPARAM>> out;
    for (const TLogged& e : EntriesOf(Wnd, WM_SYSCOMMAND))
      if ((e.WParam & 0xFFF0) == SC_KEYMENU || (e.WParam & 0xFFF0) == SC_MOUSEMENU) out.emplace_back(e.WParam & 0xFFF0, e.LParam);
    return out;
  }
};

TEST_F(MenuBarTest, BarTakesRowsUnderTheCaption) {
  HWND w = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
  RECT r;
  GetClientRect(w, &r);
  const int plain = r.bottom;
  HMENU m = MakeMenu({"&File", "&Edit", "&Help"});
  ASSERT_TRUE(SetMenu(w, m));
  EXPECT_EQ(GetMenu(w), m);
  GetClientRect(w, &r);
  EXPECT_EQ(r.bottom, plain - GetSystemMetrics(SM_CYMENU));
  RECT first, second, third;
  ASSERT_TRUE(GetMenuItemRect(w, m, 0, &first));
  ASSERT_TRUE(GetMenuItemRect(w, m, 1, &second));
  ASSERT_TRUE(GetMenuItemRect(w, m, 2, &third));
  EXPECT_EQ(first.left, 100 + 4);
  EXPECT_EQ(first.top, 100 + 4 + 19);
  EXPECT_EQ(first.bottom - first.top, GetSystemMetrics(SM_CYMENU));
  EXPECT_EQ(second.left, first.right);
  EXPECT_EQ(third.left, second.right);
  EXPECT_EQ(ScreenOf(w, 0, 0).y, first.bottom);
  EXPECT_FALSE(GetMenuItemRect(w, m, 3, &r));

  // Items that do not fit wrap into a second row.
  for (int i = 0; i < 12; ++i) AppendMenu(m, MF_STRING, 10 + i, "&Measure");
  DrawMenuBar(w);
  GetClientRect(w, &r);
  RECT last;
  ASSERT_TRUE(GetMenuItemRect(w, m, 14, &last));
  EXPECT_GT(last.top, first.top);
  EXPECT_LE(last.right, 100 + 300 - 4);
  EXPECT_EQ(r.bottom, plain - (last.bottom - first.top));
  EXPECT_EQ((last.bottom - first.top) % GetSystemMetrics(SM_CYMENU), 0);

  // Child windows have no bar; taking the bar away gives the room back.
  HWND child = Make(WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, w);
  EXPECT_FALSE(SetMenu(child, MakeMenu({"x"})));
  SetMenu(w, nullptr);
  GetClientRect(w, &r);
  EXPECT_EQ(r.bottom, plain);
  DestroyMenu(m);
}

TEST_F(MenuBarTest, HitTestPaintingAndHilite) {
  HWND w = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
  HMENU m = MakeMenu({"&File", "&Edit"});
  AppendMenu(m, MF_STRING | MF_GRAYED, 3, "&Help");
  SetMenu(w, m);
  Host().ProcessMessages();
  RECT file, help;
  GetMenuItemRect(w, m, 0, &file);
  GetMenuItemRect(w, m, 2, &help);
  EXPECT_EQ(SendMessage(w, WM_NCHITTEST, 0, MAKELPARAM(file.left + 2, file.top + 2)), HTMENU);
  EXPECT_EQ(SendMessage(w, WM_NCHITTEST, 0, MAKELPARAM(380, file.top + 2)), HTMENU);  // the bar's empty end
  EXPECT_EQ(MenuItemFromPoint(w, m, POINT{file.left + 2, file.top + 2}), 0);
  EXPECT_EQ(MenuItemFromPoint(w, m, POINT{380, file.top + 2}), -1);

  auto pixel = [&](int x, int y) { return Host().Pixel(w, x - 100, y - 100); };
  auto count = [&](const RECT& r, COLORREF c) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += pixel(x, y) == c;
    return n;
  };
  EXPECT_EQ(pixel(380, file.top + 2), GetSysColor(COLOR_MENU));
  // A greyed item is embossed: highlight under grey text, no menu text colour.
  EXPECT_GT(count(help, GetSysColor(COLOR_3DHILIGHT)), 5);
  EXPECT_EQ(count(file, GetSysColor(COLOR_3DHILIGHT)), 0);
  // The open item sinks: shadow on its top edge, highlight on its bottom edge.
  EXPECT_TRUE(HiliteMenuItem(w, m, 0, MF_BYPOSITION | MF_HILITE));
  EXPECT_TRUE(GetMenuState(m, 0, MF_BYPOSITION) & MF_HILITE);
  EXPECT_EQ(pixel(file.left + 5, file.top), GetSysColor(COLOR_3DSHADOW));
  EXPECT_EQ(pixel(file.left + 5, file.bottom - 1), GetSysColor(COLOR_3DHILIGHT));
  HiliteMenuItem(w, m, 0, MF_BYPOSITION | MF_UNHILITE);
  EXPECT_EQ(pixel(file.left + 5, file.top), GetSysColor(COLOR_MENU));
  EXPECT_EQ(GetMenuState(m, 3, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
  EXPECT_EQ(GetMenuState(m, 9, MF_BYCOMMAND), static_cast<UINT>(-1));
}

TEST_F(MenuBarTest, PressAndMenuKeysSendMenuCommands) {
  HWND w = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
  HMENU m = MakeMenu({"&File", "&Edit"});
  SetMenu(w, m);
  SetFocus(w);
  Host().ProcessMessages();
  RECT edit;
  GetMenuItemRect(w, m, 1, &edit);
  Log().clear();
  Host().Click(edit.left + 3, edit.top + 4);
  Host().ProcessMessages();
  ASSERT_EQ(MenuCommands(w).size(), 1u);
  EXPECT_EQ(MenuCommands(w)[0], (std::pair<WPARAM, LPARAM>{SC_MOUSEMENU, MAKELPARAM(edit.left + 3, edit.top + 4)}));

  // A keystroke (k), a key the host found held or let go as the desktop's focus moved (s), a
  // character typed with Alt from a key the host could not name (c).
  struct TInput {
    char How;
    int Key;
    bool Down;
  };
  struct Case {
    const char* Name;
    std::vector<TInput> Keys;
    std::vector<LPARAM> Commands;  // SC_KEYMENU lParams
  };
  const Case cases[] = {
      {"Alt alone", {{'k', VK_MENU, true}, {'k', VK_MENU, false}}, {0}},
      {"F10 alone", {{'k', VK_F1 + 9, true}, {'k', VK_F1 + 9, false}}, {0}},
      {"Alt+E", {{'k', VK_MENU, true}, {'k', 'E', true}, {'k', 'E', false}, {'k', VK_MENU, false}}, {'e'}},
      {"Alt+Shift", {{'k', VK_MENU, true}, {'k', VK_SHIFT, true}, {'k', VK_SHIFT, false}, {'k', VK_MENU, false}}, {}},
      {"plain E", {{'k', 'E', true}, {'k', 'E', false}}, {}},
      // Alt pressed in another window, found held as this one gets the focus, then let go.
      {"Alt found held", {{'s', VK_MENU, true}, {'k', VK_MENU, false}}, {}},
      // Alt pressed here, let go while another window had the focus, pressed alone again.
      {"Alt let go away", {{'k', VK_MENU, true}, {'s', VK_MENU, false}, {'k', VK_MENU, true}, {'k', VK_MENU, false}}, {0}},
      {"Alt with a character only", {{'k', VK_MENU, true}, {'c', 'e', true}, {'k', VK_MENU, false}}, {'e'}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Log().clear();
    for (const TInput& in : c.Keys) {
      if (in.How == 'c') HostInjectChar(static_cast<Byte>(in.Key), true);
      else if (in.How == 's') HostSyncKey(in.Key, in.Down);
      else in.Down ? Host().KeyDown(in.Key) : Host().KeyUp(in.Key);
    }
    Host().ProcessMessages();
    std::vector<LPARAM> got;
    for (auto [command, lParam] : MenuCommands(w)) {
      EXPECT_EQ(command, SC_KEYMENU);
      got.push_back(lParam);
    }
    EXPECT_EQ(got, c.Commands);
  }
  // A key found held reaches no window, but the key state has it.
  Log().clear();
  HostSyncKey(VK_MENU, true);
  Host().ProcessMessages();
  EXPECT_LT(GetKeyState(VK_MENU), 0);
  EXPECT_TRUE(EntriesOf(w, WM_SYSKEYDOWN).empty());
  HostSyncKey(VK_MENU, false);
  Host().ProcessMessages();
  EXPECT_GE(GetKeyState(VK_MENU), 0);
  EXPECT_TRUE(EntriesOf(w, WM_SYSKEYUP).empty());
  // Alt with a click in between opens nothing.
  Log().clear();
  Host().KeyDown(VK_MENU);
  const POINT inside = ScreenOf(w, 20, 20);
  Host().Click(inside.x, inside.y);
  Host().KeyUp(VK_MENU);
  Host().ProcessMessages();
  EXPECT_TRUE(MenuCommands(w).empty());
}

// Shift+F10 (on its press) and the Menu key (on its release) ask the window with the focus for its
// context menu at no point, (-1, -1); unhandled, the request goes up to the parent. Neither opens
// the menu bar.
TEST_F(MenuBarTest, ContextMenuKeysAskTheFocusedWindowForItsMenu) {
  HWND top = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
  SetMenu(top, MakeMenu({"&File"}));
  HWND child = Make(WS_CHILD | WS_VISIBLE, 10, 10, 100, 50, top);
  SetFocus(child);
  Host().ProcessMessages();
  const LPARAM none = MAKELPARAM(-1, -1);
  struct Case {
    const char* Name;
    std::vector<std::pair<int, bool>> Keys;
    std::size_t Requests;
  };
  const Case cases[] = {
      {"Shift+F10", {{VK_SHIFT, true}, {VK_F1 + 9, true}, {VK_F1 + 9, false}, {VK_SHIFT, false}}, 1},
      {"Menu", {{VK_APPS, true}, {VK_APPS, false}}, 1},
      {"F10", {{VK_F1 + 9, true}, {VK_F1 + 9, false}}, 0},
      {"Ctrl+Shift+F10", {{VK_CONTROL, true}, {VK_SHIFT, true}, {VK_F1 + 9, true}, {VK_F1 + 9, false},
                          {VK_SHIFT, false}, {VK_CONTROL, false}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Log().clear();
    for (auto [key, down] : c.Keys) down ? Host().KeyDown(key) : Host().KeyUp(key);
    Host().ProcessMessages();
    const std::vector<TLogged> asked = EntriesOf(child, WM_CONTEXTMENU);
    ASSERT_EQ(asked.size(), c.Requests);
    ASSERT_EQ(EntriesOf(top, WM_CONTEXTMENU).size(), c.Requests) << "unhandled, it goes up";
    for (const TLogged& e : asked) {
      EXPECT_EQ(e.WParam, reinterpret_cast<WPARAM>(child));
      EXPECT_EQ(e.LParam, none);
    }
    EXPECT_EQ(MenuCommands(top).size(), c.Name == std::string("F10") ? 1u : 0u);
  }
}

TEST_F(MenuBarTest, WindowTakesItsMenuAlong) {
  HWND w = Make(WS_OVERLAPPEDWINDOW, 0, 0, 200, 100);
  HMENU m = MakeMenu({"&File"});
  HMENU spare = MakeMenu({"&Edit"});
  SetMenu(w, m);
  DestroyWindow(w);
  EXPECT_EQ(GetMenuItemCount(m), -1);
  EXPECT_EQ(GetMenuItemCount(spare), 1);
  EXPECT_TRUE(DestroyMenu(spare));
  EXPECT_FALSE(DestroyMenu(spare));
}

}  // namespace
