#pragma once
// What the X server says of the screen DISPLAY names (the N of ":0.N"): SDL's window surface has no
// pixel format of its own for a colour-mapped (8-bit) screen; and how many screens it has, since SDL
// finds the one DISPLAY names only when told there are several.
struct _XDisplay;

struct TX11ScreenKind {
  int Depth = 0;            // bits per pixel of its default visual
  bool TrueColour = false;  // pixels are colours, not indexes into a colour map
};

TX11ScreenKind X11DefaultScreenKind(_XDisplay* ADisplay);

// How many screens the X server has (":0.0", ":0.1" ...).
int X11ScreenCount(_XDisplay* ADisplay);
