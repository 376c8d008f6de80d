#pragma once
// Helpers for tests that run the SDL host on a private X server.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "platform/gdi/Gdi.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/HeadlessHost.h"
#include "platform/ui/WinUser.h"
#include "support/DesktopHostScope.h"
#include "support/PumpMessages.h"
#include "support/Tools.h"
#include "support/Xvfb.h"

// SDL's id of the first window the host made; 0 when there is none.
inline Uint32 FirstSdlWindowId() {
  for (Uint32 i = 1; i < 16; ++i)
    if (SDL_GetWindowFromID(i)) return i;
  return 0;
}

// For a test window's procedure: on WM_PAINT paints the whole client area red and says true.
inline bool PaintsRed(HWND w, UINT m) {
  if (m != WM_PAINT) return false;
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(w, &ps);
  RECT r;
  GetClientRect(w, &r);
  HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(dc, &r, brush);
  DeleteObject(brush);
  EndPaint(w, &ps);
  return true;
}

// The SDL host on a private X server of its own, with a window class whose procedure is `Proc`.
// DISPLAY names the server until the test ends; then the program has its earlier host and DISPLAY.
class SdlOnXvfbTest : public ::testing::Test {
 protected:
  void StartHost(WNDPROC Proc, const char* ClassName) {
    RequireTools({"Xvfb"});
    if (FServer.Display().empty()) SkipOrFailUnderCI("Xvfb could not be started");
    FScope = std::make_unique<TDesktopHostScope>(FServer.Display());
    FHost = CreateDesktopHost();
    ASSERT_TRUE(FHost);
    ASSERT_EQ(dynamic_cast<THeadlessHost*>(FHost.get()), nullptr) << "a display exists: SDL2 is chosen";
    WNDCLASSEX wc;
    wc.lpfnWndProc = Proc;
    wc.lpszClassName = ClassName;
    RegisterClassEx(&wc);
  }
  void TearDown() override {
    FHost.reset();
    FScope.reset();
  }
  TXvfb FServer;
  std::unique_ptr<TDesktopHostScope> FScope;
  std::unique_ptr<TUiHost> FHost;
};
