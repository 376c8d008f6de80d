#pragma once
// The colormap SDL makes for every window it creates on the X server is left there when it destroys
// the window (SDL 2.26, the release the program runs on): one server resource more for every menu,
// message box and dialog shown. The host frees it once SDL has destroyed the window.
struct _XDisplay;

// The colormap of the X window when it is the window's own, not its screen's default one; 0 else.
unsigned long X11OwnColormap(_XDisplay* ADisplay, unsigned long AWindow);
// Frees the colormap. A release of SDL that freed it already makes the server answer with an
// error, which the error filter drops (X11ErrorFilter.h).
void X11FreeColormap(_XDisplay* ADisplay, unsigned long AColormap);
