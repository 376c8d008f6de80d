// Progress bar, track bar and up-down: positions set by messages, keys and clicks, and the
// progress bar's painting of its position.
#include "ControlTestSupport.h"

namespace {

class RangeControlTest : public ControlTest {
 protected:
  std::vector<std::pair<WORD, int>> Scrolls(UINT msg) const {
    std::vector<std::pair<WORD, int>> out;
    for (const TLogged& e : EntriesOf(FParent, msg))
      out.emplace_back(LOWORD(static_cast<DWORD>(e.WParam)), static_cast<SHORT>(HIWORD(static_cast<DWORD>(e.WParam))));
    return out;
  }
};

TEST_F(RangeControlTest, ProgressBarPaintsItsPosition) {
  HWND smooth = Child(PROGRESS_CLASS, "", PBS_SMOOTH, 10, 10, 202, 20, 1);
  HWND blocks = Child(PROGRESS_CLASS, "", 0, 10, 40, 202, 20, 2);
  const COLORREF bar = GetSysColor(COLOR_HIGHLIGHT), back = GetSysColor(COLOR_BTNFACE);
  EXPECT_EQ(SendMessage(smooth, PBM_SETRANGE32, 0, 200), MAKELRESULT(0, 100));
  EXPECT_EQ(SendMessage(smooth, PBM_SETPOS, 50, 0), 0);
  // A quarter of the 200 pixels inside the border is filled.
  EXPECT_EQ(PixelOf(smooth, 1 + 49, 10), bar);
  EXPECT_EQ(PixelOf(smooth, 1 + 50, 10), back);
  SendMessage(smooth, PBM_SETPOS, 500, 0);  // clamped to the range
  EXPECT_EQ(SendMessage(smooth, PBM_GETPOS, 0, 0), 200);
  EXPECT_EQ(PixelOf(smooth, 199, 10), bar);
  // Stepping past the end starts again.
  SendMessage(blocks, PBM_SETSTEP, 30, 0);
  for (int i = 0; i < 4; ++i) SendMessage(blocks, PBM_STEPIT, 0, 0);
  EXPECT_EQ(SendMessage(blocks, PBM_GETPOS, 0, 0), 20);
  // Blocks with gaps between them up to the position.
  SendMessage(blocks, PBM_SETPOS, 50, 0);
  int barPixels = 0, gaps = 0;
  for (int x = 1; x < 101; ++x) {
    COLORREF c = PixelOf(blocks, x, 10);
    barPixels += c == bar;
    gaps += c == back;
  }
  EXPECT_GT(barPixels, 80);
  EXPECT_GT(gaps, 4);
  EXPECT_EQ(PixelOf(blocks, 150, 10), back);
  PBRANGE r;
  SendMessage(smooth, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(r.iHigh, 200);
}

// Work that lets no message through still shows the bar advancing: each new position is painted
// and handed to the display at once, stepping included.
TEST_F(RangeControlTest, ProgressBarShowsEachPositionAtOnce) {
  HWND smooth = Child(PROGRESS_CLASS, "", PBS_SMOOTH, 10, 10, 202, 20, 1);
  const COLORREF bar = GetSysColor(COLOR_HIGHLIGHT), back = GetSysColor(COLOR_BTNFACE);
  auto shown = [&](int x) {
    POINT p{x, 10};
    MapWindowPoints(smooth, FParent, &p, 1);
    return Host().ShownPixel(FParent, p.x, p.y);
  };
  ASSERT_EQ(shown(1 + 24), back);
  SendMessage(smooth, PBM_SETPOS, 25, 0);
  EXPECT_EQ(shown(1 + 49), bar);
  EXPECT_EQ(shown(1 + 50), back);
  SendMessage(smooth, PBM_SETSTEP, 25, 0);
  SendMessage(smooth, PBM_STEPIT, 0, 0);
  EXPECT_EQ(shown(1 + 99), bar);
  EXPECT_EQ(shown(1 + 100), back);
}

TEST_F(RangeControlTest, TrackBarByKeysAndClicks) {
  HWND t = Child(TRACKBAR_CLASS, "", TBS_AUTOTICKS, 10, 10, 200, 30, 3);
  SendMessage(t, TBM_SETRANGE, TRUE, MAKELPARAM(0, 10));
  SendMessage(t, TBM_SETPAGESIZE, 0, 3);
  SetFocus(t);
  Host().ProcessMessages();
  Log().clear();
  Press(VK_RIGHT);
  Press(VK_RIGHT);
  Press(VK_NEXT);
  EXPECT_EQ(SendMessage(t, TBM_GETPOS, 0, 0), 5);
  Press(VK_END);
  EXPECT_EQ(SendMessage(t, TBM_GETPOS, 0, 0), 10);
  Press(VK_LEFT);
  EXPECT_EQ(SendMessage(t, TBM_GETPOS, 0, 0), 9);
  auto s = Scrolls(WM_HSCROLL);
  ASSERT_EQ(s.size(), 10u);
  EXPECT_EQ(s[0].first, TB_LINEDOWN);
  EXPECT_EQ(s[1].first, TB_ENDTRACK);
  EXPECT_EQ(s[4].first, TB_PAGEDOWN);
  EXPECT_EQ(s[6].first, TB_BOTTOM);
  // A click on the channel left of the thumb moves a page back.
  Log().clear();
  ClickAt(t, 20, 15);
  EXPECT_EQ(SendMessage(t, TBM_GETPOS, 0, 0), 6);
  EXPECT_EQ(Scrolls(WM_HSCROLL).front().first, TB_PAGEUP);
  // Dragging the thumb to the far right tracks to the end.
  RECT thumb;
  SendMessage(t, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
  POINT a = ScreenOf(t, (thumb.left + thumb.right) / 2, 10), b = ScreenOf(t, 199, 10);
  Log().clear();
  Host().MouseDown(a.x, a.y);
  Host().MoveMouse(b.x, b.y);
  Host().MouseUp(b.x, b.y);
  Host().ProcessMessages();
  EXPECT_EQ(SendMessage(t, TBM_GETPOS, 0, 0), 10);
  s = Scrolls(WM_HSCROLL);
  ASSERT_GE(s.size(), 3u);
  EXPECT_EQ(s[0], std::make_pair(TB_THUMBTRACK, 10));
  EXPECT_EQ(s[s.size() - 2], std::make_pair(TB_THUMBPOSITION, 10));
  EXPECT_EQ(s.back().first, TB_ENDTRACK);
}

// With the ticks on one side the thumb points at them: full width at the top, a single pixel at the
// tip next to the ticks, lit on the left and shaded on the right.
TEST_F(RangeControlTest, TrackBarThumbPointsAtTheTicks) {
  for (DWORD vertical : {DWORD(0), DWORD(TBS_VERT)}) {
    SCOPED_TRACE(vertical);
    HWND t = vertical ? Child(TRACKBAR_CLASS, "", TBS_AUTOTICKS | TBS_VERT, 10, 10, 30, 200, 4)
                      : Child(TRACKBAR_CLASS, "", TBS_AUTOTICKS, 10, 10, 200, 30, 4);
    RECT r{};
    SendMessage(t, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&r));
    const COLORREF back = GetSysColor(COLOR_BTNFACE);
    // Pixels of one row (or column) across the thumb that are not its face: its edges.
    auto Edges = [&](int across) {
      int n = 0;
      const int from = vertical ? r.top : r.left, to = vertical ? r.bottom : r.right;
      for (int a = from; a < to; ++a) n += (vertical ? PixelOf(t, across, a) : PixelOf(t, a, across)) != back;
      return n;
    };
    const int nearSide = vertical ? r.left : r.top, tipSide = (vertical ? r.right : r.bottom) - 1;
    EXPECT_EQ(Edges(nearSide), vertical ? r.bottom - r.top : r.right - r.left);  // the lit top edge
    EXPECT_EQ(Edges(tipSide), 1);                                                 // the tip
    EXPECT_EQ(Edges(tipSide - 2), 3);  // the lit slant, the shaded one and its shadow
    const int mid = (nearSide + tipSide) / 2 - 3;
    EXPECT_EQ(vertical ? PixelOf(t, mid, r.top) : PixelOf(t, r.left, mid), GetSysColor(COLOR_3DHILIGHT));
    EXPECT_EQ(vertical ? PixelOf(t, mid, r.bottom - 1) : PixelOf(t, r.right - 1, mid), GetSysColor(COLOR_3DDKSHADOW));
    DestroyWindow(t);
  }
}

// A thumb length set on a fixed-length bar is the thumb's extent across the channel, as far as the
// bar has room; without the style the bar's size decides and the setting waits.
TEST_F(RangeControlTest, TrackBarThumbLengthNeedsTheFixedLengthStyle) {
  struct Case {
    DWORD Style;
    int Height, Length, Across;
  };
  const Case cases[] = {
      {TBS_FIXEDLENGTH, 30, 10, 10},  // the length set
      {TBS_FIXEDLENGTH, 30, 40, 22},  // held to the bar: 30 less 4 above and 4 below
      {0, 30, 10, 21},                // from the bar's size alone
      {0, 20, 10, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Style << " " << c.Height << " " << c.Length);
    HWND t = Child(TRACKBAR_CLASS, "", TBS_AUTOTICKS | c.Style, 10, 10, 200, c.Height, 5);
    SendMessage(t, TBM_SETTHUMBLENGTH, static_cast<WPARAM>(c.Length), 0);
    RECT r{};
    SendMessage(t, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&r));
    EXPECT_EQ(r.bottom - r.top, c.Across);
    EXPECT_EQ(SendMessage(t, TBM_GETTHUMBLENGTH, 0, 0), c.Across);
    // Drawn as long as it says: the lit left edge runs down the thumb's body.
    EXPECT_EQ(PixelOf(t, r.left, r.top + 1), GetSysColor(COLOR_3DHILIGHT));
    EXPECT_EQ(PixelOf(t, r.left + (r.right - r.left) / 2, r.bottom), GetSysColor(COLOR_BTNFACE));
    DestroyWindow(t);
  }
}

TEST_F(RangeControlTest, UpDownStepsItsBuddyByKeysAndClicks) {
  HWND edit = Child(WC_EDIT, "", 0, 10, 10, 80, 21, 4, WS_EX_CLIENTEDGE);
  HWND ud = Child(UPDOWN_CLASS, "", UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS, 0, 0, 16, 10, 5);
  SendMessage(ud, UDM_SETRANGE32, 0, 3);
  SendMessage(ud, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit), 0);
  Host().ProcessMessages();
  EXPECT_EQ(TextOf(edit), "0");
  RECT er, ur;
  GetWindowRect(edit, &er);
  GetWindowRect(ud, &ur);
  EXPECT_EQ(ur.left, er.right);  // took its place at the buddy's right edge
  EXPECT_EQ(ur.bottom - ur.top, 21);
  SetFocus(edit);
  Host().ProcessMessages();
  Press(VK_UP);
  Press(VK_UP);
  EXPECT_EQ(TextOf(edit), "2");
  Press(VK_DOWN);
  EXPECT_EQ(SendMessage(ud, UDM_GETPOS32, 0, 0), 1);
  // The value typed into the buddy is where the next step starts.
  SendMessage(edit, EM_SETSEL, 0, -1);
  Type("3");
  Press(VK_UP);  // already at the top
  EXPECT_EQ(TextOf(edit), "3");
  ClickAt(ud, 8, 16);  // the lower button
  EXPECT_EQ(TextOf(edit), "2");
  // The parent may refuse a step.
  ParentHandler = [](HWND, UINT m, WPARAM, LPARAM lp, LRESULT& r) {
    if (m != WM_NOTIFY || reinterpret_cast<NMHDR*>(lp)->code != UDN_DELTAPOS) return false;
    r = 1;
    return true;
  };
  ClickAt(ud, 8, 3);
  EXPECT_EQ(TextOf(edit), "2");
  ParentHandler = nullptr;
  ClickAt(ud, 8, 3);
  EXPECT_EQ(TextOf(edit), "3");
  bool reported = false;
  for (const TLogged& e : EntriesOf(FParent, WM_VSCROLL))
    reported |= LOWORD(static_cast<DWORD>(e.WParam)) == SB_THUMBPOSITION && HIWORD(static_cast<DWORD>(e.WParam)) == 3;
  EXPECT_TRUE(reported);
}

}  // namespace
