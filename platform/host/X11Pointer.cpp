/*
 * Takes pointer position and buttons in one round trip to the server.
 */
#include "platform/host/X11Pointer.h"

#include <X11/Xlib.h>

bool QueryX11Pointer(_XDisplay* ADisplay, TX11Pointer& APointer) {
  if (ADisplay == nullptr) return false;
  Window root, child;
  int rootX, rootY, x, y;
  unsigned mask;
  // False when the pointer is on another screen; APointer then stays untouched.
  if (!XQueryPointer(ADisplay, DefaultRootWindow(ADisplay), &root, &child, &rootX, &rootY, &x, &y, &mask))
    return false;
  APointer = TX11Pointer{rootX, rootY, (mask & Button1Mask) != 0, (mask & Button2Mask) != 0, (mask & Button3Mask) != 0};
  return true;
}
