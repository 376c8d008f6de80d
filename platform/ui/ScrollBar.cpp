// The standard scroll bars of a window: range, page, position and tracking position, shown and
// hidden with the range, drawn in the non-client area.
#include <algorithm>

#include "platform/ui/NonClientMetrics.h"
#include "platform/ui/UiState.h"
#include "platform/ui/controls/StandardControls.h"

using namespace ui_detail;

namespace {

// Finds the state stored inside the window's TWnd, so the pointer is good only while that window
// lives. SB_CTL yields null, which is why callers forward it as a message first; out is written
// only on success.
TScrollBarState* Bar(HWND wnd, int bar, TWnd** out = nullptr) {
  TWnd* w = FromHandle(wnd);
  if (!w || (bar != SB_HORZ && bar != SB_VERT)) return nullptr;
  if (out) *out = w;
  return bar == SB_VERT ? &w->VScroll : &w->HScroll;
}

// Highest position that still shows a full page: Max 99 with Page 10 gives 90. Pages 0 and 1 both
// give Max.
int MaxPos(const TScrollBarState& s) { return s.Max - std::max<int>(static_cast<int>(s.Page) - 1, 0); }

void SetVisible(TWnd* w, int bar, bool show) {
  DWORD bit = bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
  // Leaving early when the style bit already matches spares the window a needless frame change.
  if (((w->Style & bit) != 0) == show) return;
  if (show) w->Style |= bit;
  else w->Style &= ~bit;
  SetWindowPos(w->Handle, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

// Applies range, then page, then position, since each is limited by the one before. Returns the
// position after clamping, or 0 when there is no such bar or the window went away.
int SetScrollInfo(HWND wnd, int bar, const SCROLLINFO* si, BOOL redraw) {
  if (bar == SB_CTL) return static_cast<int>(SendMessage(wnd, SBM_SETSCROLLINFO, redraw, reinterpret_cast<LPARAM>(si)));
  TWnd* w = nullptr;
  TScrollBarState* s = Bar(wnd, bar, &w);
  if (!s || !si) return 0;
  if (si->fMask & SIF_RANGE) {
    s->Min = si->nMin;
    s->Max = std::max(si->nMin, si->nMax);
  }
  // A page can't exceed the number of positions: range 0..99 caps it at 100.
  if (si->fMask & SIF_PAGE) s->Page = std::min<UINT>(si->nPage, static_cast<UINT>(s->Max - s->Min + 1));
  if (si->fMask & SIF_POS) s->Pos = si->nPos;
  // Runs even without SIF_POS, so a new range or page also pulls the old position in. The inner
  // max keeps the upper bound from falling below Min: shrinking to 0..9 while Page is still 50
  // makes MaxPos -40, and the position becomes 0.
  s->Pos = std::clamp(s->Pos, s->Min, std::max(s->Min, MaxPos(*s)));
  if (si->fMask & (SIF_RANGE | SIF_PAGE)) {
    // A bar that has nothing to scroll goes away, or turns grey when asked to stay.
    bool needed = s->Max > s->Min && static_cast<int>(s->Page) <= s->Max - s->Min;
    // The handle is kept because the frame change in SetVisible may end the window; w is looked up
    // again afterwards, and s is not touched if that fails.
    HWND h = w->Handle;
    if (si->fMask & SIF_DISABLENOSCROLL) {
      SetVisible(w, bar, true);
      if ((w = FromHandle(h))) s->Disabled = needed ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH;
    } else {
      SetVisible(w, bar, needed);
      // A bar that was just hidden keeps its old arrow flags.
      if ((w = FromHandle(h)) && needed) s->Disabled = ESB_ENABLE_BOTH;
    }
    if (!w) return 0;
  }
  if (redraw) NcPaint(w, nullptr);
  return s->Pos;
}

BOOL GetScrollInfo(HWND wnd, int bar, SCROLLINFO* si) {
  if (bar == SB_CTL) return static_cast<BOOL>(SendMessage(wnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(si)));
  TScrollBarState* s = Bar(wnd, bar);
  if (!s || !si) return FALSE;
  if (si->fMask & SIF_RANGE) si->nMin = s->Min, si->nMax = s->Max;
  if (si->fMask & SIF_PAGE) si->nPage = s->Page;
  if (si->fMask & SIF_POS) si->nPos = s->Pos;
  // Outside a thumb drag the tracking position is simply the current one.
  if (si->fMask & SIF_TRACKPOS) si->nTrackPos = s->Tracking ? s->TrackPos : s->Pos;
  return TRUE;
}

BOOL SetScrollRange(HWND wnd, int bar, int minPos, int maxPos, BOOL redraw) {
  if (bar == SB_CTL) return SendMessage(wnd, redraw ? SBM_SETRANGEREDRAW : SBM_SETRANGE, static_cast<WPARAM>(minPos), maxPos) != 0;
  // Widened to 64 bits because the int subtraction could overflow: -1 to 0x7FFFFFFF spans
  // 0x80000000 and is refused before any state changes.
  if (maxPos - static_cast<Int64>(minPos) > 0x7FFFFFFF) return FALSE;
  SCROLLINFO si;
  si.fMask = SIF_RANGE;
  si.nMin = minPos;
  si.nMax = maxPos;
  // Checked here because a 0 from SetScrollInfo could be a valid position as well as a failure.
  if (!Bar(wnd, bar)) return FALSE;
  SetScrollInfo(wnd, bar, &si, redraw);
  return TRUE;
}

BOOL GetScrollRange(HWND wnd, int bar, int* minPos, int* maxPos) {
  if (bar == SB_CTL) return SendMessage(wnd, SBM_GETRANGE, reinterpret_cast<WPARAM>(minPos), reinterpret_cast<LPARAM>(maxPos)) != 0;
  TScrollBarState* s = Bar(wnd, bar);
  if (!s) return FALSE;
  if (minPos) *minPos = s->Min;
  if (maxPos) *maxPos = s->Max;
  return TRUE;
}

int SetScrollPos(HWND wnd, int bar, int pos, BOOL redraw) {
  if (bar == SB_CTL) return static_cast<int>(SendMessage(wnd, SBM_SETPOS, static_cast<WPARAM>(pos), redraw));
  TScrollBarState* s = Bar(wnd, bar);
  if (!s) return 0;
  // Saved first, as SetScrollInfo returns the new position. With SIF_POS alone it also skips the
  // show-or-hide step.
  int old = s->Pos;
  SCROLLINFO si;
  si.fMask = SIF_POS;
  si.nPos = pos;
  SetScrollInfo(wnd, bar, &si, redraw);
  return old;
}

int GetScrollPos(HWND wnd, int bar) {
  if (bar == SB_CTL) return static_cast<int>(SendMessage(wnd, SBM_GETPOS, 0, 0));
  TScrollBarState* s = Bar(wnd, bar);
  return s ? s->Pos : 0;
}

BOOL ShowScrollBar(HWND wnd, int bar, BOOL show) {
  TWnd* w = FromHandle(wnd);
  if (!w) return FALSE;
  if (bar == SB_BOTH) {
    SetVisible(w, SB_HORZ, show);
    // Looked up again, since showing the first bar may have ended the window; the result is TRUE
    // either way.
    if ((w = FromHandle(wnd))) SetVisible(w, SB_VERT, show);
    return TRUE;
  }
  if (bar != SB_HORZ && bar != SB_VERT) return FALSE;
  SetVisible(w, bar, show);
  return TRUE;
}

BOOL EnableScrollBar(HWND wnd, UINT bar, UINT arrows) {
  TWnd* w = FromHandle(wnd);
  if (!w) return FALSE;
  bool changed = false;
  for (int b : {SB_HORZ, SB_VERT}) {
    // SB_BOTH lets both bars through; a value that names neither changes nothing and returns
    // FALSE.
    if (bar != SB_BOTH && static_cast<int>(bar) != b) continue;
    TScrollBarState& s = b == SB_VERT ? w->VScroll : w->HScroll;
    changed |= s.Disabled != arrows;
    s.Disabled = arrows & ESB_DISABLE_BOTH;
  }
  if (changed) NcPaint(w, nullptr);
  return changed ? TRUE : FALSE;
}

BOOL GetScrollBarInfo(HWND wnd, LONG idObject, SCROLLBARINFO* sbi) {
  TWnd* w = FromHandle(wnd);
  if (!w || !sbi || (idObject != OBJID_HSCROLL && idObject != OBJID_VSCROLL)) return FALSE;
  int bar = idObject == OBJID_VSCROLL ? SB_VERT : SB_HORZ;
  const TScrollBarState& s = bar == SB_VERT ? w->VScroll : w->HScroll;
  TScrollGeometry g = ScrollGeometry(w, bar);
  POINT o = WindowOrigin(w);
  sbi->rcScrollBar = g.Bar;
  // Moves the bar's rectangle by the window's origin; the thumb offsets below are passed on
  // unshifted.
  OffsetRect(&sbi->rcScrollBar, o.x, o.y);
  sbi->dxyLineButton = g.Arrow;
  sbi->xyThumbTop = g.ThumbStart;
  sbi->xyThumbBottom = g.ThumbEnd;
  // The slots are 0 for the whole bar, 1 and 5 for the arrows, 2 and 4 for the page areas, and 3
  // for the thumb.
  std::fill(std::begin(sbi->rgstate), std::end(sbi->rgstate), 0);
  bool visible = (w->Style & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL)) != 0;
  if (!visible) sbi->rgstate[0] |= STATE_SYSTEM_INVISIBLE;
  if (s.Disabled == ESB_DISABLE_BOTH) sbi->rgstate[0] |= STATE_SYSTEM_UNAVAILABLE;
  if (s.Disabled & ESB_DISABLE_LTUP) sbi->rgstate[1] |= STATE_SYSTEM_UNAVAILABLE;
  if (s.Disabled & ESB_DISABLE_RTDN) sbi->rgstate[5] |= STATE_SYSTEM_UNAVAILABLE;
  if (g.ThumbEnd <= g.ThumbStart) sbi->rgstate[3] |= STATE_SYSTEM_INVISIBLE;
  const TNcTracking& t = State().Tracking;
  // Tracking state is shared by all windows, so both window and bar must match before a part
  // counts as pressed. Part 0 means no part is held.
  if (t.Wnd == wnd && t.Bar == bar) {
    int part = t.mode == TNcTracking::ScrollArrowUp ? 1 : t.mode == TNcTracking::ScrollPageUp ? 2
               : t.mode == TNcTracking::ScrollThumb ? 3 : t.mode == TNcTracking::ScrollPageDown ? 4
               : t.mode == TNcTracking::ScrollArrowDown ? 5 : 0;
    if (part) sbi->rgstate[part] |= STATE_SYSTEM_PRESSED;
  }
  return TRUE;
}
