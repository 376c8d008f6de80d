// Tab control: tabs switched by click and keys, the parent's veto, and the page rectangle.
#include "ControlTestSupport.h"

namespace {

// Both tests start from the control MakeTabs builds: three tabs, the first one chosen, and an
// empty log.
class TabControlTest : public ControlTest {
 protected:
  HWND MakeTabs() {
    HWND t = Child(WC_TABCONTROL, "", 0, 10, 10, 300, 200, 6);
    const char* names[] = {"General", "Image", "Measurement"};
    for (int i = 0; i < 3; ++i) {
      TCITEM ti;
      ti.mask = TCIF_TEXT | TCIF_PARAM;
      ti.pszText = const_cast<char*>(names[i]);
      // Each tab carries 100 plus its index, so a tab read back later can be told by its value:
      // tab 1 gives 101.
      ti.lParam = 100 + i;
      SendMessage(t, TCM_INSERTITEM, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&ti));
    }
    // Messages left over from building the tabs are handled before the log is cleared, so they
    // cannot count as a test's own.
    Host().ProcessMessages();
    Log().clear();
    return t;
  }
};

TEST_F(TabControlTest, SwitchesByClickAndKeys) {
  HWND t = MakeTabs();
  std::vector<int> seenDuringChange;
  std::vector<UINT> notes;
  // Asks for the selection from inside each notification, which shows whether it came before or
  // after the switch. Returning false leaves the notification unanswered, so the switch goes
  // ahead.
  ParentHandler = [&](HWND, UINT m, WPARAM, LPARAM lp, LRESULT&) {
    if (m != WM_NOTIFY) return false;
    notes.push_back(reinterpret_cast<NMHDR*>(lp)->code);
    seenDuringChange.push_back(static_cast<int>(SendMessage(t, TCM_GETCURSEL, 0, 0)));
    return false;
  };
  EXPECT_EQ(SendMessage(t, TCM_GETCURSEL, 0, 0), 0);
  RECT r;
  ASSERT_TRUE(SendMessage(t, TCM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r)));
  EXPECT_GT(r.left, 0);
  ClickAt(t, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  EXPECT_EQ(SendMessage(t, TCM_GETCURSEL, 0, 0), 2);
  // Asked while the old tab is still chosen, told once the new one is.
  EXPECT_EQ(notes, (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE}));
  EXPECT_EQ(seenDuringChange, (std::vector<int>{0, 2}));
  EXPECT_EQ(GetFocus(), t);
  Press(VK_LEFT);
  EXPECT_EQ(SendMessage(t, TCM_GETCURSEL, 0, 0), 1);
  TCITEM ti;
  ti.mask = TCIF_PARAM;
  SendMessage(t, TCM_GETITEM, 1, reinterpret_cast<LPARAM>(&ti));
  EXPECT_EQ(ti.lParam, 101);
  // The parent may keep the page.
  ParentHandler = [](HWND, UINT m, WPARAM, LPARAM lp, LRESULT& res) {
    if (m != WM_NOTIFY || reinterpret_cast<NMHDR*>(lp)->code != TCN_SELCHANGING) return false;
    res = TRUE;
    return true;
  };
  SendMessage(t, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
  ClickAt(t, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  EXPECT_EQ(SendMessage(t, TCM_GETCURSEL, 0, 0), 1);
  // Programmatic choice notifies nobody.
  Log().clear();
  // The call returns the tab chosen before, still 1 after the refused click. The refusing handler
  // is still in place here.
  EXPECT_EQ(SendMessage(t, TCM_SETCURSEL, 0, 0), 1);
  EXPECT_TRUE(EntriesOf(FParent, WM_NOTIFY).empty());
}

TEST_F(TabControlTest, PageRectangleAndDrawing) {
  HWND t = MakeTabs();
  RECT tab, page{0, 0, 300, 200};
  SendMessage(t, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&tab));
  // FALSE turns the whole control's rectangle into the page area; TRUE below goes the other way
  // and must give back the 0 and 300 it began with.
  SendMessage(t, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&page));
  EXPECT_GT(page.top, tab.bottom);
  EXPECT_LT(page.bottom, 200);
  RECT back = page;
  SendMessage(t, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&back));
  EXPECT_EQ(back.top, 0);
  EXPECT_EQ(back.right, 300);
  // The page frame's top edge runs under the unchosen tab but not under the chosen one.
  RECT chosen;
  SendMessage(t, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&chosen));
  // A rectangle's bottom is exclusive, so this is the first row below the unchosen tab.
  int frameY = tab.bottom;
  EXPECT_EQ(PixelOf(t, (tab.left + tab.right) / 2, frameY), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(PixelOf(t, (chosen.left + chosen.right) / 2, frameY), GetSysColor(COLOR_BTNFACE));
  // Deleting the chosen first tab leaves the choice at index 0, now the former second tab.
  EXPECT_TRUE(SendMessage(t, TCM_DELETEITEM, 0, 0));
  EXPECT_EQ(SendMessage(t, TCM_GETITEMCOUNT, 0, 0), 2);
  EXPECT_EQ(SendMessage(t, TCM_GETCURSEL, 0, 0), 0);
}

}  // namespace
