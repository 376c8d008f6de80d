#include "platform/ui/QuitRequest.h"

#include <atomic>

#include "platform/ui/HostInput.h"
#include "platform/ui/WinUser.h"

namespace {
std::atomic<HWND> gQuitRequestWindow{nullptr};
}  // namespace

void SetQuitRequestWindow(HWND wnd) { gQuitRequestWindow.store(wnd); }
HWND QuitRequestWindow() { return gQuitRequestWindow.load(); }

void HostQuitRequest() {
  // Posted: the host reports it while it takes events in, where no program code may run, and the
  // signal watcher from its own thread. The window unnames itself before it goes.
  if (const HWND wnd = gQuitRequestWindow.load()) PostMessage(wnd, WM_CLOSE, 0, 0);
  else PostQuitMessage(0);
}
