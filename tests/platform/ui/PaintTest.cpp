// Invalidation, WM_PAINT/WM_ERASEBKGND and the clipping of children by parents and siblings, read
// back from the headless surface.
#include <chrono>
#include <thread>
#include <vector>

#include "UiTestSupport.h"
#include "platform/gdi/RegionWork.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kGreen = RGB(0, 160, 0), kYellow = RGB(255, 255, 0);

// A handler that paints the whole client area one colour, ignoring the update region on purpose:
// the clipping has to keep it where it may draw.
THandler Painter(COLORREF color, std::vector<RECT>* paints = nullptr) {
  return [color, paints](HWND h, UINT m, WPARAM, LPARAM, LRESULT&) {
    if (m != WM_PAINT) return false;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    if (paints) paints->push_back(ps.rcPaint);
    RECT r;
    GetClientRect(h, &r);
    HBRUSH b = CreateSolidBrush(color);
    FillRect(dc, &r, b);
    DeleteObject(b);
    EndPaint(h, &ps);
    return true;
  };
}

class PaintTest : public UiTest {};

// What a parent shows around a column of children is its client less their rectangles merged into one
// region first: the bands combined grow about as the children do (each merge reads the bands of two
// parts), 200 or 400 of them; taken away one by one, each took the bands of all the holes before it.
TEST_F(PaintTest, AParentTakesAwayItsChildrenMergedFirst) {
  std::uint64_t bands[2] = {};
  for (int k = 0; k < 2; ++k) {
    const int count = 200 * (k + 1);
    HWND parent = Make(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 100, 3 * count + 10);
    for (int i = 0; i < count; ++i) Make(WS_CHILD | WS_VISIBLE, 10, 3 * i, 50, 2, parent);
    Host().ProcessMessages();
    const std::uint64_t before = GdiRegionWork().Bands;
    HDC dc = GetDC(parent);
    ReleaseDC(parent, dc);
    bands[k] = GdiRegionWork().Bands - before;
    DestroyWindow(parent);
  }
  EXPECT_GT(bands[0], 200u);
  EXPECT_LE(bands[1], bands[0] * 5 / 2) << bands[0] << " bands at 200 children, " << bands[1] << " at 400";
}

TEST_F(PaintTest, ChildrenClippedByClipChildrenParent) {
  HWND top = Make(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 200, 200, nullptr, Painter(kBlue));
  HWND child = Make(WS_CHILD | WS_VISIBLE, 50, 50, 40, 40, top, Painter(kRed));
  Host().ProcessMessages();
  EXPECT_EQ(Host().Pixel(top, 10, 10), kBlue);
  EXPECT_EQ(Host().Pixel(top, 60, 60), kRed);
  EXPECT_EQ(Host().Pixel(top, 89, 89), kRed);
  EXPECT_EQ(Host().Pixel(top, 90, 90), kBlue);  // right and bottom edges are outside
  // Repainting the parent alone leaves the child's pixels alone.
  Log().clear();
  InvalidateRect(top, nullptr, TRUE);
  Host().ProcessMessages();
  EXPECT_TRUE(EntriesOf(child, WM_PAINT).empty());
  EXPECT_EQ(Host().Pixel(top, 60, 60), kRed);
}

TEST_F(PaintTest, ParentWithoutClipChildrenRepaintsChildrenAfterItself) {
  HWND top = Make(WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, Painter(kBlue));
  HWND child = Make(WS_CHILD | WS_VISIBLE, 50, 50, 40, 40, top, Painter(kRed));
  Host().ProcessMessages();
  Log().clear();
  RECT part{40, 40, 60, 60};
  InvalidateRect(top, &part, TRUE);
  Host().ProcessMessages();
  EXPECT_EQ(MessagesOf(nullptr, {WM_PAINT}), (std::vector<UINT>{WM_PAINT, WM_PAINT}));
  ASSERT_EQ(Log().size() > 0, true);
  auto paints = MessagesOf(top, {WM_PAINT});
  EXPECT_EQ(paints.size(), 1u);
  EXPECT_EQ(EntriesOf(child, WM_PAINT).size(), 1u);
  EXPECT_EQ(Host().Pixel(top, 55, 55), kRed);
}

