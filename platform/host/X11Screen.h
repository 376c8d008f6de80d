#pragma once
// What the X server says of the screen DISPLAY names (the N of ":0.N"): SDL's window surface has no
// pixel format of its own for a colour-mapped (8-bit) screen.
struct _XDisplay;

struct TX11ScreenKind {
  int Depth = 0;            // bits per pixel of its default visual
  bool TrueColour = false;  // pixels are colours, not indexes into a colour map
};

TX11ScreenKind X11DefaultScreenKind(_XDisplay* ADisplay);
