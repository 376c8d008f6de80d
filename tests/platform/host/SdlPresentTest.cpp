// Drawing outside painting on a real X server: each step of a marching pixel drawn on a kept DC of a
// 1200 x 900 window, one step per timer tick, reaches the screen, and only what was drawn is sent:
// a pixel put into the window's surface behind the window layer's back never shows.
#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/ui/HostInput.h"
#include "platform/ui/WinUser.h"
#include "SdlTestLoop.h"

namespace {

LRESULT BlueProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    RECT r;
    GetClientRect(w, &r);
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    EndPaint(w, &ps);
    return 0;
  }
  return DefWindowProc(w, m, wp, lp);
}

std::vector<unsigned char> Rgb(unsigned char R, unsigned char G, unsigned char B, int Count) {
  std::vector<unsigned char> out;
  for (int i = 0; i < Count; ++i) out.insert(out.end(), {R, G, B});
  return out;
}

using SdlPresent = SdlOnXvfbTest;

TEST_F(SdlPresent, AMarchingPixelOnAKeptDcReachesTheScreenAndNothingElseIsSent) {
  RequireTools({"import"});
  StartHost(BlueProc, "SdlPresent");
  HWND w = CreateWindowEx(0, "SdlPresent", "Present", WS_POPUP | WS_VISIBLE, 0, 0, 1200, 900, nullptr, nullptr,
                          nullptr, nullptr);
  ASSERT_TRUE(w);
  ASSERT_TRUE(PumpUntil([&] { return XScreenRGB(FServer.Display(), 1100, 800, 1, 1) == Rgb(0, 0, 255, 1); }));
  EXPECT_TRUE(PumpUntil(QueueIdle));  // the X server's exposures are in

  TSurfaceView view;
  ASSERT_TRUE(HostGetSurface(w, view));
  const_cast<Cardinal*>(view.Pixels)[800 * view.Stride + 1100] = 0xFF0000;  // red behind the layer's back
  HDC dc = GetDC(w);
  int step = 0;
  SetTimer(w, 1, 20, nullptr);
  MSG msg;
  while (step < 8 && GetMessage(&msg, nullptr, 0, 0)) {
    if (msg.message == WM_TIMER) SetPixel(dc, 100 + step++, 50, RGB(255, 255, 0));
    DispatchMessage(&msg);
  }
  KillTimer(w, 1);
  EXPECT_TRUE(PumpUntil(QueueIdle));
  EXPECT_EQ(XScreenRGB(FServer.Display(), 100, 50, 8, 1), Rgb(255, 255, 0, 8));
  EXPECT_EQ(XScreenRGB(FServer.Display(), 1100, 800, 1, 1), Rgb(0, 0, 255, 1));
  ReleaseDC(w, dc);
  DestroyWindow(w);
}

}  // namespace
