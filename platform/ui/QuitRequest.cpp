#include "platform/ui/QuitRequest.h"

#include "platform/ui/HostInput.h"
#include "platform/ui/WinUser.h"

namespace {
HWND gQuitRequestWindow = nullptr;
}  // namespace

void SetQuitRequestWindow(HWND wnd) { gQuitRequestWindow = wnd; }
HWND QuitRequestWindow() { return gQuitRequestWindow; }

void HostQuitRequest() {
  // Posted: the host reports it while it takes events in, where no program code may run.
  if (gQuitRequestWindow && IsWindow(gQuitRequestWindow)) PostMessage(gQuitRequestWindow, WM_CLOSE, 0, 0);
  else PostQuitMessage(0);
}
