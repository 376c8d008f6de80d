#pragma once
// A request from outside the program's windows to end it (Ctrl+C in the terminal, `kill`): the host
// reports it with HostQuitRequest; it reaches the window the program named here as a posted
// WM_CLOSE, so the program can close the way its user would (and refuse). With no such window it
// ends the message loop.
#include "platform/ui/WinTypes.h"

void SetQuitRequestWindow(HWND wnd);  // null: no window hears it
HWND QuitRequestWindow();
