#pragma once
// The 33 screen cursors of the image views (1778 .. 1810): drawings of our own, registered once as
// named cursor resources and installed into the screen by every construction of a view.

// Registers the named cursor resources (the unit's start-up); a second call does nothing.
void IERegisterViewCursors();
// Installs screen cursor 1777 + position for each of the 33 names, replacing what was there.
void IELoadViewCursors();
// The resource name of screen cursor Cursor (1778 .. 1810), or null.
const char* IEViewCursorName(int Cursor);