TEST_F(PaintTest, SiblingsClipEachOtherByZOrder) {
  HWND top = Make(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 200, 200, nullptr, Painter(kBlue));
  HWND upper = Make(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 20, 20, 60, 60, top, Painter(kRed));
  HWND lower = Make(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 50, 50, 60, 60, top, Painter(kGreen));
  Host().ProcessMessages();
  // The overlap belongs to the upper window, whatever order they painted in.
  InvalidateRect(lower, nullptr, TRUE);
  Host().ProcessMessages();
  EXPECT_EQ(Host().Pixel(top, 60, 60), kRed);
  EXPECT_EQ(Host().Pixel(top, 100, 100), kGreen);
  SetWindowPos(lower, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  Host().ProcessMessages();
  EXPECT_EQ(Host().Pixel(top, 60, 60), kGreen);
  EXPECT_EQ(Host().Pixel(top, 30, 30), kRed);
  (void)upper;
}

TEST_F(PaintTest, UpdateRegionLimitsDrawingAndComesOnlyWhenIdle) {
  std::vector<RECT> paints;
  HWND top = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, Painter(kBlue));
  Host().ProcessMessages();
  SetWindowLongPtr(top, GWLP_USERDATA, 0);
  HWND w = Make(WS_POPUP | WS_VISIBLE, 200, 0, 100, 100, nullptr, Painter(kGreen, &paints));
  Host().ProcessMessages();
  // Swap the colour: only the invalid part may change.
  HWND painted = Make(WS_POPUP | WS_VISIBLE, 400, 0, 100, 100, nullptr, Painter(kYellow, &paints));
  Host().ProcessMessages();
  EXPECT_EQ(Host().Pixel(painted, 50, 50), kYellow);
  paints.clear();
  RECT part{10, 20, 30, 40};
  InvalidateRect(w, &part, FALSE);
  PostMessage(w, WM_USER, 0, 0);
  MSG m;
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_USER);  // the posted message first, WM_PAINT when nothing else waits
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_PAINT);
  DispatchMessage(&m);
  ASSERT_EQ(paints.size(), 1u);
  EXPECT_EQ(paints[0].left, 10);
  EXPECT_EQ(paints[0].top, 20);
  EXPECT_EQ(paints[0].right, 30);
  EXPECT_EQ(paints[0].bottom, 40);
  EXPECT_FALSE(GetUpdateRect(w, nullptr, FALSE));
  EXPECT_FALSE(PeekMessage(&m, w, WM_PAINT, WM_PAINT, PM_NOREMOVE));
  (void)top;
}

// A routine that works without returning to the loop shows what it repaints at once: after an
// update, or when the messages it processes run out. A window is never shown half-painted.
TEST_F(PaintTest, WhatWorkRepaintsIsShownAtOnce) {
  // The windows' handlers run again when the fixture destroys them after this body: their state
  // outlives it.
  static COLORREF color, otherColor;
  color = otherColor = kBlue;
  HWND other = Make(WS_POPUP | WS_VISIBLE, 200, 0, 100, 100, nullptr,
                    [&](HWND h, UINT m, WPARAM wp, LPARAM lp, LRESULT& r) { return Painter(otherColor)(h, m, wp, lp, r); });
  static COLORREF shownMidPaint, otherShownMidPaint;
  shownMidPaint = otherShownMidPaint = CLR_INVALID;
  static bool updateOtherWhilePainting;
  updateOtherWhilePainting = false;
  HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT&) {
    if (m != WM_PAINT) return false;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    HBRUSH b = CreateSolidBrush(color);
    RECT half{0, 0, 100, 50};
    FillRect(dc, &half, b);
    if (updateOtherWhilePainting) {
      InvalidateRect(other, nullptr, TRUE);
      UpdateWindow(other);
      shownMidPaint = Host().ShownPixel(h, 50, 25);
      otherShownMidPaint = Host().ShownPixel(other, 50, 50);
    }
    RECT rest{0, 50, 100, 100};
    FillRect(dc, &rest, b);
    DeleteObject(b);
    EndPaint(h, &ps);
    return true;
  });
  Host().ProcessMessages();
  ASSERT_EQ(Host().ShownPixel(w, 50, 50), kBlue);

  color = kRed;
  InvalidateRect(w, nullptr, TRUE);
  EXPECT_EQ(Host().ShownPixel(w, 50, 50), kBlue);  // nothing painted yet
  UpdateWindow(w);
  EXPECT_EQ(Host().ShownPixel(w, 50, 50), kRed);

  // Processing the messages that wait, as a progress event does.
  color = kGreen;
  InvalidateRect(w, nullptr, TRUE);
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
  EXPECT_EQ(Host().ShownPixel(w, 50, 50), kGreen);

  // Another window updated from inside a paint waits with it until the paint is done.
  color = kYellow;
  otherColor = kRed;
  updateOtherWhilePainting = true;
  InvalidateRect(w, nullptr, TRUE);
  UpdateWindow(w);
  EXPECT_EQ(shownMidPaint, kGreen);
  EXPECT_EQ(otherShownMidPaint, kBlue);
  EXPECT_EQ(Host().ShownPixel(w, 50, 75), kYellow);
  EXPECT_EQ(Host().ShownPixel(other, 50, 50), kRed);
}

