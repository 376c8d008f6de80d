// List boxes: items, selection by click and keys (one item, toggled items, extended ranges),
// scrolling (also across a horizontal extent), item geometry, owner draw and items without data.
#include "ControlTestSupport.h"

namespace {

// Builds real list boxes inside the logging parent, drives them with messages or simulated mouse
// and key input, and reads the outcome back through queries, WM_COMMAND codes and painted pixels.
// MakeList is the usual entry: it fills the list, records its item height in FHeight and empties
// the log, so a later CountCommand sees just what the test itself caused. ClickItem and ItemPoint
// turn an item index into a screen point from that height. FHeight is shared by all lists of a
// test and holds the value of the list measured last, so index-based clicks belong to that list.
class ListBoxTest : public ControlTest {
 protected:
  // LBS_NOTIFY is added to the caller's style because the parent gets no LBN_ codes without it.
  // Every list made here has control id 3, so Commands(3) mixes the notifications of two lists in
  // one test; x places the second beside the first.
  HWND MakeList(DWORD style, int count, int x = 10) {
    HWND l = Child(WC_LISTBOX, "", LBS_NOTIFY | WS_VSCROLL | style, x, 10, 120, 100, 3, WS_EX_CLIENTEDGE);
    for (int i = 0; i < count; ++i) {
      std::string s = "item " + std::to_string(i);
      SendMessage(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str()));
    }
    FHeight = static_cast<int>(SendMessage(l, LB_GETITEMHEIGHT, 0, 0));
    Host().ProcessMessages();
    Log().clear();
    return l;
  }
  // A list that refuses LB_GETSELITEMS, as a single-selection one does, gives {-1}, which keeps a
  // refusal apart from an empty selection. At most 64 indexes are read, so larger selections have
  // to be checked with LB_GETSELCOUNT.
  static std::vector<int> Sel(HWND l) {
    int buf[64];
    LRESULT n = SendMessage(l, LB_GETSELITEMS, 64, reinterpret_cast<LPARAM>(buf));
    return n < 0 ? std::vector<int>{-1} : std::vector<int>(buf, buf + n);
  }
  // Aims at the middle of row i: with a height of 13, item 4 is at y = 4 * 13 + 6 = 58. This holds
  // only while the list is scrolled to the top and all its items are FHeight high.
  POINT ItemPoint(HWND l, int i) { return ScreenOf(l, 20, i * FHeight + FHeight / 2); }
  void ClickItem(HWND l, int i, int modifier = 0, int modifier2 = 0) {
    // A modifier of 0 means no key. Keys go down in the order given and come up in reverse, around
    // the click.
    for (int m : {modifier, modifier2})
      if (m) Host().KeyDown(m);
    POINT p = ItemPoint(l, i);
    Host().Click(p.x, p.y);
    for (int m : {modifier2, modifier})
      if (m) Host().KeyUp(m);
    Host().ProcessMessages();
  }
  // The initial value only stands until a list is measured; a test that creates its list with
  // Child must set this itself before using it.
  int FHeight = 13;
  // An index out of range gives "", the same as an item with empty text, so this cannot tell the
  // two apart.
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
  // The list is now Apple, kiwi, fig, pear. Index 9 is past the end and is refused, leaving these
  // four.
  EXPECT_EQ(SendMessage(l, LB_INSERTSTRING, 1, reinterpret_cast<LPARAM>("kiwi")), 1);  // no sorting on insert
  EXPECT_EQ(SendMessage(l, LB_INSERTSTRING, 9, reinterpret_cast<LPARAM>("x")), LB_ERR);
  SendMessage(l, LB_SETCURSEL, 3, 0);
  // The return value is the number of items left. Removing Apple shifts pear from 3 to 2, and the
  // selection index has to shift with it.
  EXPECT_EQ(SendMessage(l, LB_DELETESTRING, 0, 0), 3);
  EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 2);  // the selection follows its item
  EXPECT_EQ(ItemText(l, 2), "pear");
  // A start of -1 searches from the first item; the match is by prefix and ignores case, so "PE"
  // finds pear.
  EXPECT_EQ(SendMessage(l, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("PE")), 2);
  // An index out of range reports an error and also clears the selection that was there, as the
  // next check shows.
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
  // The rectangle is in client coordinates, so a bottom within the client area means the last item
  // shows whole, not just its upper part.
  SendMessage(l, LB_GETITEMRECT, 29, reinterpret_cast<LPARAM>(&r));
  RECT c;
  GetClientRect(l, &c);
  EXPECT_LE(r.bottom, c.bottom);
  EXPECT_EQ(GetScrollPos(l, SB_VERT), SendMessage(l, LB_GETTOPINDEX, 0, 0));
  Press(VK_HOME);
  EXPECT_EQ(SendMessage(l, LB_GETTOPINDEX, 0, 0), 0);
  // One notification for each change: the click on 2, then Down to 3, End to 29 and Home to 0.
  // Keys notify just as the mouse does.
  EXPECT_EQ(CountCommand(3, LBN_SELCHANGE), 4);
  // A double click tells the parent.
  POINT p = ScreenOf(l, 20, h / 2);
  Host().Click(p.x, p.y);
  Host().Click(p.x, p.y);
  Host().ProcessMessages();
  EXPECT_EQ(CountCommand(3, LBN_DBLCLK), 1);
}

