#include "platform/host/VideoDriver.h"

TVideoDriverChoice ChooseVideoDriver(const TEnvironmentReader& Env) {
  auto named = [&](const char* name) {
    const char* value = Env(name);
    return std::string(value ? value : "");
  };
  // A Wayland desktop that runs X programs names both; its X server shows them as well.
  if (std::string x = named("DISPLAY"); !x.empty()) return {"x11", x};
  if (std::string w = named("WAYLAND_DISPLAY"); !w.empty()) return {"wayland", w};
  return {};
}