// A DC kept out between paints, as a control's canvas is: what is drawn on it is shown when the
// loop runs out of messages, once for all that was drawn, and not again while nothing new is drawn.
TEST_F(PaintTest, DrawingOnAKeptDcIsShownWithoutReleasingIt) {
  HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, Painter(kBlue));
  Host().ProcessMessages();
  ASSERT_EQ(Host().ShownPixel(w, 20, 20), kBlue);
  HDC dc = GetDC(w);
  HBRUSH red = CreateSolidBrush(kRed);
  RECT box{10, 10, 40, 40};
  FillRect(dc, &box, red);
  DeleteObject(red);
  for (int x = 50; x < 90; ++x) SetPixel(dc, x, 60, kYellow);
  MoveToEx(dc, 0, 80, nullptr);
  LineTo(dc, 100, 80);
  EXPECT_EQ(Host().ShownPixel(w, 20, 20), kBlue);  // nothing processed yet
  const int before = Host().Presentations();
  Host().ProcessMessages();
  EXPECT_EQ(Host().ShownPixel(w, 20, 20), kRed);
  EXPECT_EQ(Host().ShownPixel(w, 70, 60), kYellow);
  EXPECT_EQ(Host().ShownPixel(w, 30, 80), RGB(0, 0, 0));
  EXPECT_EQ(Host().Presentations(), before + 1);
  // A routine processing messages shows it as well; nothing drawn, nothing handed over.
  HBRUSH green = CreateSolidBrush(kGreen);
  FillRect(dc, &box, green);
  DeleteObject(green);
  MSG m;
  EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(Host().ShownPixel(w, 20, 20), kGreen);
  EXPECT_EQ(Host().Presentations(), before + 2);
  Host().ProcessMessages();
  EXPECT_EQ(Host().Presentations(), before + 2);
  ReleaseDC(w, dc);
}

// Drawing outside painting hands the display only what it drew: each step of a marching pixel on a
// 1200 x 900 window, through a kept DC or one taken and released for the step, is one pixel; a
// pixel put into the surface behind the window layer's back is never shown, for nothing told the
// display about it.
TEST_F(PaintTest, DrawingOutsidePaintingHandsOverOnlyWhatItDrew) {
  HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 1200, 900, nullptr, Painter(kBlue));
  Host().ProcessMessages();
  ASSERT_EQ(Host().ShownPixel(w, 1100, 800), kBlue);
  TSurfaceView view;
  ASSERT_TRUE(Host().Surface(w, view));
  const_cast<Cardinal*>(view.Pixels)[800 * view.Stride + 1100] = 0xFF0000;  // red behind the layer's back
  auto handed = [&] {
    const RECT r = Host().LastHanded(w);
    return std::vector<LONG>{r.left, r.top, r.right, r.bottom};
  };
  HDC kept = GetDC(w);
  for (int x = 100; x < 104; ++x) {
    SCOPED_TRACE(x);
    SetPixel(kept, x, 50, kYellow);
    Host().ProcessMessages();
    EXPECT_EQ(handed(), (std::vector<LONG>{x, 50, x + 1, 51}));
    EXPECT_EQ(Host().ShownPixel(w, x, 50), kYellow);
    HDC once = GetDC(w);
    SetPixel(once, x, 60, kGreen);
    ReleaseDC(w, once);
    Host().ProcessMessages();
    EXPECT_EQ(handed(), (std::vector<LONG>{x, 60, x + 1, 61}));
    EXPECT_EQ(Host().ShownPixel(w, x, 60), kGreen);
  }
  ReleaseDC(w, kept);
  Host().ProcessMessages();
  EXPECT_EQ(Host().ShownPixel(w, 1100, 800), kBlue);
}

