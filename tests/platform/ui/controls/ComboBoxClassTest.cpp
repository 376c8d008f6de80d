// Combo boxes: an item chosen from the drop-down list with the mouse and with keys.
#include "ControlTestSupport.h"

namespace {

class ComboBoxTest : public ControlTest {
 protected:
  HWND MakeCombo(DWORD kind) {
    HWND c = Child(WC_COMBOBOX, "", kind | WS_VSCROLL, 20, 20, 150, 200, 4);
    for (const char* s : {"red", "green", "blue", "cyan", "magenta"})
      SendMessage(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    Host().ProcessMessages();
    Log().clear();
    return c;
  }
  static HWND ListOf(HWND combo) {
    // The open list is the topmost visible "ComboLBox" popup.
    struct Find {
      HWND Found = nullptr;
      static BOOL Each(HWND h, LPARAM p) {
        char cls[32];
        GetClassName(h, cls, sizeof cls);
        if (std::string(cls) == WC_COMBOLBOX && IsWindowVisible(h)) reinterpret_cast<Find*>(p)->Found = h;
        return TRUE;
      }
    } f;
    EnumWindows(&Find::Each, reinterpret_cast<LPARAM>(&f));
    return f.Found;
  }
};

TEST_F(ComboBoxTest, DropDownListChosenWithTheMouse) {
  HWND c = MakeCombo(CBS_DROPDOWNLIST);
  RECT wr;
  GetWindowRect(c, &wr);
  EXPECT_LT(wr.bottom - wr.top, 40);  // only the field stays; the rest was the list's height
  ClickAt(c, wr.right - wr.left - 8, 8);  // the arrow button
  EXPECT_EQ(GetFocus(), c);
  EXPECT_TRUE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(CountCommand(4, CBN_DROPDOWN), 1);
  HWND list = ListOf(c);
  ASSERT_NE(list, nullptr);
  RECT lr;
  GetWindowRect(list, &lr);
  EXPECT_EQ(lr.top, wr.bottom);  // opens right below the field
  RECT item;
  SendMessage(list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item));
  Log().clear();
  ClickAt(list, 10, (item.top + item.bottom) / 2);
  EXPECT_FALSE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_FALSE(IsWindowVisible(list));
  EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(TextOf(c), "blue");
  EXPECT_EQ(Commands(4), (std::vector<WORD>{CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
  // Open again and click away: the choice stays.
  Log().clear();
  ClickAt(c, wr.right - wr.left - 8, 8);
  ClickAt(FParent, 350, 250);
  EXPECT_FALSE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(CountCommand(4, CBN_SELENDCANCEL), 1);
  EXPECT_EQ(CountCommand(4, CBN_SELCHANGE), 0);
}

TEST_F(ComboBoxTest, DropDownListChosenWithKeys) {
  HWND c = MakeCombo(CBS_DROPDOWNLIST);
  SetFocus(c);
  Host().ProcessMessages();
  Press(VK_DOWN);  // closed: arrows change the choice at once
  EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 0);
  Press(VK_DOWN);
  EXPECT_EQ(TextOf(c), "green");
  EXPECT_EQ(CountCommand(4, CBN_SELCHANGE), 2);
  Type("m");  // first letter jumps
  EXPECT_EQ(TextOf(c), "magenta");
  Press(VK_F1 + 3);  // F4 opens
  EXPECT_TRUE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
  Log().clear();
  Press(VK_UP);
  Press(VK_UP);
  Press(VK_ESCAPE);  // cancel puts the choice back, and says so
  EXPECT_FALSE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(TextOf(c), "magenta");
  EXPECT_EQ(Commands(4), (std::vector<WORD>{CBN_SELCHANGE, CBN_SELCHANGE, CBN_SELCHANGE, CBN_SELENDCANCEL, CBN_CLOSEUP}));
  Press(VK_F1 + 3);
  Press(VK_HOME);
  Log().clear();
  Press(VK_RETURN);
  EXPECT_EQ(TextOf(c), "red");
  EXPECT_EQ(Commands(4), (std::vector<WORD>{CBN_SELENDOK, CBN_CLOSEUP}));  // the change was told on Home
  EXPECT_FALSE(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0));
  // The focused field shows its text highlighted.
  EXPECT_EQ(PixelOf(c, 100, 4), GetSysColor(COLOR_HIGHLIGHT));
}

TEST_F(ComboBoxTest, DropDownWithEditField) {
  HWND c = MakeCombo(CBS_DROPDOWN);
  SendMessage(c, CB_SETCURSEL, 3, 0);
  EXPECT_EQ(TextOf(c), "cyan");
  SetFocus(c);
  Host().ProcessMessages();
  HWND edit = GetFocus();
  EXPECT_TRUE(IsChild(c, edit));
  Type("teal");  // replaces the selected text
  EXPECT_EQ(TextOf(c), "teal");
  EXPECT_EQ(CountCommand(4, CBN_EDITCHANGE), 4);
  Press(VK_DOWN);
  EXPECT_EQ(TextOf(c), "magenta");
  EXPECT_EQ(CountCommand(4, CBN_SELCHANGE), 1);
}

}  // namespace
