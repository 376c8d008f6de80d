// The video driver comes from the desktop the program was started on, and never is one that shows
// nothing.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/host/VideoDriver.h"

namespace {

// Each row pairs an environment with the driver and display expected from it. The test gives
// ChooseVideoDriver a lookup into the row's map, so a row needs no change to the process's own
// variables, and compares both fields of the answer.
struct TDriverCase {
  const char* What;
  std::map<std::string, std::string> Env;
  const char* Driver;
  // The value of DISPLAY for x11, of WAYLAND_DISPLAY for wayland; empty along with Driver when
  // neither names a desktop.
  const char* Display;
};

TEST(VideoDriverChoice, FromTheDesktopNamedInTheEnvironment) {
  // A non-empty DISPLAY wins: ":1" beside "wayland-0" gives x11 on ":1". No row expects
  // SDL_VIDEODRIVER to alter the result.
  const TDriverCase cases[] = {
      {"an X server", {{"DISPLAY", ":0"}}, "x11", ":0"},
      {"an X server on another host", {{"DISPLAY", "lab-7:1.0"}}, "x11", "lab-7:1.0"},
      {"a Wayland compositor alone", {{"WAYLAND_DISPLAY", "wayland-0"}}, "wayland", "wayland-0"},
      {"a Wayland desktop that runs X programs too", {{"DISPLAY", ":1"}, {"WAYLAND_DISPLAY", "wayland-0"}}, "x11", ":1"},
      {"an empty DISPLAY beside a compositor", {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", "wayland-1"}}, "wayland",
       "wayland-1"},
      {"no desktop", {}, "", ""},
      {"both named empty", {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, "", ""},
      {"a driver that shows nothing asked for, no desktop", {{"SDL_VIDEODRIVER", "offscreen"}}, "", ""},
      {"a driver that shows nothing asked for on X", {{"SDL_VIDEODRIVER", "dummy"}, {"DISPLAY", ":3"}}, "x11", ":3"},
      {"the console asked for on Wayland", {{"SDL_VIDEODRIVER", "KMSDRM"}, {"WAYLAND_DISPLAY", "w"}}, "wayland", "w"},
      {"Wayland asked for on X", {{"SDL_VIDEODRIVER", "wayland"}, {"DISPLAY", ":4"}}, "x11", ":4"},
  };
  for (const TDriverCase& c : cases) {
    const TVideoDriverChoice choice = ChooseVideoDriver([&](const char* name) -> const char* {
      auto it = c.Env.find(name);
      // Null means unset, as with getenv, which keeps a missing variable distinct from an empty
      // one. The pointer stays valid while the row's map is unchanged.
      return it == c.Env.end() ? nullptr : it->second.c_str();
    });
    EXPECT_EQ(choice.Driver, c.Driver) << c.What;
    EXPECT_EQ(choice.Display, c.Display) << c.What;
  }
}

}  // namespace
