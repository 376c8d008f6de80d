// The edit's context menu: opened by the right button or from the keyboard, its items enabled as
// the edit's state allows, in the user's language, and each doing its command.
#include "ControlTestSupport.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/UserLanguage.h"
#include "platform/ui/MenuItemPaint.h"

namespace {

class EditContextMenuTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    Hook = SetWindowsHookEx(WH_CALLWNDPROC, &EditContextMenuTest::OnSent, nullptr, 0);
  }
  void TearDown() override {
    UnhookWindowsHookEx(Hook);
    Self() = nullptr;
    ControlTest::TearDown();
  }
  HWND MakeEdit(const char* text, DWORD style = ES_AUTOHSCROLL) {
    HWND e = Child(WC_EDIT, text, WS_TABSTOP | style, 10, 10, 200, 21, 5, WS_EX_CLIENTEDGE);
    SetFocus(e);
    Host().ProcessMessages();
    return e;
  }
  // Opens the menu with a right click on the edit; Act runs once it waits, with its menu.
  void RightClickAndThen(HWND Edit, std::function<void(HMENU)> AAct) {
    Self() = this;
    Act = std::move(AAct);
    Acted = false;
    const POINT p = ScreenOf(Edit, 20, 5);
    Host().Click(p.x, p.y, TMouseButton::Right);
    Host().ProcessMessages();
    EXPECT_TRUE(Acted);
  }
  // The grey flag of each command: Undo, Cut, Copy, Paste, Delete, Select All.
  static std::vector<bool> Greyed(HMENU Menu) {
    std::vector<bool> out;
    for (UINT id : {WM_UNDO, WM_CUT, WM_COPY, WM_PASTE, WM_CLEAR, static_cast<UINT>(EM_SETSEL)})
      out.push_back((GetMenuState(Menu, id, MF_BYCOMMAND) & MF_GRAYED) != 0);
    return out;
  }
  void ChooseRow(int Row) {
    int y = kMenuEdge;
    for (int i = 0; i < Row; ++i) y += GetMenuState(MenuShown, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR ? kMenuSeparatorHeight : kMenuItemHeight;
    const POINT p = ScreenOf(MenuWindow, 30, y + kMenuItemHeight / 2);
    Host().Click(p.x, p.y);
  }
  static std::pair<int, int> SelOf(HWND e) {
    DWORD a = 0, b = 0;
    SendMessage(e, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    return {static_cast<int>(a), static_cast<int>(b)};
  }

  HHOOK Hook = nullptr;
  HWND MenuWindow = nullptr;
  HMENU MenuShown = nullptr;
  std::function<void(HMENU)> Act;
  bool Acted = false;

  static EditContextMenuTest*& Self() {
    static EditContextMenuTest* self = nullptr;
    return self;
  }
  static LRESULT OnSent(int Code, WPARAM WParam, LPARAM LParam) {
    const auto* m = reinterpret_cast<const CWPSTRUCT*>(LParam);
    EditContextMenuTest* t = Self();
    if (t && m->message == WM_ENTERIDLE && !t->Acted) {
      t->Acted = true;
      t->MenuWindow = reinterpret_cast<HWND>(m->lParam);
      t->MenuShown = reinterpret_cast<HMENU>(SendMessage(t->MenuWindow, MN_GETHMENU, 0, 0));
      t->Act(t->MenuShown);
    }
    return CallNextHookEx(nullptr, Code, WParam, LParam);
  }
};

TEST_F(EditContextMenuTest, ItemsFollowTheEditsStateAndDoTheirCommands) {
  HWND e = MakeEdit("hello world");
  SendMessage(e, EM_SETSEL, 6, 11);
  RightClickAndThen(e, [&](HMENU m) {
    ASSERT_EQ(GetMenuItemCount(m), 8);
    // Nothing to undo; the clipboard may hold text from other tests, so Paste is not asked here.
    const auto g = Greyed(m);
    EXPECT_TRUE(g[0]);
    EXPECT_FALSE(g[1] || g[2] || g[4] || g[5]);
    ChooseRow(2);  // Cut
  });
  EXPECT_EQ(TextOf(e), "hello ");
  EXPECT_EQ(GetFocus(), e);
  RightClickAndThen(e, [&](HMENU m) {
    const auto g = Greyed(m);
    EXPECT_FALSE(g[0]);  // the cut can be undone
    EXPECT_TRUE(g[1] || g[2] || g[4]);  // no selection
    EXPECT_FALSE(g[3]);  // "world" is on the clipboard
    ChooseRow(4);  // Paste
  });
  EXPECT_EQ(TextOf(e), "hello world");
  RightClickAndThen(e, [&](HMENU) { ChooseRow(7); });  // Select All
  EXPECT_EQ(SelOf(e), std::make_pair(0, 11));
  RightClickAndThen(e, [&](HMENU m) {
    EXPECT_TRUE(Greyed(m)[5]);  // all selected already
    ChooseRow(5);  // Delete
  });
  EXPECT_EQ(TextOf(e), "");
  RightClickAndThen(e, [&](HMENU) { ChooseRow(0); });  // Undo
  EXPECT_EQ(TextOf(e), "hello world");
}

TEST_F(EditContextMenuTest, ReadOnlyAndPasswordEditsAndTheKeyboard) {
  HWND ro = MakeEdit("fixed", ES_AUTOHSCROLL | ES_READONLY);
  SendMessage(ro, EM_SETSEL, 0, 3);
  RightClickAndThen(ro, [&](HMENU m) {
    EXPECT_EQ(Greyed(m), (std::vector<bool>{true, true, false, true, true, false}));
    Host().PressKey(VK_ESCAPE);
  });
  DestroyWindow(ro);
  HWND pw = MakeEdit("secret", ES_AUTOHSCROLL | ES_PASSWORD);
  SendMessage(pw, EM_SETSEL, 0, 3);
  // From the keyboard (Shift+F10 reaches the edit as a point of -1, -1) the menu opens over the edit.
  Self() = this;
  Acted = false;
  Act = [&](HMENU m) {
    const auto g = Greyed(m);
    EXPECT_TRUE(g[1] && g[2]);  // nothing leaves a password edit
    EXPECT_FALSE(g[4]);
    RECT menu, edit;
    GetWindowRect(MenuWindow, &menu);
    GetWindowRect(pw, &edit);
    EXPECT_TRUE(menu.left > edit.left && menu.left < edit.right && menu.top > edit.top && menu.top < edit.bottom);
    Host().PressKey(VK_ESCAPE);
  };
  SendMessage(pw, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pw), MAKELPARAM(-1, -1));
  EXPECT_TRUE(Acted);
  EXPECT_EQ(TextOf(pw), "secret");
}

TEST_F(EditContextMenuTest, ItemsSpeakTheUsersLanguage) {
  HWND e = MakeEdit("text");
  const struct {
    TUserLanguage Language;
    AnsiString First, Last;
  } cases[] = {{TUserLanguage::English, "&Undo", "Select &All"},
               {TUserLanguage::Russian, "&Отменить"_cp1251, "Выделить &все"_cp1251}};
  for (const auto& c : cases) {
    TUserLanguageGuard language(c.Language);
    RightClickAndThen(e, [&](HMENU m) {
      char text[64];
      GetMenuString(m, 0, text, sizeof text, MF_BYPOSITION);
      EXPECT_EQ(AnsiString(text), c.First);
      GetMenuString(m, 7, text, sizeof text, MF_BYPOSITION);
      EXPECT_EQ(AnsiString(text), c.Last);
      Host().PressKey(VK_ESCAPE);
    });
  }
}

}  // namespace
