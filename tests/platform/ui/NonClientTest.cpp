// The non-client area: frame sizes by style, caption presses (moving, closing) and the metrics
// table the sizes come from.
#include <algorithm>
#include <vector>

#include "UiTestSupport.h"

namespace {

class NonClientTest : public UiTest {};

TEST_F(NonClientTest, ClientRectByStyle) {
  struct TCase {
    DWORD style, exStyle;
    int dx, dy;  // width and height taken by the non-client area
  } cases[] = {
      {WS_POPUP, 0, 0, 0},
      {WS_POPUP | WS_BORDER, 0, 2, 2},
      {WS_POPUP | WS_CAPTION, 0, 6, 6 + 19},
      {WS_OVERLAPPEDWINDOW, 0, 8, 8 + 19},
      {WS_POPUP | WS_CAPTION, WS_EX_TOOLWINDOW, 6, 6 + 15},
      {WS_POPUP, WS_EX_CLIENTEDGE, 4, 4},
      {WS_POPUP | WS_BORDER | WS_VSCROLL | WS_HSCROLL, 0, 2 + 16, 2 + 16},
      {WS_POPUP, WS_EX_STATICEDGE, 2, 2},
  };
  for (const TCase& c : cases) {
    HWND w = Make(c.style, 0, 0, 200, 150, nullptr, nullptr, c.exStyle);
    RECT r;
    GetClientRect(w, &r);
    EXPECT_EQ(200 - r.right, c.dx) << std::hex << c.style << " " << c.exStyle;
    EXPECT_EQ(150 - r.bottom, c.dy) << std::hex << c.style << " " << c.exStyle;
    DestroyWindow(w);
  }
}

TEST_F(NonClientTest, HitTestCodes) {
  HWND w = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 200, 150);
  auto hit = [&](int x, int y) { return SendMessage(w, WM_NCHITTEST, 0, MAKELPARAM(100 + x, 100 + y)); };
  EXPECT_EQ(hit(100, 100), HTCLIENT);
  EXPECT_EQ(hit(100, 10), HTCAPTION);
  EXPECT_EQ(hit(1, 75), HTLEFT);
  EXPECT_EQ(hit(198, 75), HTRIGHT);
  EXPECT_EQ(hit(1, 1), HTTOPLEFT);
  EXPECT_EQ(hit(199, 149), HTBOTTOMRIGHT);
  EXPECT_EQ(hit(200 - 4 - 2 - 5, 4 + 5), HTCLOSE);
  EXPECT_EQ(hit(300, 10), HTNOWHERE);
}

TEST_F(NonClientTest, CaptionDragMovesAndCloseButtonCloses) {
  HWND w = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 200, 150);
  Host().ProcessMessages();
  Host().MouseDown(150, 110);
  Host().MoveMouse(170, 130);
  Host().MoveMouse(180, 150);
  Host().MouseUp(180, 150);
  Host().ProcessMessages();
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ(r.left, 130);
  EXPECT_EQ(r.top, 140);
  EXPECT_EQ(EntriesOf(w, WM_EXITSIZEMOVE).size(), 1u);
  // Pressing close and leaving before the release does nothing; a full click closes.
  Host().MouseDown(r.right - 4 - 2 - 5, r.top + 4 + 5);
  Host().MouseUp(r.left + 50, r.top + 50);
  Host().ProcessMessages();
  EXPECT_TRUE(IsWindow(w));
  Host().Click(r.right - 4 - 2 - 5, r.top + 4 + 5);
  Host().ProcessMessages();
  EXPECT_EQ(MessagesOf(w, {WM_SYSCOMMAND, WM_CLOSE}), (std::vector<UINT>{WM_SYSCOMMAND, WM_CLOSE}));
  EXPECT_FALSE(IsWindow(w));
}

// The caption shows the activation WM_NCACTIVATE announces, at once: the window that loses it
// turns inactive without waiting for anything else to repaint its frame.
TEST_F(NonClientTest, CaptionFollowsNcActivate) {
  HWND first = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 150);
  HWND second = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 0, 200, 150);
  Host().ProcessMessages();
  SetActiveWindow(first);
  Host().ProcessMessages();
  const COLORREF active = GetSysColor(COLOR_ACTIVECAPTION), inactive = GetSysColor(COLOR_INACTIVECAPTION);
  ASSERT_NE(active, inactive);
  EXPECT_EQ(Host().Pixel(first, 100, 4 + 2), active);
  EXPECT_EQ(Host().Pixel(second, 100, 4 + 2), inactive);
  SetActiveWindow(second);
  Host().ProcessMessages();
  EXPECT_EQ(Host().Pixel(first, 100, 4 + 2), inactive);
  EXPECT_EQ(Host().Pixel(second, 100, 4 + 2), active);
  // The desktop taking the activation away from the program turns the caption inactive too.
  HostActivate(second, false);
  Host().ProcessMessages();
  EXPECT_EQ(Host().Pixel(second, 100, 4 + 2), inactive);
  // The message alone decides how the frame looks, whatever the activation is.
  SendMessage(second, WM_NCACTIVATE, TRUE, 0);
  Host().ProcessMessages();
  EXPECT_EQ(Host().Pixel(second, 100, 4 + 2), active);
}

