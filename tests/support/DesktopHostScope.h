#pragma once
// For a test that shows real windows through the SDL2 host on a private display: while it lives,
// DISPLAY names that display; afterwards the program has its previous host and DISPLAY again, so
// the headless tests that follow in the same program still run on the headless host (its beeps,
// pixels and input). Declare it before the desktop host, which must go first.
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/ui/Host.h"

class TDesktopHostScope {
 public:
  explicit TDesktopHostScope(const std::string& ADisplay) : FHost(GetUiHost()) {
    if (const char* d = std::getenv("DISPLAY")) FDisplay = d;
    setenv("DISPLAY", ADisplay.c_str(), 1);
  }
  ~TDesktopHostScope() {
    if (FDisplay) setenv("DISPLAY", FDisplay->c_str(), 1);
    else unsetenv("DISPLAY");
    SetUiHost(FHost);
  }
  TDesktopHostScope(const TDesktopHostScope&) = delete;
  TDesktopHostScope& operator=(const TDesktopHostScope&) = delete;

 private:
  TUiHost* FHost;
  std::optional<std::string> FDisplay;
};
