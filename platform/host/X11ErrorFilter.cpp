#include "platform/host/X11ErrorFilter.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace {
XErrorHandler gPrevious = nullptr;

int Filter(Display* D, XErrorEvent* E) {
  if (E->request_code == X_SendEvent && E->error_code == BadWindow) return 0;
  return gPrevious != nullptr ? gPrevious(D, E) : 0;
}
}  // namespace

// Installed again, it keeps the handler it already passes errors on to.
void FilterVanishedWindowErrors() {
  const XErrorHandler current = XSetErrorHandler(Filter);
  if (current != Filter) gPrevious = current;
}
