/*
 * Answers from what Xlib stored when the connection opened, asking the server nothing.
 */
#include "platform/host/X11Screen.h"

#include <X11/Xlib.h>

TX11ScreenKind X11DefaultScreenKind(_XDisplay* ADisplay) {
  TX11ScreenKind kind;
  // These macros read through ADisplay, so it must not be null.
  const int screen = DefaultScreen(ADisplay);
  kind.Depth = DefaultDepth(ADisplay, screen);
  const Visual* visual = DefaultVisual(ADisplay, screen);
  kind.TrueColour = visual != nullptr && visual->c_class == TrueColor;
  return kind;
}

int X11ScreenCount(_XDisplay* ADisplay) { return ScreenCount(ADisplay); }