// A timer whose steps keep it due never lets the queue wait: each step's drawing is shown before
// the next step runs.
TEST_F(PaintTest, WhatATimerStepDrewIsShownBeforeTheNextStep) {
  HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, Painter(kBlue));
  Host().ProcessMessages();
  HDC dc = GetDC(w);
  SetTimer(w, 7, 10, nullptr);
  for (COLORREF c : {kRed, kGreen, kYellow}) {
    HBRUSH b = CreateSolidBrush(c);
    RECT all{0, 0, 100, 100};
    FillRect(dc, &all, b);
    DeleteObject(b);
    // The step outlasts the interval: the timer is due again before anything else is asked.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    MSG m{};
    EXPECT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_TIMER));
    EXPECT_EQ(Host().ShownPixel(w, 50, 50), c);
  }
  KillTimer(w, 7);
  ReleaseDC(w, dc);
}

TEST_F(PaintTest, SetRedrawHoldsPaintingBack) {
  HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, Painter(kBlue));
  Host().ProcessMessages();
  SendMessage(w, WM_SETREDRAW, FALSE, 0);
  InvalidateRect(w, nullptr, TRUE);
  Log().clear();
  Host().ProcessMessages();
  EXPECT_TRUE(EntriesOf(w, WM_PAINT).empty());
  SendMessage(w, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(w, nullptr, TRUE);
  Host().ProcessMessages();
  EXPECT_EQ(EntriesOf(w, WM_PAINT).size(), 1u);
}

TEST_F(PaintTest, EraseBackgroundWithClassBrushAndGetDC) {
  WNDCLASSEX wc;
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = "UiTestWindowColour";
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1));
  RegisterClassEx(&wc);
  HWND w = CreateWindowEx(0, "UiTestWindowColour", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(w);
  Host().ProcessMessages();
  EXPECT_EQ(Host().Pixel(w, 25, 25), GetSysColor(COLOR_WINDOW));
  HDC dc = GetDC(w);
  SetPixel(dc, 3, 4, kRed);
  ReleaseDC(w, dc);
  EXPECT_EQ(Host().Pixel(w, 3, 4), kRed);
  DestroyWindow(w);
}

TEST_F(PaintTest, ScrollWindowMovesPixelsAndInvalidatesTheRest) {
  int calls = 0;
  HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT&) {
    if (m != WM_PAINT) return false;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    // Rows 0..9 red, the rest blue, on the first paint; green afterwards.
    RECT all{0, 0, 100, 100}, band{0, 0, 100, 10};
    HBRUSH b = CreateSolidBrush(calls ? kGreen : kBlue);
    FillRect(dc, &all, b);
    DeleteObject(b);
    if (!calls) {
      HBRUSH r = CreateSolidBrush(kRed);
      FillRect(dc, &band, r);
      DeleteObject(r);
    }
    ++calls;
    EndPaint(h, &ps);
    return true;
  });
  Host().ProcessMessages();
  RECT update;
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  ScrollWindowEx(w, 0, 30, nullptr, nullptr, rgn, &update, SW_INVALIDATE);
  EXPECT_EQ(update.top, 0);
  EXPECT_EQ(update.bottom, 30);
  DeleteObject(rgn);
  EXPECT_EQ(Host().Pixel(w, 50, 35), kRed);  // moved down by 30
  Host().ProcessMessages();
  EXPECT_EQ(Host().Pixel(w, 50, 5), kGreen);  // the uncovered band was repainted
  EXPECT_EQ(Host().Pixel(w, 50, 35), kRed);
  EXPECT_EQ(Host().Pixel(w, 50, 60), kBlue);
}

