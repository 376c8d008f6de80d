// Ctrl+C in the terminal and `kill` reach the program as a close request to the window it named for
// them (the forms' application closes its main form there), or end the message loop.
#include <gtest/gtest.h>

#include <csignal>

#include "platform/ui/QuitRequest.h"
#include "platform/ui/WinUser.h"
#include "SdlTestLoop.h"

namespace {

int gCloses = 0;
LRESULT QuitProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_CLOSE) {
    ++gCloses;
    return 0;  // refused: the window stays
  }
  return DefWindowProc(w, m, wp, lp);
}

using SdlQuitRequest = SdlOnXvfbTest;

TEST_F(SdlQuitRequest, SignalsAreCloseRequests) {
  // SDL takes only signals nobody has claimed, and a background job of a shell starts with SIGINT
  // ignored: the test owes its outcome to the host, not to how it was started.
  for (int sig : {SIGINT, SIGTERM}) std::signal(sig, SIG_DFL);
  StartHost(QuitProc, "SdlQuit");
  HWND main = CreateWindowEx(0, "SdlQuit", "main", WS_POPUP, 100, 100, 150, 100, nullptr, nullptr, nullptr, nullptr);
  ShowWindow(main, SW_SHOW);
  EXPECT_TRUE(PumpUntil(QueueIdle));
  gCloses = 0;
  SetQuitRequestWindow(main);
  for (int sig : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(sig);
    const int before = gCloses;
    std::raise(sig);
    // Bounded generously: under the sanitizers on a busy machine the signal's event comes late.
    EXPECT_TRUE(PumpUntil([&] { return gCloses != before; }, 20000));
    EXPECT_EQ(gCloses, before + 1);
    EXPECT_TRUE(IsWindow(main));  // the window refused, the program goes on
  }
  // Nobody named to hear it: the message loop ends.
  SetQuitRequestWindow(nullptr);
  std::raise(SIGINT);
  EXPECT_TRUE(PumpUntilQuit(5000));
  EXPECT_EQ(gCloses, 2);
  DestroyWindow(main);
}

}  // namespace
