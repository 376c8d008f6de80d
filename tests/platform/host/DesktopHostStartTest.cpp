// The desktop host takes the X display named in DISPLAY, and only it: on a bare X server, which
// resets whenever its last client leaves, a start that meets such a reset still gets the display;
// where none can be had it says so instead of running on with a driver that shows nothing.
#include <gtest/gtest.h>

#include <SDL.h>
#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "platform/host/DesktopHost.h"
#include "support/DesktopHostScope.h"
#include "support/Tools.h"
#include "support/Xvfb.h"

namespace {

// Another client that keeps coming and going, as a script that watches the screen does, every 20 ms:
// each time it leaves the server has no client and resets.
class TComingAndGoingClient {
 public:
  explicit TComingAndGoingClient(const std::string& Name)
      : FThread([this, Name] {
          while (!FStop) {
            if (Display* d = XOpenDisplay(Name.c_str())) {
              XCloseDisplay(d);
              ++FVisits;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
          }
        }) {}
  ~TComingAndGoingClient() {
    FStop = true;
    FThread.join();
  }
  int Visits() const { return FVisits; }

 private:
  std::atomic<bool> FStop{false};
  std::atomic<int> FVisits{0};
  std::thread FThread;
};

TEST(DesktopHostStart, EveryStartOnABareXServerGetsTheXDisplay) {
  RequireTools({"Xvfb"});
  TXvfb server(TXvfb::TReset::WhenIdle);
  if (server.Display().empty()) SkipOrFailUnderCI("Xvfb could not be started");
  TDesktopHostScope scope(server.Display());
  setenv("SDL_VIDEODRIVER", "offscreen", 1);  // not to be taken: the host chooses by the desktop
  TComingAndGoingClient other(server.Display());
  constexpr int kStarts = 30;
  int onX = 0;
  std::string others;
  for (int i = 0; i < kStarts; ++i) {
    try {
      std::unique_ptr<TUiHost> host = CreateDesktopHost();
      const char* driver = SDL_GetCurrentVideoDriver();
      if (driver && std::string(driver) == "x11") ++onX;
      else others += std::string(" ") + (driver ? driver : "none");
    } catch (const EDesktopUnavailable& e) {
      others += " (" + e.Message() + ")";
    }
  }
  unsetenv("SDL_VIDEODRIVER");
  EXPECT_EQ(onX, kStarts) << "the others:" << others;
  EXPECT_GT(other.Visits(), kStarts) << "the other client hardly came: the server hardly reset";
}

}  // namespace
