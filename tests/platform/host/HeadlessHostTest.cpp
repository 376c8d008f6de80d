// The headless host: its fixed screen and the test API over real windows.
#include <gtest/gtest.h>

#include "platform/gdi/Gdi.h"
#include "platform/host/HeadlessHost.h"
#include "platform/ui/WinUser.h"

namespace {

std::vector<UINT> gSeen;
LRESULT Proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    RECT r;
    GetClientRect(w, &r);
    HBRUSH b = CreateSolidBrush(static_cast<COLORREF>(GetWindowLongPtr(w, GWLP_USERDATA)));
    FillRect(dc, &r, b);
    DeleteObject(b);
    EndPaint(w, &ps);
    return 0;
  }
  if (m == WM_CHAR || m == WM_LBUTTONDOWN || m == WM_RBUTTONUP) gSeen.push_back(m);
  return DefWindowProc(w, m, wp, lp);
}

HWND MakeColoured(int x, int y, COLORREF c) {
  WNDCLASSEX wc;
  wc.lpfnWndProc = Proc;
  wc.lpszClassName = "HeadlessTest";
  RegisterClassEx(&wc);
  HWND w = CreateWindowEx(0, "HeadlessTest", "", WS_POPUP, x, y, 100, 100, nullptr, nullptr, nullptr, nullptr);
  SetWindowLongPtr(w, GWLP_USERDATA, static_cast<LONG_PTR>(c));
  ShowWindow(w, SW_SHOW);
  return w;
}

TEST(HeadlessHost, FixedScreenAndComposedTopLevels) {
  THeadlessHost host;
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1024);
  HDC screen = GetDC(nullptr);
  EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 96);
  EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 1280);
  ReleaseDC(nullptr, screen);
  HWND a = MakeColoured(100, 100, RGB(255, 0, 0));
  HWND b = MakeColoured(150, 150, RGB(0, 0, 255));
  host.ProcessMessages();
  EXPECT_EQ(host.ScreenPixel(120, 120), RGB(255, 0, 0));
  EXPECT_EQ(host.ScreenPixel(170, 170), RGB(0, 0, 255));  // b is on top
  EXPECT_EQ(host.Pixel(a, 70, 70), RGB(255, 0, 0));       // each surface keeps its own pixels
  SetActiveWindow(a);
  EXPECT_EQ(host.ScreenPixel(170, 170), RGB(255, 0, 0));
  EXPECT_EQ(host.ScreenPixel(5, 5), GetSysColor(COLOR_DESKTOP));
  // With a window region a top-level window shows (and takes the mouse) only inside it.
  SetWindowRgn(a, CreateEllipticRgn(0, 0, 100, 100), TRUE);
  host.ProcessMessages();
  EXPECT_EQ(host.ScreenPixel(196, 196), RGB(0, 0, 255));  // a's corner is cut away: b shows
  EXPECT_EQ(host.ScreenPixel(170, 170), RGB(255, 0, 0));
  EXPECT_EQ(WindowFromPoint(POINT{196, 196}), b);
  gSeen.clear();
  host.Click(120, 120, TMouseButton::Right);
  host.TypeText("ok");
  host.ProcessMessages();
  EXPECT_EQ(gSeen, (std::vector<UINT>{WM_RBUTTONUP, WM_CHAR, WM_CHAR}));
  DestroyWindow(a);
  DestroyWindow(b);
}

}  // namespace
