#pragma once
// The host the program runs on: SDL2 when a display is available, else the headless host.
#include <memory>

#include "platform/ui/Host.h"

// Creates the host and installs it (SetUiHost). The caller keeps it alive while windows exist.
std::unique_ptr<TUiHost> CreateDesktopHost();
bool DisplayAvailable();  // an X11 or Wayland display is named in the environment