// The caption buttons' glyphs in the classic sizes: a 6 x 2 bar, a 9 x 9 box and an 8 x 7 cross.
TEST_F(NonClientTest, CaptionButtonGlyphSizes) {
  HWND w = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 150);
  Host().ProcessMessages();
  const COLORREF text = GetSysColor(COLOR_BTNTEXT);
  // Columns of glyph ink in the caption's button area, grouped into glyphs by the gaps between.
  struct TBox {
    int Left = 1 << 20, Top = 1 << 20, Right = -1, Bottom = -1;
  };
  std::vector<TBox> glyphs;
  int lastColumn = -10;
  for (int x = 300 - 70; x < 300 - 4; ++x)
    for (int y = 4; y < 4 + 18; ++y) {
      if (Host().Pixel(w, x, y) != text) continue;
      if (x > lastColumn + 2) glyphs.emplace_back();
      lastColumn = x;
      TBox& b = glyphs.back();
      b.Left = std::min(b.Left, x), b.Right = std::max(b.Right, x);
      b.Top = std::min(b.Top, y), b.Bottom = std::max(b.Bottom, y);
    }
  ASSERT_EQ(glyphs.size(), 3u);
  const int sizes[3][2] = {{6, 2}, {9, 9}, {8, 7}};  // minimize, maximize, close
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(glyphs[i].Right - glyphs[i].Left + 1, sizes[i][0]) << i;
    EXPECT_EQ(glyphs[i].Bottom - glyphs[i].Top + 1, sizes[i][1]) << i;
  }
}

TEST_F(NonClientTest, FixedClassicTable) {
  EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 16);
  EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 19);
  EXPECT_EQ(GetSystemMetrics(SM_CXFRAME), 4);
  EXPECT_EQ(GetSystemMetrics(SM_CXDLGFRAME), 3);
  EXPECT_EQ(GetSystemMetrics(SM_CXEDGE), 2);
  EXPECT_EQ(GetSystemMetrics(SM_CXDOUBLECLK), 4);
  EXPECT_EQ(GetSystemMetrics(12345), 0);
  RECT work;
  ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0));
  EXPECT_EQ(work.right, 1280);
  EXPECT_EQ(work.bottom, 1024);
  UINT lines = 0;
  ASSERT_TRUE(SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0));
  EXPECT_EQ(lines, 3u);
  BOOL fade = TRUE;
  ASSERT_TRUE(SystemParametersInfo(SPI_GETMENUFADE, 0, &fade, 0));
  EXPECT_FALSE(fade);
  EXPECT_FALSE(SystemParametersInfo(0x7777, 0, &lines, 0));
  EXPECT_EQ(GetDoubleClickTime(), 500u);
  NONCLIENTMETRICS ncm;
  ASSERT_TRUE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0));
  EXPECT_EQ(ncm.iScrollWidth, 16);
  EXPECT_EQ(ncm.lfCaptionFont.lfWeight, 700);
  EXPECT_EQ(ncm.lfMessageFont.lfHeight, -11);
  EXPECT_STREQ(ncm.lfMenuFont.lfFaceName, "Tahoma");
}

TEST_F(NonClientTest, CaretInvertsAndRestores) {
  HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, [](HWND h, UINT m, WPARAM, LPARAM, LRESULT&) {
    if (m != WM_PAINT) return false;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    RECT r{0, 0, 50, 50};
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EndPaint(h, &ps);
    return true;
  });
  Host().ProcessMessages();
  ASSERT_TRUE(CreateCaret(w, nullptr, 2, 10));
  SetCaretPos(5, 5);
  EXPECT_EQ(Host().Pixel(w, 5, 5), RGB(255, 255, 255));  // a new caret is hidden
  ShowCaret(w);
  EXPECT_EQ(Host().Pixel(w, 5, 5), RGB(0, 0, 0));
  EXPECT_EQ(Host().Pixel(w, 7, 5), RGB(255, 255, 255));
  HideCaret(w);
  EXPECT_EQ(Host().Pixel(w, 5, 5), RGB(255, 255, 255));
  ShowCaret(w);
  // Painting under the caret leaves it drawn afterwards.
  InvalidateRect(w, nullptr, TRUE);
  Host().ProcessMessages();
  EXPECT_EQ(Host().Pixel(w, 6, 14), RGB(0, 0, 0));
  DestroyCaret();
  EXPECT_EQ(Host().Pixel(w, 6, 14), RGB(255, 255, 255));
}

}  // namespace