// A list told WM_SETFOCUS to look focused (a drop-down list beside its editor) takes a click
// without taking the keyboard; once it really lost the focus, a click takes it again.
TEST_F(ListBoxTest, AListThatThinksItHasTheFocusLeavesItWhereItIs) {
  HWND edit = Child(WC_EDIT, "", 0, 140, 10, 80, 20, 4);
  HWND l = MakeList(0, 10);
  SetFocus(edit);
  // Sent straight to the list, so it believes it has the focus while GetFocus still returns the
  // edit.
  SendMessage(l, WM_SETFOCUS, 0, 0);
  ClickItem(l, 2);
  EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(GetFocus(), edit);
  // Has to be sent by hand too: the list never held the real focus, so no focus change would
  // deliver it.
  SendMessage(l, WM_KILLFOCUS, 0, 0);
  ClickItem(l, 4);
  EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 4);
  EXPECT_EQ(GetFocus(), l);
}

TEST_F(ListBoxTest, TopIndexItemRectAndItemFromPoint) {
  HWND l = MakeList(0, 30);
  int h = static_cast<int>(SendMessage(l, LB_GETITEMHEIGHT, 0, 0));
  EXPECT_EQ(SendMessage(l, LB_SETTOPINDEX, 5, 0), LB_OKAY);
  EXPECT_EQ(SendMessage(l, LB_GETTOPINDEX, 0, 0), 5);
  RECT r;
  ASSERT_EQ(SendMessage(l, LB_GETITEMRECT, 7, reinterpret_cast<LPARAM>(&r)), 1);
  // With item 5 at the top, item 7 is two rows down and covers 2 * h to 3 * h.
  EXPECT_EQ(r.top, 2 * h);
  EXPECT_EQ(r.bottom, 3 * h);
  EXPECT_EQ(SendMessage(l, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, 2 * h + 1)), MAKELRESULT(7, 0));
  // The high word is 1 when the point is outside the client area; y = 500 is far below a list 100
  // high.
  EXPECT_EQ(HIWORD(static_cast<DWORD>(SendMessage(l, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, 500)))), 1);
  SendMessage(l, LB_SETITEMHEIGHT, 0, MAKELPARAM(20, 0));
  EXPECT_EQ(SendMessage(l, LB_GETITEMHEIGHT, 0, 0), 20);
  SendMessage(l, LB_GETITEMRECT, 6, reinterpret_cast<LPARAM>(&r));
  // The top index is still 5 after the height change, so item 6 starts one new row of 20 down.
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
  // Must be in place before the lists are made, since WM_MEASUREITEM comes while they are created
  // and filled. Heights grow with the index, 10, 15 and 20 for items 0 to 2, so a list that
  // measures each item can be told from one that measures once.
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
  // Item 2 starts at 10 + 15 = 25, so y = 28 is three pixels into it. The pixels read below at y =
  // 30 and y = 5 fall in items 2 and 0.
  ClickAt(var, 5, 10 + 15 + 3);
  EXPECT_EQ(SendMessage(var, LB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(PixelOf(var, 50, 30), RGB(0, 0, 0));
  EXPECT_EQ(PixelOf(var, 50, 5), RGB(128, 128, 128));
  bool selectedDrawn = false;
  // The click may draw the item more than once; one drawing that carries both the selected and the
  // focus state is enough.
  for (auto [item, state] : drawn) selectedDrawn |= item == 2 && (state & ODS_SELECTED) && (state & ODS_FOCUS);
  EXPECT_TRUE(selectedDrawn);
}

TEST_F(ListBoxTest, SelectionMessages) {
  HWND single = MakeList(0, 5);
  // The arguments 1 and 2 are no real buffer for LB_GETSELITEMS, so the single-selection list has
  // to refuse before it writes anything.
  for (UINT m : {LB_SETSEL, LB_SELITEMRANGE, LB_SELITEMRANGEEX, LB_GETSELCOUNT, LB_GETSELITEMS})
    EXPECT_EQ(SendMessage(single, m, 1, 2), LB_ERR) << m;
  SendMessage(single, LB_SETCURSEL, 2, 0);
  EXPECT_EQ(SendMessage(single, LB_GETSEL, 2, 0), 1);
  EXPECT_EQ(SendMessage(single, LB_GETSEL, 1, 0), 0);

  HWND l = MakeList(LBS_EXTENDEDSEL, 10, 200);
  EXPECT_EQ(SendMessage(l, LB_SETCURSEL, 2, 0), LB_ERR);  // single-selection only
  EXPECT_EQ(SendMessage(l, LB_SELITEMRANGE, TRUE, MAKELPARAM(6, 3)), LB_OKAY);  // either order
  EXPECT_EQ(Sel(l), (std::vector<int>{3, 4, 5, 6}));
  SendMessage(l, LB_SETSEL, TRUE, 8);
  EXPECT_EQ(SendMessage(l, LB_GETCARETINDEX, 0, 0), 8);
  EXPECT_EQ(SendMessage(l, LB_GETANCHORINDEX, 0, 0), 8);
  EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 8);  // the caret item
  SendMessage(l, LB_SETSEL, FALSE, 4);
  // Of 3, 4, 5, 6 and 8, item 4 has just been taken out, which leaves four.
  EXPECT_EQ(SendMessage(l, LB_GETSELCOUNT, 0, 0), 4);
  EXPECT_EQ(SendMessage(l, LB_SETSEL, TRUE, 10), LB_ERR);
  EXPECT_EQ(SendMessage(l, LB_SELITEMRANGEEX, 6, 5), LB_OKAY);  // last before first: deselects
  EXPECT_EQ(Sel(l), (std::vector<int>{3, 8}));
  SendMessage(l, LB_SELITEMRANGEEX, 0, 1);
  EXPECT_EQ(Sel(l), (std::vector<int>{0, 1, 3, 8}));
  int two[2];
  EXPECT_EQ(SendMessage(l, LB_GETSELITEMS, 2, reinterpret_cast<LPARAM>(two)), 2);  // only the room given
  // The flags stay with their items.
  SendMessage(l, LB_INSERTSTRING, 2, reinterpret_cast<LPARAM>("new"));
  SendMessage(l, LB_DELETESTRING, 0, 0);
  // The insert at 2 turns 0, 1, 3, 8 into 0, 1, 4, 9; deleting item 0 drops its flag and moves the
  // rest down to 0, 3, 8.
  EXPECT_EQ(Sel(l), (std::vector<int>{0, 3, 8}));
  // An index of -1 applies the flag to all the items.
  SendMessage(l, LB_SETSEL, TRUE, static_cast<LPARAM>(-1));
  EXPECT_EQ(SendMessage(l, LB_GETSELCOUNT, 0, 0), 10);
  SendMessage(l, LB_SETSEL, FALSE, static_cast<LPARAM>(-1));
  EXPECT_EQ(Sel(l), std::vector<int>{});
  EXPECT_EQ(Commands(3).size(), 0u);  // programmatic changes notify nobody

  // Every selected item is painted highlighted.
  SendMessage(l, LB_SELITEMRANGE, TRUE, MAKELPARAM(1, 2));
  SendMessage(l, LB_SETSEL, TRUE, 4);
  // The pixel rows below are computed as i * FHeight, which needs item 0 at the top.
  SendMessage(l, LB_SETTOPINDEX, 0, 0);
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(PixelOf(l, 60, i * FHeight + 2), GetSysColor(i == 1 || i == 2 || i == 4 ? COLOR_HIGHLIGHT : COLOR_WINDOW)) << i;
}

