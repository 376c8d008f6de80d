// Keyboard focus, activation of top-level windows and mouse capture.
#include <algorithm>

#include "platform/ui/UiState.h"

using namespace ui_detail;

namespace ui_detail {

// Makes `top` the active window, or none when it is null. Each message sent here may destroy
// windows, so handles are kept and looked up again after a call before a TWnd is used.
void ActivateWindow(TWnd* top, WORD how) {
  auto& st = State();
  // A window of child style is never activated, even without a parent (the library's non-focus
  // popups are such windows).
  if (top && (top->Style & WS_CHILD)) return;
  HWND newH = top ? top->Handle : nullptr;
  if (st.Active == newH) return;
  HWND oldH = st.Active;
  TWnd* old = FromHandle(oldH);
  // Brought to the front unless it is there already. SWP_NOACTIVATE keeps SetWindowPos from
  // activating the window itself in the middle of this.
  if (top && top != top->Parent->Children.front())
    SetWindowPos(newH, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (old) {
    CallProc(old, WM_NCACTIVATE, FALSE, 0);
    if ((old = FromHandle(oldH))) CallProc(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, old->Iconic), reinterpret_cast<LPARAM>(newH));
  }
  if (newH && !FromHandle(newH)) return;
  // Set before the new window hears of it, so that a SetFocus from its WM_ACTIVATE finds it active
  // and does not start a second activation.
  st.Active = newH;
  if (!newH) {
    if (st.Focus) SetFocus(nullptr);
    return;
  }
  if (!st.AppActive) {
    st.AppActive = true;
    // Handles are copied first, since a handler may create, destroy or reorder the desktop's
    // children during the loop.
    std::vector<HWND> tops;
    for (TWnd* t : st.Desktop->Children) tops.push_back(t->Handle);
    for (HWND h : tops)
      if (TWnd* t = FromHandle(h)) CallProc(t, WM_ACTIVATEAPP, TRUE, 0);
    if (!FromHandle(newH)) return;
  }
  // Each owner up the chain remembers this window; GetLastActivePopup reads it back.
  for (TWnd* o = top->Owner; o; o = o->Owner) o->LastActivePopup = newH;
  CallProc(top, WM_NCACTIVATE, TRUE, 0);
  if (!FromHandle(newH)) return;
  CallProc(top, WM_ACTIVATE, MAKEWPARAM(how, top->Iconic), reinterpret_cast<LPARAM>(oldH));
  if (!FromHandle(newH)) return;
  // Focus that is still in another top-level window leaves it.
  if (TWnd* f = FromHandle(st.Focus); f && TopLevelOf(f) != top) SetFocus(nullptr);
  if (st.Host) st.Host->TopLevelActivated(newH);
}

// The window that should become active when `w` goes: its owner, else the next usable top-level.
static TWnd* NextToActivate(TWnd* w) {
  auto& st = State();
  auto usable = [&](TWnd* t) {
    return t && t != w && !t->Dead && !t->Destroying && (t->Style & WS_VISIBLE) && !(t->Style & WS_DISABLED) &&
           !(t->ExStyle & WS_EX_NOACTIVATE);
  };
  if (usable(w->Owner)) return w->Owner;
  // Goes from front to back. Tool windows are passed over here, though an owner that is one was
  // accepted above.
  for (TWnd* t : st.Desktop->Children)
    if (usable(t) && !(t->ExStyle & WS_EX_TOOLWINDOW)) return t;
  return nullptr;
}

// Takes capture, focus, activation and mouse tracking away from `w`. Timers and the ties to caret
// and clipboard go only when it is being destroyed.
void WindowGoingAway(TWnd* w) {
  auto& st = State();
  // True for `w` itself and for its descendants; a null or dead handle gives false.
  auto inside = [&](HWND h) {
    for (TWnd* x = FromHandle(h); x; x = x->Parent)
      if (x == w) return true;
    return false;
  };
  if (inside(st.Capture)) ReleaseCapture();
  if (inside(st.Focus)) {
    // The focus goes to the top-level window when a child goes, else nowhere.
    TWnd* top = TopLevelOf(w);
    // The top-level window must already be active, because SetFocus would otherwise activate it as
    // a side effect.
    SetFocus(top != w && IsVisibleChain(top) && !top->Destroying && st.Active == top->Handle ? top->Handle : nullptr);
  }
  if (st.Active == w->Handle) {
    TWnd* next = NextToActivate(w);
    if (next) ActivateWindow(next, WA_ACTIVE);
    else ActivateWindow(nullptr, WA_INACTIVE);
  }
  if (st.Tracking.Wnd && inside(st.Tracking.Wnd)) st.Tracking = TNcTracking{};
  if (inside(st.TrackWnd)) st.TrackWnd = nullptr, st.TrackFlags = 0;
  if (inside(st.MouseWnd)) st.MouseWnd = nullptr;
  if (w->Destroying) {
    std::erase_if(st.Timers, [&](const TTimer& t) { return t.Wnd == w->Handle; });
    CaretWindowGoingAway(w->Handle);
    ClipboardWindowGoingAway(w->Handle);
    if (st.LastClickWnd == w->Handle) st.LastClickWnd = nullptr;
  }
}

}  // namespace ui_detail

