/*
 * Tells a window's own colormap and frees it; the 0 of the first call is ignored by the second.
 */
#include "platform/host/X11Colormap.h"

#include <X11/Xlib.h>

unsigned long X11OwnColormap(_XDisplay* ADisplay, unsigned long AWindow) {
  XWindowAttributes attributes;
  if (ADisplay == nullptr || AWindow == 0 || !XGetWindowAttributes(ADisplay, AWindow, &attributes)) return 0;
  return attributes.colormap != DefaultColormapOfScreen(attributes.screen) ? attributes.colormap : 0;
}

void X11FreeColormap(_XDisplay* ADisplay, unsigned long AColormap) {
  if (ADisplay == nullptr || AColormap == 0) return;
  XFreeColormap(ADisplay, AColormap);
  // XFreeColormap only queues its request; the flush sends it now.
  XFlush(ADisplay);
}
