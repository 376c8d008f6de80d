/*
 * Picks a video driver from the environment, creates the SDL host with it and registers that host,
 * or tells the user why the program cannot start.
 */
#include "platform/host/DesktopHost.h"

#include <cstdio>
#include <cstdlib>

#include "platform/host/SdlHost.h"
#include "platform/host/VideoDriver.h"
#include "platform/rtl/CodePage.h"

std::unique_ptr<TUiHost> CreateDesktopHost() {
  const TVideoDriverChoice choice = ChooseVideoDriver([](const char* name) { return std::getenv(name); });
  if (choice.Driver.empty())
    throw EDesktopUnavailable("no desktop to show the window on: neither DISPLAY nor WAYLAND_DISPLAY is set");
  auto sdl = CreateSdlHost(choice);
  // Registered as a bare pointer: the caller owns the host through the returned unique_ptr.
  SetUiHost(sdl.get());
  return sdl;
}

void ReportStartFailure(const char* Program, const EDesktopUnavailable& Failure) {
  std::fprintf(stderr, "%s: %s\n", Program, AnsiToUtf8(Failure.Message()).c_str());
  std::fflush(stderr);
  if (dynamic_cast<const EDesktopUnsuitable*>(&Failure) == nullptr) ShowSdlFailureBox(Program, Failure.Message());
}
