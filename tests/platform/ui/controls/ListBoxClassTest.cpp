// List boxes: items, selection by click and keys, scrolling, item geometry and owner draw.
#include "ControlTestSupport.h"

namespace {

class ListBoxTest : public ControlTest {
 protected:
  HWND MakeList(DWORD style, int count, int x = 10) {
    HWND l = Child(WC_LISTBOX, "", LBS_NOTIFY | WS_VSCROLL | style, x, 10, 120, 100, 3, WS_EX_CLIENTEDGE);
    for (int i = 0; i < count; ++i) {
      std::string s = "item " + std::to_string(i);
      SendMessage(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str()));
    }
    Host().ProcessMessages();
    Log().clear();
    return l;
  }
  static std::string ItemText(HWND l, int i) {
    char buf[256];
    LRESULT n = SendMessage(l, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
    return n < 0 ? "" : std::string(buf, static_cast<size_t>(n));
  }
};

TEST_F(ListBoxTest, ItemsInsertDeleteAndSort) {
  HWND l = MakeList(LBS_SORT, 0);
  for (const char* s : {"pear", "Apple", "fig"}) SendMessage(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  EXPECT_EQ(ItemText(l, 0), "Apple");
  EXPECT_EQ(ItemText(l, 1), "fig");
  EXPECT_EQ(ItemText(l, 2), "pear");
  EXPECT_EQ(SendMessage(l, LB_INSERTSTRING, 1, reinterpret_cast<LPARAM>("kiwi")), 1);  // no sorting on insert
  EXPECT_EQ(SendMessage(l, LB_INSERTSTRING, 9, reinterpret_cast<LPARAM>("x")), LB_ERR);
  SendMessage(l, LB_SETCURSEL, 3, 0);
  EXPECT_EQ(SendMessage(l, LB_DELETESTRING, 0, 0), 3);
  EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 2);  // the selection follows its item
  EXPECT_EQ(ItemText(l, 2), "pear");
  EXPECT_EQ(SendMessage(l, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("PE")), 2);
  EXPECT_EQ(SendMessage(l, LB_SETCURSEL, 7, 0), LB_ERR);
  EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), LB_ERR);
  SendMessage(l, LB_RESETCONTENT, 0, 0);
  EXPECT_EQ(SendMessage(l, LB_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(Commands(3).size(), 0u);  // programmatic changes notify nobody
}

TEST_F(ListBoxTest, SelectedByClickAndKeys) {
  HWND l = MakeList(0, 30);
  int h = static_cast<int>(SendMessage(l, LB_GETITEMHEIGHT, 0, 0));
  ASSERT_GT(h, 0);
  ClickAt(l, 20, 2 * h + h / 2);
  EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(CountCommand(3, LBN_SELCHANGE), 1);
  EXPECT_EQ(GetFocus(), l);
  // The selected item is painted highlighted.
  EXPECT_EQ(PixelOf(l, 80, 2 * h + 1), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(PixelOf(l, 80, 1 * h + 1), GetSysColor(COLOR_WINDOW));
  Press(VK_DOWN);
  EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 3);
  Press(VK_END);
  EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 29);
  EXPECT_GT(SendMessage(l, LB_GETTOPINDEX, 0, 0), 0);  // scrolled to show it
  RECT r;
  SendMessage(l, LB_GETITEMRECT, 29, reinterpret_cast<LPARAM>(&r));
  RECT c;
  GetClientRect(l, &c);
  EXPECT_LE(r.bottom, c.bottom);
  EXPECT_EQ(GetScrollPos(l, SB_VERT), SendMessage(l, LB_GETTOPINDEX, 0, 0));
  Press(VK_HOME);
  EXPECT_EQ(SendMessage(l, LB_GETTOPINDEX, 0, 0), 0);
  EXPECT_EQ(CountCommand(3, LBN_SELCHANGE), 4);
  // A double click tells the parent.
  POINT p = ScreenOf(l, 20, h / 2);
  Host().Click(p.x, p.y);
  Host().Click(p.x, p.y);
  Host().ProcessMessages();
  EXPECT_EQ(CountCommand(3, LBN_DBLCLK), 1);
}