// A window made smaller keeps its frame whole: children that now reach past its client area are
// cut at the client's edge, for the frame's painting as for their own.
TEST_F(PaintTest, ShrunkWindowsFrameIsNotCoveredByChildren) {
  HWND w = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 300, 200, nullptr, Painter(kYellow));
  RECT c;
  GetClientRect(w, &c);
  HWND child = Make(WS_CHILD | WS_VISIBLE, c.right - 60, c.bottom - 40, 60, 40, w, Painter(kRed));
  Host().ProcessMessages();
  ASSERT_EQ(Host().Pixel(w, 4 + c.right - 1, 4 + 19 + c.bottom - 1), kRed);
  for (int step = 0; step < 2; ++step) {
    // Shrinking by the program, then by dragging the bottom-right corner.
    if (step == 0) {
      SetWindowPos(w, nullptr, 0, 0, 270, 180, SWP_NOMOVE | SWP_NOZORDER);
    } else {
      Host().MouseDown(270 - 2, 180 - 2);
      Host().MoveMouse(250 - 2, 170 - 2);
      Host().MouseUp(250 - 2, 170 - 2);
    }
    Host().ProcessMessages();
    RECT r;
    GetWindowRect(w, &r);
    const int cx = r.right - r.left, cy = r.bottom - r.top;
    ASSERT_EQ(cx, step == 0 ? 270 : 250);
    // Every pixel of the right and bottom borders is frame, none the child's.
    int red = 0;
    for (int y = 0; y < cy; ++y)
      for (int x = cx - 4; x < cx; ++x) red += Host().Pixel(w, x, y) == kRed;
    for (int y = cy - 4; y < cy; ++y)
      for (int x = 0; x < cx; ++x) red += Host().Pixel(w, x, y) == kRed;
    EXPECT_EQ(red, 0) << "step " << step;
    // The child still shows inside the client area.
    EXPECT_EQ(Host().Pixel(w, cx - 4 - 1, cy - 4 - 1), kRed) << "step " << step;
    // Repainting the child alone stays inside too.
    InvalidateRect(child, nullptr, TRUE);
    Host().ProcessMessages();
    EXPECT_EQ(Host().Pixel(w, cx - 1, cy - 1), GetSysColor(COLOR_3DDKSHADOW)) << "step " << step;
  }
}

TEST_F(PaintTest, FramesCaptionAndScrollBarsArePainted) {
  HWND w = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_VSCROLL, 0, 0, 200, 150, nullptr, Painter(kYellow));
  Host().ProcessMessages();
  EXPECT_EQ(Host().Pixel(w, 100, 4 + 5), GetSysColor(GetActiveWindow() == w ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
  RECT c;
  GetClientRect(w, &c);
  EXPECT_EQ(c.right, 200 - 8 - 16);
  POINT inside = ScreenOf(w, 5, 5);
  EXPECT_EQ(Host().ScreenPixel(inside.x, inside.y), kYellow);
  // The scroll bar's up arrow is a raised face-coloured button.
  EXPECT_EQ(Host().Pixel(w, 200 - 4 - 8, 4 + 19 + 8) != kYellow, true);
  // The title is written in the caption text colour; without a title the caption is plain.
  auto textPixels = [&] {
    int n = 0;
    COLORREF text = GetSysColor(GetActiveWindow() == w ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT);
    for (int y = 4; y < 4 + 18; ++y)
      for (int x = 4; x < 60; ++x) n += Host().Pixel(w, x, y) == text;
    return n;
  };
  SetWindowText(w, "Title");
  Host().ProcessMessages();
  EXPECT_GT(textPixels(), 10);
  SetWindowText(w, "");
  Host().ProcessMessages();
  EXPECT_EQ(textPixels(), 0);
}

}  // namespace
