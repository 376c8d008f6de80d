#include "platform/host/DesktopHost.h"

#include <cstdlib>

#include "platform/host/HeadlessHost.h"
#include "platform/host/SdlHost.h"

bool DisplayAvailable() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

std::unique_ptr<TUiHost> CreateDesktopHost() {
  if (DisplayAvailable())
    if (auto sdl = CreateSdlHost()) {
      SetUiHost(sdl.get());
      return sdl;
    }
  return std::make_unique<THeadlessHost>();  // installs itself
}
