#pragma once
// Xlib ends the program on any protocol error that no handler takes. One kind is harmless here: an
// event sent to a window that went away meanwhile - SDL's wake-up of a waiting event loop, sent from
// another thread to a window the loop's thread is destroying, or a clipboard answer to a requestor
// that has closed; and a window's colormap that the host frees after SDL (X11Colormap.h). The
// filter drops exactly those and hands every other error to the handler that was in place when it
// was installed.
struct _XDisplay;
// Installs the filter (again only when another handler has replaced it). The host installs it
// before SDL opens its connections: SDL then keeps it as the handler that it puts back before it
// closes them, so that the errors still unread on them, read while they close, are filtered too.
void FilterVanishedWindowErrors();
// Names the clipboard's own connection (nullptr once it is closed), on which the property written
// to, and the events watched on, a requestor's window that closed in the middle of a transfer are
// dropped too.
void FilterVanishedRequestorErrors(_XDisplay* Clipboard);