// Returns the window that had the focus before. Null means there was none, it is gone, or the call
// was refused. A null `wnd` takes the focus away.
HWND SetFocus(HWND wnd) {
  auto& st = State();
  HWND old = st.Focus;
  TWnd* w = nullptr;
  if (wnd) {
    w = FromHandle(wnd);
    if (!w || w == st.Desktop) return nullptr;
    // The window's top-level becomes active first.
    TWnd* top = TopLevelOf(w);
    if (top->Style & WS_DISABLED) return nullptr;
    if (st.Active != top->Handle) {
      ActivateWindow(top, WA_ACTIVE);
      if (!FromHandle(wnd)) return nullptr;
      // Read again because activation may have moved the focus: the default WM_ACTIVATE gives it
      // to the top-level window, and from there it goes on to a child asked for here.
      old = st.Focus;
    }
  }
  if (old == wnd) return old;
  if (TWnd* o = FromHandle(old)) {
    CallProc(o, WM_KILLFOCUS, reinterpret_cast<WPARAM>(wnd), 0);
    if (wnd && !FromHandle(wnd)) return nullptr;
  }
  // Set between the two messages: during WM_KILLFOCUS GetFocus still names the old window, during
  // WM_SETFOCUS the new one.
  st.Focus = wnd;
  if (w) CallProc(w, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return FromHandle(old) ? old : nullptr;
}

HWND GetFocus() { return FromHandle(State().Focus) ? State().Focus : nullptr; }

// A null `wnd` leaves no window active. A child or disabled window is refused with null.
HWND SetActiveWindow(HWND wnd) {
  auto& st = State();
  HWND old = st.Active;
  TWnd* w = FromHandle(wnd);
  if (wnd && (!w || !IsTopLevel(w))) return nullptr;
  if (w && (w->Style & WS_DISABLED)) return nullptr;
  ActivateWindow(w, WA_ACTIVE);
  return old;
}

HWND GetActiveWindow() { return FromHandle(State().Active) ? State().Active : nullptr; }

HWND GetLastActivePopup(HWND wnd) {
  TWnd* w = FromHandle(wnd);
  if (!w) return nullptr;
  // The remembered popup counts only while it exists and still has this window among its owners;
  // otherwise the window itself is the answer.
  if (TWnd* p = FromHandle(w->LastActivePopup))
    for (TWnd* o = p->Owner; o; o = o->Owner)
      if (o == w) return p->Handle;  // still its own
  return wnd;
}

// A child stands for its top-level window. TRUE says only that the handle was known.
BOOL SetForegroundWindow(HWND wnd) {
  TWnd* w = FromHandle(wnd);
  if (!w) return FALSE;
  ActivateWindow(TopLevelOf(w), WA_ACTIVE);
  return TRUE;
}

HWND GetForegroundWindow() { return State().AppActive ? GetActiveWindow() : nullptr; }

HWND SetCapture(HWND wnd) {
  auto& st = State();
  HWND old = st.Capture;
  TWnd* w = FromHandle(wnd);
  if (!w) return nullptr;
  if (old == wnd) return old;
  // Set before the old holder is told, so that its handler already sees the new one.
  st.Capture = wnd;
  if (TWnd* o = FromHandle(old)) CallProc(o, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(wnd));
  return FromHandle(old) ? old : nullptr;
}

BOOL ReleaseCapture() {
  auto& st = State();
  HWND old = st.Capture;
  // Cleared before the message, so that a handler calling ReleaseCapture again finds no holder and
  // the calls end there.
  st.Capture = nullptr;
  if (TWnd* o = FromHandle(old)) CallProc(o, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND GetCapture() { return FromHandle(State().Capture) ? State().Capture : nullptr; }
