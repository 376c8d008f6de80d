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
  SetUiHost(sdl.get());
  return sdl;
}

void ReportStartFailure(const char* Program, const AnsiString& Reason) {
  std::fprintf(stderr, "%s: %s\n", Program, AnsiToUtf8(Reason).c_str());
  std::fflush(stderr);
  ShowSdlFailureBox(Program, Reason);
}
