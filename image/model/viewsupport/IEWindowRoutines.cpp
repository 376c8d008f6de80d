/*
 * Passes scroll-bar requests on to the Win32 calls without reading the flat flag, and finds a
 * component's window by climbing its owners.
 */
#include "image/model/viewsupport/IEWindowRoutines.h"

#include "platform/forms/Controls.h"

void IESetScrollRange(HWND Wnd, int Bar, int Min, int Max, bool Redraw, bool) {
  SetScrollRange(Wnd, Bar, Min, Max, Redraw);
}

int IESetScrollInfo(HWND Wnd, int Bar, const SCROLLINFO& Info, bool Redraw, bool) {
  return SetScrollInfo(Wnd, Bar, &Info, Redraw);
}

int IESetScrollPage(HWND Wnd, int Bar, int Page, bool Redraw, bool Flat) {
  SCROLLINFO info{};
  // The size of SCROLLINFO: seven fields of four bytes.
  info.cbSize = 28;
  // With this mask alone, the zeroed range and position are ignored, not applied.
  info.fMask = SIF_PAGE;
  info.nPage = static_cast<UINT>(Page);
  return IESetScrollInfo(Wnd, Bar, info, Redraw, Flat);
}

int IESetScrollPos(HWND Wnd, int Bar, int Pos, bool Redraw, bool) { return SetScrollPos(Wnd, Bar, Pos, Redraw); }

void IEEnableScrollBar(HWND Wnd, int Bar, UINT Arrows, bool) { EnableScrollBar(Wnd, static_cast<UINT>(Bar), Arrows); }

void IEShowScrollBar(HWND Wnd, int Bar, bool Show, bool) { ShowScrollBar(Wnd, Bar, Show); }

HWND IEFindWindowHandle(TComponent* Component) {
  // The first windowed control ends the search, even when it has no handle yet.
  for (TComponent* c = Component; c; c = c->Owner())
    if (auto* control = dynamic_cast<TWinControl*>(c)) return control->HandleAllocated() ? control->Handle() : nullptr;
  return nullptr;
}