TEST_F(ListBoxTest, TopIndexItemRectAndItemFromPoint) {
  HWND l = MakeList(0, 30);
  int h = static_cast<int>(SendMessage(l, LB_GETITEMHEIGHT, 0, 0));
  EXPECT_EQ(SendMessage(l, LB_SETTOPINDEX, 5, 0), LB_OKAY);
  EXPECT_EQ(SendMessage(l, LB_GETTOPINDEX, 0, 0), 5);
  RECT r;
  ASSERT_EQ(SendMessage(l, LB_GETITEMRECT, 7, reinterpret_cast<LPARAM>(&r)), 1);
  EXPECT_EQ(r.top, 2 * h);
  EXPECT_EQ(r.bottom, 3 * h);
  EXPECT_EQ(SendMessage(l, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, 2 * h + 1)), MAKELRESULT(7, 0));
  EXPECT_EQ(HIWORD(static_cast<DWORD>(SendMessage(l, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, 500)))), 1);
  SendMessage(l, LB_SETITEMHEIGHT, 0, MAKELPARAM(20, 0));
  EXPECT_EQ(SendMessage(l, LB_GETITEMHEIGHT, 0, 0), 20);
  SendMessage(l, LB_GETITEMRECT, 6, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(r.top, 20);
  // Clicking the bar's lower arrow scrolls one item.
  SCROLLBARINFO sbi;
  ASSERT_TRUE(GetScrollBarInfo(l, OBJID_VSCROLL, &sbi));
  Host().Click((sbi.rcScrollBar.left + sbi.rcScrollBar.right) / 2, sbi.rcScrollBar.bottom - 4);
  Host().ProcessMessages();
  EXPECT_EQ(SendMessage(l, LB_GETTOPINDEX, 0, 0), 6);
}

TEST_F(ListBoxTest, OwnerDrawFixedAndVariable) {
  std::vector<std::pair<UINT, UINT>> drawn;  // item, state
  ParentHandler = [&](HWND, UINT m, WPARAM, LPARAM lp, LRESULT& r) {
    if (m == WM_MEASUREITEM) {
      auto* mi = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
      EXPECT_EQ(mi->CtlType, ODT_LISTBOX);
      mi->itemHeight = 10 + mi->itemID * 5;
      r = TRUE;
      return true;
    }
    if (m == WM_DRAWITEM) {
      auto* di = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
      drawn.emplace_back(di->itemID, di->itemState);
      FillRect(di->hDC, &di->rcItem, static_cast<HBRUSH>(GetStockObject((di->itemState & ODS_SELECTED) ? BLACK_BRUSH : GRAY_BRUSH)));
      r = TRUE;
      return true;
    }
    return false;
  };
  HWND fixed = MakeList(LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, 3);
  EXPECT_EQ(SendMessage(fixed, LB_GETITEMHEIGHT, 0, 0), 10);  // measured once, as item 0
  HWND var = MakeList(LBS_OWNERDRAWVARIABLE, 3, 200);
  EXPECT_EQ(SendMessage(var, LB_GETITEMHEIGHT, 2, 0), 20);
  RECT r;
  SendMessage(var, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(r.top, 10 + 15);
  drawn.clear();
  ClickAt(var, 5, 10 + 15 + 3);
  EXPECT_EQ(SendMessage(var, LB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(PixelOf(var, 50, 30), RGB(0, 0, 0));
  EXPECT_EQ(PixelOf(var, 50, 5), RGB(128, 128, 128));
  bool selectedDrawn = false;
  for (auto [item, state] : drawn) selectedDrawn |= item == 2 && (state & ODS_SELECTED) && (state & ODS_FOCUS);
  EXPECT_TRUE(selectedDrawn);
}

}  // namespace
