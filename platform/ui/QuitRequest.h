#pragma once
// A request from outside the program's windows to end it (a terminating signal, see
// TerminationSignals.h; SDL's own quit event): HostQuitRequest reaches the window the program named
// here as a posted WM_CLOSE, so the program can close the way its user would (and refuse). With no
// such window it ends the message loop. HostQuitRequest may be called from any thread.
#include "platform/ui/WinTypes.h"

void SetQuitRequestWindow(HWND wnd);  // null: no window hears it
HWND QuitRequestWindow();
