#include "platform/host/X11ErrorFilter.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <atomic>

namespace {
XErrorHandler gPrevious = nullptr;
std::atomic<Display*> gClipboard{nullptr};

bool Vanished(Display* D, const XErrorEvent* E) {
  // A window's colormap that SDL freed already when the host frees it too (X11Colormap.h).
  if (E->error_code == BadColor && E->request_code == X_FreeColormap) return true;
  if (E->error_code != BadWindow) return false;
  if (E->request_code == X_SendEvent) return true;
  return D == gClipboard && (E->request_code == X_ChangeProperty || E->request_code == X_ChangeWindowAttributes);
}

int Filter(Display* D, XErrorEvent* E) {
  if (Vanished(D, E)) return 0;
  return gPrevious != nullptr ? gPrevious(D, E) : 0;
}
}  // namespace

// Installed again, it keeps the handler it already passes errors on to.
void FilterVanishedWindowErrors() {
  const XErrorHandler current = XSetErrorHandler(Filter);
  if (current != Filter) gPrevious = current;
}

void FilterVanishedRequestorErrors(_XDisplay* Clipboard) { gClipboard = Clipboard; }
