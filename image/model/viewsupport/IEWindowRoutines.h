#pragma once
// Scroll-bar wrappers and the window of a component. The window layer has no flat scroll bars: the
// flat variants make the same calls as the plain ones.
#include "platform/ui/WinUser.h"
#include "platform/rtl/Types.h"

class TComponent;

void IESetScrollRange(HWND Wnd, int Bar, int Min, int Max, bool Redraw, bool Flat);
int IESetScrollInfo(HWND Wnd, int Bar, const SCROLLINFO& Info, bool Redraw, bool Flat);
// SIF_PAGE with the page Page.
int IESetScrollPage(HWND Wnd, int Bar, int Page, bool Redraw, bool Flat);
int IESetScrollPos(HWND Wnd, int Bar, int Pos, bool Redraw, bool Flat);
void IEEnableScrollBar(HWND Wnd, int Bar, UINT Arrows, bool Flat);
void IEShowScrollBar(HWND Wnd, int Bar, bool Show, bool Flat);
// The handle of the first windowed control along the owner chain from Component, when that control
// has one already (none is created); 0 otherwise.
HWND IEFindWindowHandle(TComponent* Component);
