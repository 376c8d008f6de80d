// Under a window manager (openbox) the click that brings a window back from another program's
// window is a click like any other: it reaches the window it lands on.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include "SdlTestLoop.h"
#include "support/WindowManager.h"
#include "support/XInput.h"

namespace {

int gPresses = 0;
int gReleases = 0;

LRESULT CountingProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_LBUTTONDOWN) ++gPresses;
  if (m == WM_LBUTTONUP) ++gReleases;
  return DefWindowProc(w, m, wp, lp);
}

using SdlFirstClick = SdlOnXvfbTest;

TEST_F(SdlFirstClick, TheClickThatTakesTheFocusBackActs) {
  RequireTools({"openbox", "xdotool"});
  StartHost(CountingProc, "SdlFirstClick");
  TWindowManager wm(FServer.Display());
  ASSERT_TRUE(wm.Running()) << "openbox did not start";
  HWND ours = CreateWindowEx(0, "SdlFirstClick", "ours", WS_POPUP, 100, 100, 300, 200, nullptr, nullptr, nullptr, nullptr);
  ShowWindow(ours, SW_SHOW);
  // The window manager has taken the window and given it the keyboard.
  EXPECT_TRUE(PumpUntil([] { return XFocusName() == "ours" && QueueIdle(); }));

  // Another program's window beside ours.
  Display* other = XOpenDisplay(FServer.Display().c_str());
  ASSERT_TRUE(other);
  const Window theirs = XCreateSimpleWindow(other, DefaultRootWindow(other), 600, 100, 300, 200, 0, 0, 0xFFFFFF);
  XMapWindow(other, theirs);
  XSync(other, False);
  // The window manager maps it once it has framed it.
  EXPECT_TRUE(PumpUntil([&] {
    XWindowAttributes a{};
    return XGetWindowAttributes(other, theirs, &a) && a.map_state == IsViewable;
  }));

  gPresses = 0;
  gReleases = 0;
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(round);
    // The other window takes the focus by a click, as its user would give it.
    ASSERT_TRUE(XDoTool("mousemove --window " + std::to_string(theirs) + " 150 100 click 1"));
    ASSERT_TRUE(PumpUntil(
        [&] {
          Window focus = 0;
          int revert;
          XGetInputFocus(other, &focus, &revert);
          return focus == theirs;
        }))
        << "the other window has the focus";
    ASSERT_TRUE(XDoTool("mousemove --window $(xdotool search --name '^ours$' | head -n 1) 150 100 click 1"));
    EXPECT_TRUE(PumpUntil([&] { return gPresses == round; })) << "presses seen: " << gPresses;
    EXPECT_TRUE(PumpUntil([&] { return gReleases == round; }));
  }
  XDestroyWindow(other, theirs);
  XCloseDisplay(other);
  DestroyWindow(ours);
}

}  // namespace