TEST_F(ListBoxTest, ExtendedSelectionByMouse) {
  HWND l = MakeList(LBS_EXTENDEDSEL, 20);
  ClickItem(l, 2);
  EXPECT_EQ(Sel(l), std::vector<int>{2});
  ClickItem(l, 5, VK_SHIFT);
  EXPECT_EQ(Sel(l), (std::vector<int>{2, 3, 4, 5}));
  ClickItem(l, 0, VK_SHIFT);  // the anchor stays at 2
  EXPECT_EQ(Sel(l), (std::vector<int>{0, 1, 2}));
  ClickItem(l, 4, VK_CONTROL);
  EXPECT_EQ(Sel(l), (std::vector<int>{0, 1, 2, 4}));
  ClickItem(l, 1, VK_CONTROL);  // toggled off among the others
  EXPECT_EQ(Sel(l), (std::vector<int>{0, 2, 4}));
  // The Ctrl click on 1 made it the anchor even though it switched the item off, so the range is 1
  // to 6, and item 0 survives because Ctrl is held.
  ClickItem(l, 6, VK_SHIFT, VK_CONTROL);  // a range from the new anchor, the others kept
  EXPECT_EQ(Sel(l), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(SendMessage(l, LB_GETCARETINDEX, 0, 0), 6);
  ClickItem(l, 3);
  EXPECT_EQ(Sel(l), std::vector<int>{3});
  EXPECT_EQ(CountCommand(3, LBN_SELCHANGE), 7);
  EXPECT_EQ(GetFocus(), l);

  // Dragging moves the end of the range from the press; moving back shrinks it again.
  POINT a = ItemPoint(l, 1), b = ItemPoint(l, 4);
  Host().MouseDown(a.x, a.y);
  Host().MoveMouse(b.x, b.y);
  Host().ProcessMessages();
  EXPECT_EQ(Sel(l), (std::vector<int>{1, 2, 3, 4}));
  // One item height above the middle of item 1 is the middle of item 0. The range now runs from
  // the anchor 1 up to 0, and 2 to 4 are released.
  Host().MoveMouse(a.x, a.y - FHeight);
  Host().ProcessMessages();
  EXPECT_EQ(Sel(l), (std::vector<int>{0, 1}));
  Host().MouseUp(a.x, a.y - FHeight);
  Host().ProcessMessages();
  // A Ctrl drag sets the range to the pressed item's new state over the selection it began with.
  SendMessage(l, LB_SELITEMRANGE, TRUE, MAKELPARAM(5, 9));
  a = ItemPoint(l, 6);
  b = ItemPoint(l, 3);
  Host().KeyDown(VK_CONTROL);
  Host().MouseDown(a.x, a.y);
  Host().MoveMouse(b.x, b.y);
  Host().MouseUp(b.x, b.y);
  Host().KeyUp(VK_CONTROL);
  Host().ProcessMessages();
  // Before the drag 0, 1 and 5 to 9 were selected. Pressing 6 switches it off, so the range 3 to 6
  // is switched off as well: 5 and 6 go, while 3 and 4 were not selected anyway.
  EXPECT_EQ(Sel(l), (std::vector<int>{0, 1, 7, 8, 9}));
}

TEST_F(ListBoxTest, ExtendedSelectionByKeys) {
  HWND l = MakeList(LBS_EXTENDEDSEL, 20);
  ClickItem(l, 2);
  Press(VK_DOWN);
  EXPECT_EQ(Sel(l), std::vector<int>{3});
  PressWith(VK_SHIFT, VK_DOWN);
  PressWith(VK_SHIFT, VK_DOWN);
  EXPECT_EQ(Sel(l), (std::vector<int>{3, 4, 5}));
  PressWith(VK_CONTROL, VK_DOWN);  // the caret moves alone
  PressWith(VK_CONTROL, VK_DOWN);
  EXPECT_EQ(Sel(l), (std::vector<int>{3, 4, 5}));
  EXPECT_EQ(SendMessage(l, LB_GETCARETINDEX, 0, 0), 7);
  // Toggles the caret item and makes it the anchor, which the Shift+Home and Shift+End ranges
  // below both start from.
  PressWith(VK_CONTROL, VK_SPACE);
  EXPECT_EQ(Sel(l), (std::vector<int>{3, 4, 5, 7}));
  Press(VK_SPACE);  // alone: just the caret item
  EXPECT_EQ(Sel(l), std::vector<int>{7});
  PressWith(VK_SHIFT, VK_HOME);
  EXPECT_EQ(Sel(l), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(SendMessage(l, LB_GETTOPINDEX, 0, 0), 0);
  PressWith(VK_SHIFT, VK_END);
  EXPECT_EQ(SendMessage(l, LB_GETSELCOUNT, 0, 0), 13);  // 7 .. 19
  EXPECT_GT(SendMessage(l, LB_GETTOPINDEX, 0, 0), 0);
}

TEST_F(ListBoxTest, MultipleSelectionToggles) {
  HWND l = MakeList(LBS_MULTIPLESEL, 10);
  ClickItem(l, 1);
  ClickItem(l, 4);
  EXPECT_EQ(Sel(l), (std::vector<int>{1, 4}));
  ClickItem(l, 1);
  EXPECT_EQ(Sel(l), std::vector<int>{4});
  Press(VK_DOWN);
  Press(VK_DOWN);  // keys move the caret only
  EXPECT_EQ(Sel(l), std::vector<int>{4});
  EXPECT_EQ(SendMessage(l, LB_GETCARETINDEX, 0, 0), 3);
  Press(VK_SPACE);
  // Item 3 was switched on by the key press; if the character toggled too, it would be off again
  // in the next check.
  Type(" ");  // the character itself searches nothing
  EXPECT_EQ(Sel(l), (std::vector<int>{3, 4}));
  // Three clicks and one Space; the two Down presses moved just the caret and sent nothing.
  EXPECT_EQ(CountCommand(3, LBN_SELCHANGE), 4);
  // Dragging over the items changes nothing.
  POINT a = ItemPoint(l, 6), b = ItemPoint(l, 8);
  Host().MouseDown(a.x, a.y);
  Host().MoveMouse(b.x, b.y);
  Host().MouseUp(b.x, b.y);
  Host().ProcessMessages();
  // The press itself toggles item 6 on; 7 and 8, dragged over afterwards, stay as they were.
  EXPECT_EQ(Sel(l), (std::vector<int>{3, 4, 6}));
}

TEST_F(ListBoxTest, NoDataItemsAreCountedAndDrawnByTheOwner) {
  std::vector<UINT> drawn;
  ParentHandler = [&](HWND, UINT m, WPARAM, LPARAM lp, LRESULT& r) {
    if (m != WM_DRAWITEM) return false;
    auto* di = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
    drawn.push_back(di->itemID);
    EXPECT_EQ(di->itemData, 0u);
    r = TRUE;
    return true;
  };
  HWND plain = MakeList(0, 2);
  EXPECT_EQ(SendMessage(plain, LB_SETCOUNT, 100, 0), LB_ERR);
  HWND l = MakeList(LBS_NODATA | LBS_OWNERDRAWFIXED | LBS_EXTENDEDSEL, 0);
  EXPECT_EQ(SendMessage(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("x")), LB_ERR);
  EXPECT_EQ(SendMessage(l, LB_SETCOUNT, 100000, 0), 0);
  EXPECT_EQ(SendMessage(l, LB_GETCOUNT, 0, 0), 100000);
  EXPECT_EQ(SendMessage(l, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("x")), LB_ERR);
  // The two ends travel as 16-bit words in one LPARAM, so this message cannot name items above
  // 65535 even though the list holds 100000.
  SendMessage(l, LB_SELITEMRANGE, TRUE, MAKELPARAM(10, 20));
  SendMessage(l, LB_SETTOPINDEX, 99990, 0);
  drawn.clear();
  UpdateWindow(l);
  Host().ProcessMessages();
  ASSERT_FALSE(drawn.empty());
  // The bound is 99980, ten below the requested top, so the check does not hang on the exact first
  // row painted.
  EXPECT_GE(drawn.front(), 99990u - 10);  // only what shows is drawn
  SendMessage(l, LB_SETCOUNT, 15, 0);  // fewer: the selection past the end goes
  // Of the selected 10 to 20, only 10 to 14 still exist, which makes five.
  EXPECT_EQ(SendMessage(l, LB_GETSELCOUNT, 0, 0), 5);
  EXPECT_LT(SendMessage(l, LB_GETTOPINDEX, 0, 0), 15);
}

TEST_F(ListBoxTest, HorizontalExtentScrollsTheItems) {
  HWND l = Child(WC_LISTBOX, "", LBS_NOTIFY | WS_VSCROLL | WS_HSCROLL, 10, 10, 120, 100, 3, WS_EX_CLIENTEDGE);
  SendMessage(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("W"));
  SendMessage(l, LB_SETCURSEL, 0, 0);
  FHeight = static_cast<int>(SendMessage(l, LB_GETITEMHEIGHT, 0, 0));
  Host().ProcessMessages();
  SCROLLBARINFO sbi;
  sbi.cbSize = sizeof sbi;
  ASSERT_TRUE(GetScrollBarInfo(l, OBJID_HSCROLL, &sbi));
  EXPECT_NE(sbi.rgstate[0] & STATE_SYSTEM_INVISIBLE, 0u);  // no extent: no bar
  SendMessage(l, LB_SETHORIZONTALEXTENT, 400, 0);
  EXPECT_EQ(SendMessage(l, LB_GETHORIZONTALEXTENT, 0, 0), 400);
  ASSERT_TRUE(GetScrollBarInfo(l, OBJID_HSCROLL, &sbi));
  EXPECT_EQ(sbi.rgstate[0] & STATE_SYSTEM_INVISIBLE, 0u);
  RECT c;
  GetClientRect(l, &c);
  SCROLLINFO si;
  si.fMask = SIF_ALL;
  GetScrollInfo(l, SB_HORZ, &si);
  // Scroll positions run from 0 to the extent less one, and a page is the client width, so the
  // furthest position is 400 - c.right.
  EXPECT_EQ(si.nMax, 399);
  EXPECT_EQ(static_cast<int>(si.nPage), c.right);
  // The glyph of the first item moves left with the bar and the highlight spans the extent.
  auto glyphColumns = [&] {
    int n = 0;
    for (int x = 0; x < 20; ++x)
      for (int y = 0; y < FHeight; ++y)
        if (PixelOf(l, x, y) != GetSysColor(COLOR_HIGHLIGHT)) {
          ++n;
          break;
        }
    return n;
  };
  EXPECT_GT(glyphColumns(), 3);
  SendMessage(l, WM_HSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);

  EXPECT_EQ(GetScrollPos(l, SB_HORZ), c.right);
  EXPECT_EQ(glyphColumns(), 0);
  EXPECT_EQ(PixelOf(l, c.right - 1, 2), GetSysColor(COLOR_HIGHLIGHT));
  RECT r;
  SendMessage(l, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(r.left, -c.right);
  EXPECT_EQ(r.right, 400 - c.right);
  SendMessage(l, WM_HSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
  EXPECT_EQ(GetScrollPos(l, SB_HORZ), 400 - c.right);
  // A smaller extent takes the bar away and the items back to the left.
  SendMessage(l, LB_SETHORIZONTALEXTENT, 50, 0);
  ASSERT_TRUE(GetScrollBarInfo(l, OBJID_HSCROLL, &sbi));
  EXPECT_NE(sbi.rgstate[0] & STATE_SYSTEM_INVISIBLE, 0u);
  EXPECT_GT(glyphColumns(), 3);
}

}  // namespace
