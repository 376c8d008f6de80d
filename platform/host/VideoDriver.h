#pragma once
// The SDL video driver of the desktop the program was started on, chosen from the environment:
// X11 where DISPLAY names a server, Wayland only where WAYLAND_DISPLAY names one and DISPLAY none.
// Never one that shows nothing (offscreen, dummy, the console's KMSDRM), whatever SDL_VIDEODRIVER
// asks: SDL, left to itself, falls through to those when the desktop's own driver fails, and the
// program would run on with no window to be seen.
#include <functional>
#include <string>

struct TVideoDriverChoice {
  std::string Driver;   // SDL's name of the driver ("x11", "wayland"); empty when no desktop is named
  std::string Display;  // the display it is to open, as named
};

// Reads one environment variable: null when it is not set.
using TEnvironmentReader = std::function<const char*(const char*)>;

TVideoDriverChoice ChooseVideoDriver(const TEnvironmentReader& Env);
