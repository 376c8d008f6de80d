// Scroll bar control: requests reported to the parent, which moves it; SB_CTL calls reach it.
#include "ControlTestSupport.h"

namespace {

class ScrollBarControlTest : public ControlTest {
 protected:
  // The parent does what a parent does: moves the bar as the requests say.
  void FollowRequests(HWND bar) {
    ParentHandler = [bar](HWND, UINT m, WPARAM wp, LPARAM lp, LRESULT& r) {
      if (m != WM_VSCROLL || reinterpret_cast<HWND>(lp) != bar) return false;
      int pos = GetScrollPos(bar, SB_CTL);
      switch (LOWORD(static_cast<DWORD>(wp))) {
        case SB_LINEUP: pos -= 1; break;
        case SB_LINEDOWN: pos += 1; break;
        case SB_PAGEUP: pos -= 10; break;
        case SB_PAGEDOWN: pos += 10; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: pos = static_cast<SHORT>(HIWORD(static_cast<DWORD>(wp))); break;
        case SB_BOTTOM: pos = 1000; break;
      }
      SetScrollPos(bar, SB_CTL, pos, TRUE);
      r = 0;
      return true;
    };
  }
};

TEST_F(ScrollBarControlTest, ArrowsPagesAndThumb) {
  HWND bar = Child(WC_SCROLLBAR, "", SBS_VERT, 10, 10, 16, 200, 8);
  SCROLLINFO si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMax = 99;
  si.nPage = 10;
  si.nPos = 5;
  EXPECT_EQ(SetScrollInfo(bar, SB_CTL, &si, TRUE), 5);
  int lo = 0, hi = 0;
  ASSERT_TRUE(GetScrollRange(bar, SB_CTL, &lo, &hi));
  EXPECT_EQ(hi, 99);
  FollowRequests(bar);
  ClickAt(bar, 8, 4);  // up arrow
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 4);
  ClickAt(bar, 8, 196);  // down arrow
  ClickAt(bar, 8, 180);  // below the thumb
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 15);
  SendMessage(bar, WM_KEYDOWN, VK_END, 0);  // keys are reported as requests too
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 90);  // clamped to max - page + 1
  // Drag the thumb to the top.
  SetScrollPos(bar, SB_CTL, 50, TRUE);
  int track = 200 - 32, thumb = track * 10 / 100, start = 16 + 50 * (track - thumb) / 90;
  POINT a = ScreenOf(bar, 8, start + thumb / 2), b = ScreenOf(bar, 8, -40);
  Log().clear();
  Host().MouseDown(a.x, a.y);
  Host().MoveMouse(b.x, b.y);
  Host().ProcessMessages();
  si.fMask = SIF_TRACKPOS;
  GetScrollInfo(bar, SB_CTL, &si);
  EXPECT_EQ(si.nTrackPos, 0);
  Host().MouseUp(b.x, b.y);
  Host().ProcessMessages();
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 0);
  auto entries = EntriesOf(FParent, WM_VSCROLL);
  ASSERT_FALSE(entries.empty());
  EXPECT_EQ(LOWORD(static_cast<DWORD>(entries.back().WParam)), SB_ENDSCROLL);
  // The thumb is drawn at the top of the track.
  EXPECT_EQ(PixelOf(bar, 8, 16 + thumb / 2), GetSysColor(COLOR_BTNFACE));
  EXPECT_NE(PixelOf(bar, 8, 150) == GetSysColor(COLOR_BTNFACE), PixelOf(bar, 9, 150) == GetSysColor(COLOR_BTNFACE));  // checkered track
}

}  // namespace
