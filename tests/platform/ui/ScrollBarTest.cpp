// Window scroll bars: range handling, thumb tracking and held arrows.
#include "UiTestSupport.h"

namespace {

// Drives a window's vertical scroll bar with simulated mouse input and checks the WM_VSCROLL
// messages its owner receives. The mouse tests start from MakeScrolled, which settles the window
// and empties the message log, then read the log back through Scrolls as pairs of code and
// position. Input goes through the host and takes effect once messages are processed, so
// ProcessMessages or RunFor must come before each look at the log.
class ScrollBarTest : public UiTest {
 protected:
  // The bar is 216 high; less two 16-pixel arrows, 184 pixels of track remain. Range 0..99 with
  // page 10 lets the position reach 99 - 10 + 1 = 90.
  HWND MakeScrolled() {
    HWND w = Make(WS_POPUP | WS_VISIBLE | WS_VSCROLL, 100, 100, 116, 216);
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = 99;
    si.nPage = 10;
    SetScrollInfo(w, SB_VERT, &si, TRUE);
    Host().ProcessMessages();
    Log().clear();
    return w;
  }
  // The position travels in the high word of wParam; the cast to SHORT keeps its sign.
  static std::vector<std::pair<WORD, int>> Scrolls(HWND w) {
    std::vector<std::pair<WORD, int>> out;
    for (auto& e : EntriesOf(w, WM_VSCROLL)) out.emplace_back(LOWORD(e.WParam), static_cast<SHORT>(HIWORD(e.WParam)));
    return out;
  }
};

TEST_F(ScrollBarTest, RangeShowsHidesAndClamps) {
  HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  SCROLLINFO si;
  si.fMask = SIF_RANGE | SIF_PAGE;
  si.nMax = 49;
  si.nPage = 10;
  SetScrollInfo(w, SB_VERT, &si, TRUE);
  RECT c;
  GetClientRect(w, &c);
  EXPECT_EQ(c.right, 100 - GetSystemMetrics(SM_CXVSCROLL));  // the bar appeared
  EXPECT_EQ(SetScrollPos(w, SB_VERT, 100, TRUE), 0);
  EXPECT_EQ(GetScrollPos(w, SB_VERT), 40);  // max - page + 1
  si.fMask = SIF_PAGE;
  // A page of 50 covers all of 0..49, so the highest position becomes 49 - 50 + 1 = 0 and the
  // earlier 40 is pulled back to it.
  si.nPage = 50;
  SetScrollInfo(w, SB_VERT, &si, TRUE);
  GetClientRect(w, &c);
  EXPECT_EQ(c.right, 100);  // everything fits: gone
  EXPECT_EQ(GetScrollPos(w, SB_VERT), 0);
  si.fMask = SIF_PAGE | SIF_DISABLENOSCROLL;
  SetScrollInfo(w, SB_VERT, &si, TRUE);
  SCROLLBARINFO sbi;
  ASSERT_TRUE(GetScrollBarInfo(w, OBJID_VSCROLL, &sbi));
  EXPECT_FALSE(sbi.rgstate[0] & STATE_SYSTEM_INVISIBLE);
  EXPECT_TRUE(sbi.rgstate[0] & STATE_SYSTEM_UNAVAILABLE);  // kept, but grey
}

TEST_F(ScrollBarTest, ThumbTracking) {
  HWND w = MakeScrolled();
  SCROLLBARINFO sbi;
  ASSERT_TRUE(GetScrollBarInfo(w, OBJID_VSCROLL, &sbi));
  EXPECT_EQ(sbi.dxyLineButton, 16);
  EXPECT_EQ(sbi.xyThumbTop, 16);
  EXPECT_EQ(sbi.xyThumbBottom - sbi.xyThumbTop, 184 * 10 / 100);
  int x = sbi.rcScrollBar.left + 8;
  // Grabs the thumb 5 pixels below its top edge, well within its 18 pixels.
  int y = sbi.rcScrollBar.top + sbi.xyThumbTop + 5;
  Host().MouseDown(x, y);
  Host().ProcessMessages();
  SCROLLINFO si;
  si.fMask = SIF_TRACKPOS | SIF_POS;
  // Messages are processed after each move, so each gives its own SB_THUMBTRACK. The last move
  // goes far past the track's end to show the position stopping at 90.
  for (int dy : {20, 40, 400}) {
    Host().MoveMouse(x, y + dy);
    Host().ProcessMessages();
  }
  // Read before the button is released, while the drag is still in progress.
  GetScrollInfo(w, SB_VERT, &si);
  EXPECT_EQ(si.nTrackPos, 90);  // dragged to the end
  EXPECT_EQ(si.nPos, 0);        // the position is the program's to set
  Host().MouseUp(x, y + 400);
  Host().ProcessMessages();
  auto s = Scrolls(w);
  ASSERT_EQ(s.size(), 5u);
  EXPECT_EQ(s[0].first, SB_THUMBTRACK);
  EXPECT_GT(s[0].second, 0);
  EXPECT_GT(s[1].second, s[0].second);
  EXPECT_EQ(s[2], (std::pair<WORD, int>{SB_THUMBTRACK, 90}));
  EXPECT_EQ(s[3], (std::pair<WORD, int>{SB_THUMBPOSITION, 90}));
  EXPECT_EQ(s[4].first, SB_ENDSCROLL);
  // The mouse messages of the drag went to the scroll bar, not the client.
  EXPECT_TRUE(EntriesOf(w, WM_MOUSEMOVE).empty());
}

TEST_F(ScrollBarTest, HeldArrowRepeatsUntilReleased) {
  HWND w = MakeScrolled(/*owner handles nothing: position stays*/);
  SCROLLBARINFO sbi;
  GetScrollBarInfo(w, OBJID_VSCROLL, &sbi);
  int x = sbi.rcScrollBar.left + 8, y = sbi.rcScrollBar.bottom - 5;
  Host().MouseDown(x, y);
  Host().ProcessMessages();
  ASSERT_EQ(Scrolls(w).size(), 1u);
  EXPECT_EQ(Scrolls(w)[0].first, SB_LINEDOWN);  // at once
  Host().RunFor(650);
  Host().MouseUp(x, y);
  Host().ProcessMessages();
  auto s = Scrolls(w);
  // Only a lower bound, as the number of repeats depends on timing.
  ASSERT_GE(s.size(), 3u);  // the first, repeats after the delay, the end
  for (std::size_t i = 0; i + 1 < s.size(); ++i) EXPECT_EQ(s[i].first, SB_LINEDOWN);
  EXPECT_EQ(s.back().first, SB_ENDSCROLL);
  std::size_t count = s.size();
  Host().RunFor(120);
  EXPECT_EQ(Scrolls(w).size(), count);  // nothing after the release
}

TEST_F(ScrollBarTest, PageClickAndDisabledArrow) {
  HWND w = MakeScrolled();
  SCROLLBARINFO sbi;
  GetScrollBarInfo(w, OBJID_VSCROLL, &sbi);
  int x = sbi.rcScrollBar.left + 8;
  // The thumb ends at 16 + 18 = 34, so this lands at 54, in the track below it.
  Host().Click(x, sbi.rcScrollBar.top + sbi.xyThumbBottom + 20);
  Host().ProcessMessages();
  EXPECT_EQ(Scrolls(w), (std::vector<std::pair<WORD, int>>{{SB_PAGEDOWN, 0}, {SB_ENDSCROLL, 0}}));
  Log().clear();
  EnableScrollBar(w, SB_VERT, ESB_DISABLE_RTDN);
  Host().Click(x, sbi.rcScrollBar.bottom - 3);
  Host().ProcessMessages();
  EXPECT_TRUE(Scrolls(w).empty());
}

}  // namespace
