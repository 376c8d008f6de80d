// Mouse and keyboard input: raw events from the host become messages when the queue reaches them
// (hit testing, capture, activation by click, WM_SETCURSOR, double clicks, key state), plus
// TranslateMessage and TrackMouseEvent.
#include <algorithm>
#include <cstdlib>

#include "platform/ui/UiState.h"

using namespace ui_detail;

namespace {

// Stamps the event with the tick count at the moment it is injected, not when the queue reaches
// it. CookMouse compares these stamps for double clicks, so a slow queue does not stretch the
// interval between two clicks. The lock covers just the list; the notify afterwards wakes whoever
// waits on the queue.
void Push(TInputEvent e) {
  auto& st = State();
  e.time = GetTickCount();
  {
    std::lock_guard lock(st.Lock);
    st.Input.push_back(e);
  }
  st.Posted_cv.notify_all();
}

// Keeps a point inside both the desktop and the clip rectangle. Right and bottom are exclusive,
// hence the -1: on an unclipped desktop 1280 wide, x = 1280 becomes 1279. An empty clip at left =
// right = 100 pins x to 100, because the outer max lifts the upper bound from 99 back to 100.
POINT InputClip(POINT p) {
  auto& st = State();
  RECT s = st.Desktop->Window;
  RECT c = st.CursorClipped ? st.CursorClip : s;
  p.x = std::clamp<LONG>(p.x, std::max(c.left, s.left), std::max(std::min(c.right, s.right) - 1, c.left));
  p.y = std::clamp<LONG>(p.y, std::max(c.top, s.top), std::max(std::min(c.bottom, s.bottom) - 1, c.top));
  return p;
}

// Built from Keys, which follows the events as they are cooked, so the flags match the moment of
// the event being turned into a message and not what is held by now.
WPARAM KeyFlags() {
  auto& st = State();
  WPARAM f = 0;
  if (st.Keys[VK_LBUTTON] & 0x80) f |= MK_LBUTTON;
  if (st.Keys[VK_RBUTTON] & 0x80) f |= MK_RBUTTON;
  if (st.Keys[VK_MBUTTON] & 0x80) f |= MK_MBUTTON;
  if (st.Keys[VK_SHIFT] & 0x80) f |= MK_SHIFT;
  if (st.Keys[VK_CONTROL] & 0x80) f |= MK_CONTROL;
  return f;
}

// Bit 0x80 means held, bit 0x01 is the toggle that Caps Lock handling reads. The toggle flips just
// on the change from up to down, so auto-repeat leaves it alone.
void SetKey(Byte* keys, int vk, bool down) {
  if (down) {
    if (!(keys[vk] & 0x80)) keys[vk] ^= 0x01;  // toggled on each press
    keys[vk] |= 0x80;
  } else {
    keys[vk] &= ~0x80;
  }
}

// Works on either table: AsyncKeys when the host injects, Keys when the event is cooked. The named
// key is set first because the generic state is then worked out from the sided ones.
void SetKeyBoth(Byte* keys, int vk, bool down) {
  SetKey(keys, vk, down);
  // The generic and the sided codes move together.
  auto generic = [&](int g, int l, int r) {
    if (vk == g || vk == l || vk == r) {
      // With both Shift keys held, releasing the left one clears VK_LSHIFT, but VK_RSHIFT still
      // counts, so VK_SHIFT stays down.
      bool any = (keys[l] & 0x80) || (keys[r] & 0x80) || (vk == g && down);
      // Releasing the generic code releases both sides, or a sided key would stay held with
      // nothing to let it go.
      if (vk == g && !down) keys[l] &= ~0x80, keys[r] &= ~0x80, any = false;
      if (any) keys[g] |= 0x80;
      else keys[g] &= ~0x80;
    }
  };
  generic(VK_SHIFT, VK_LSHIFT, VK_RSHIFT);
  generic(VK_CONTROL, VK_LCONTROL, VK_RCONTROL);
  generic(VK_MENU, VK_LMENU, VK_RMENU);
}

// Both tables are indexed by the event's button, which is TMouseButton cast to int, so their order
// must stay Left, Right, Middle.
const int kButtonVk[3] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};
const UINT kDownMsg[3] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};

// Ends mouse tracking once the pointer is no longer in the tracked part of the tracked window.
// Tracking is used up by this: the state is cleared before the leave message is posted, and a
// window that wants another must call TrackMouseEvent again. A pending hover is dropped with it.
void LeaveTracking(HWND newWnd, int newHit) {
  auto& st = State();
  if (!st.TrackWnd) return;
  bool nc = (st.TrackFlags & TME_NONCLIENT) != 0;
  // Client tracking lasts while the hit is HTCLIENT, nonclient tracking while it is anything else.
  // Moving from the client area to the caption of the same window therefore counts as leaving.
  bool stillIn = newWnd == st.TrackWnd && ((newHit == HTCLIENT) != nc);
  if (stillIn) return;
  HWND h = st.TrackWnd;
  DWORD flags = st.TrackFlags;
  st.TrackWnd = nullptr;
  st.TrackFlags = 0;
  if (flags & TME_LEAVE) PostMessage(h, nc ? WM_NCMOUSELEAVE : WM_MOUSELEAVE, 0, 0);
}

// Turns one raw mouse event into a message. False means the event was used up here and `out` was
// not written. Window procedures run in the middle of this, so the target is looked up again by
// handle after each such call before work goes on.
bool CookMouse(const TInputEvent& e, MSG& out) {
  auto& st = State();
  int b = e.button;
  // The button state changes ahead of all the early returns, so a click that no window receives
  // still leaves Keys right.
  if (e.kind == TInputEvent::MouseDown || e.kind == TInputEvent::MouseUp)
    SetKey(st.Keys, kButtonVk[b], e.kind == TInputEvent::MouseDown);
  // A click while Alt is held means Alt was not pressed alone, so its release must not open the
  // menu.
  if (e.kind == TInputEvent::MouseDown) st.MenuKeyPending = 0;
  st.CursorPos = e.pt;
  // The up message is the down message plus 1, and the double click further down is plus 2:
  // WM_LBUTTONDOWN 0x201, WM_LBUTTONUP 0x202, WM_LBUTTONDBLCLK 0x203.
  UINT kindMsg = e.kind == TInputEvent::MouseMove ? WM_MOUSEMOVE
                 : e.kind == TInputEvent::Wheel   ? WM_MOUSEWHEEL
                 : e.kind == TInputEvent::HWheel  ? WM_MOUSEHWHEEL
                 : e.kind == TInputEvent::MouseDown ? kDownMsg[b]
                                                    : kDownMsg[b] + 1;
  if (NcTrackMouse(kindMsg, e.pt)) return false;

  // The target: the capture window, else the window under the point.
  TWnd* w = nullptr;
  // No hit test is made under capture, so the hit stays HTCLIENT and the capture window gets
  // client messages even for points outside it.
  int hit = HTCLIENT;
  if (TWnd* cap = FromHandle(st.Capture)) {
    w = cap;
  } else {
    w = HitTestWindow(e.pt, hit);
    if (!w) {
      LeaveTracking(nullptr, HTNOWHERE);
      st.MouseWnd = nullptr;
      return false;
    }
  }
  HWND h = w->Handle;
  TWnd* top = TopLevelOf(w);
  if (top->Style & WS_DISABLED) {
    // A disabled owner (a modal dialog is up): a click brings the dialog forward.
    if (e.kind == TInputEvent::MouseDown) {
      MessageBeep(0);
      if (TWnd* popup = FromHandle(top->LastActivePopup); popup && !(popup->Style & WS_DISABLED) &&
                                                           (popup->Style & WS_VISIBLE))
        ActivateWindow(popup, WA_CLICKACTIVE);
    }
    // The disabled window gets no WM_SETCURSOR, so the arrow is set here in place of whatever
    // cursor was left showing.
    HCURSOR arrow = LoadCursor(nullptr, MAKEINTRESOURCE(IDC_ARROW));
    SetCursor(arrow);
    return false;
  }
  // Tracking is settled before MouseWnd and MouseHit are replaced; TrackMouseEvent later compares
  // its request with these two.
  LeaveTracking(h, hit);
  st.MouseWnd = h;
  st.MouseHit = hit;
  if (e.kind == TInputEvent::MouseMove && (st.TrackFlags & TME_HOVER)) {
    int cx = 4, cy = 4;
    // Small jitter does not restart the hover clock. From x = 100, a move to 102 keeps the due
    // time, while 103 exceeds cx / 2 = 2 and starts a new wait from there.
    if (std::abs(e.pt.x - st.HoverPt.x) > cx / 2 || std::abs(e.pt.y - st.HoverPt.y) > cy / 2) {
      st.HoverPt = e.pt;
      st.HoverDue = NowMs() + st.HoverTime;
    }
  }

  // Activation by click on an inactive window.
  bool eat = false;
  // The window under the pointer decides through WM_MOUSEACTIVATE whether its top-level window is
  // activated and whether the click is still delivered. WS_EX_NOACTIVATE overrules an answer that
  // allows activation.
  if (e.kind == TInputEvent::MouseDown && !st.Capture && st.Active != top->Handle) {
    LRESULT ma = CallProc(w, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top->Handle), MAKELPARAM(hit, kindMsg));
    if (!FromHandle(h)) return false;
    if (ma != MA_NOACTIVATE && ma != MA_NOACTIVATEANDEAT && !(top->ExStyle & WS_EX_NOACTIVATE)) ActivateWindow(top, WA_CLICKACTIVE);
    eat = ma == MA_ACTIVATEANDEAT || ma == MA_NOACTIVATEANDEAT;
    if (!FromHandle(h)) return false;
  }
  // WM_SETCURSOR goes out ahead of the mouse message itself. It is left out under capture, when
  // the capturing window controls the cursor, and for the wheel.
  if (!st.Capture && e.kind != TInputEvent::Wheel && e.kind != TInputEvent::HWheel) {
    CallProc(w, WM_SETCURSOR, reinterpret_cast<WPARAM>(h), MAKELPARAM(hit, kindMsg));
    if (!FromHandle(h)) return false;
  }
  // Tested after WM_SETCURSOR so the cursor is still updated. An eaten click does not enter the
  // double-click record below.
  if (eat) return false;

  UINT msg = kindMsg;
  if (e.kind == TInputEvent::MouseDown) {
    // Double clicks: same button and window, within the time and the small rectangle.
    UINT downMsg = hit == HTCLIENT ? kindMsg : kindMsg - WM_LBUTTONDOWN + WM_NCLBUTTONDOWN;
    // LastClickWasDouble stops a third quick click from pairing with the second: four quick clicks
    // give down, double, down, double. The recorded message is the nonclient one for a nonclient
    // hit, so a click on the caption never pairs with one in the client area.
    bool dbl = !st.LastClickWasDouble && st.LastClickWnd == h && st.LastClickMsg == downMsg &&
               e.time - st.LastClickTime <= GetDoubleClickTime() &&
               std::abs(e.pt.x - st.LastClickPt.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
               std::abs(e.pt.y - st.LastClickPt.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    // In the client area the class must ask for double clicks with CS_DBLCLKS; nonclient double
    // clicks are delivered regardless. Clearing dbl here also stores the click as a single one.
    if (dbl && hit == HTCLIENT && !(w->Class->Style & CS_DBLCLKS)) dbl = false;
    st.LastClickWnd = h;
    st.LastClickMsg = downMsg;
    st.LastClickTime = e.time;
    st.LastClickPt = e.pt;
    st.LastClickWasDouble = dbl;
    if (dbl) msg = kindMsg + 2;
  }
  out = MSG{};
  out.hwnd = h;
  out.time = e.time;
  out.pt = e.pt;
  if (e.kind == TInputEvent::Wheel || e.kind == TInputEvent::HWheel) {
    // Wheel messages go to the focus window, carrying screen coordinates; to the window holding
    // the mouse while one does (an open menu scrolls).
    if (TWnd* f = FromHandle(st.Focus); f && !st.Capture) out.hwnd = f->Handle;
    out.message = msg;
    // The held keys go in the low word and the signed wheel delta in the high word.
    out.wParam = MAKEWPARAM(static_cast<int>(KeyFlags()), e.delta);
    out.lParam = MAKELPARAM(e.pt.x, e.pt.y);
    return true;
  }
  // Client coordinates can be negative under capture. With the client origin at x = 300 and the
  // pointer at 290, the low word holds -10 as 0xFFF6, so receivers must read it as a signed 16-bit
  // value.
  if (hit == HTCLIENT || st.Capture) {
    POINT c = ClientOrigin(w);
    out.message = msg;
    out.wParam = KeyFlags();
    out.lParam = MAKELPARAM(e.pt.x - c.x, e.pt.y - c.y);
  } else {
    // The nonclient messages run in the same order as the client ones, so one offset converts them
    // all: 0x200 becomes 0xA0 and 0x203 becomes 0xA3. Here wParam carries the hit code instead of
    // key flags, and the point stays in screen coordinates.
    out.message = msg - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
    out.wParam = static_cast<WPARAM>(hit);
    out.lParam = MAKELPARAM(e.pt.x, e.pt.y);
  }
  return true;
}

// Turns one raw key event into a message for the focus window. Keys is updated before anything can
// return, so the key state stays right even when no window takes the key.
bool CookKey(const TInputEvent& e, MSG& out) {
  auto& st = State();
  // Read before SetKeyBoth overwrites it; otherwise a first press would look like auto-repeat.
  bool wasDown = (st.Keys[e.vk] & 0x80) != 0;
  SetKeyBoth(st.Keys, e.vk, e.down);
  if (e.synced) {
    // A key found held or let go as the desktop's focus moved is no keystroke: no window hears of
    // it, and Alt still held as a window of ours gets the focus back (an accelerator's dialog
    // closed) was pressed for another key, not alone: its release opens no menu.
    st.MenuKeyPending = 0;
    return false;
  }
  // Alt or F10 pressed and released with nothing in between opens the menu bar; Shift+F10 is the
  // context menu's key.
  const bool menuKey = e.vk == VK_MENU || (e.vk == VK_F1 + 9 && !(st.Keys[VK_SHIFT] & 0x80));
  // Just a fresh press changes the pending key, so Alt repeating while held keeps it. Alt then F
  // leaves 0, and Alt's release is then no longer a lone one.
  if (e.down && !wasDown) st.MenuKeyPending = menuKey ? e.vk : 0;
  bool alt = (st.Keys[VK_MENU] & 0x80) != 0;
  bool ctrl = (st.Keys[VK_CONTROL] & 0x80) != 0;
  TWnd* target = FromHandle(st.Focus);
  // Ctrl and Alt together are treated as ordinary input, since that is how AltGr shows up on
  // Windows. VK_MENU is named separately because on its release the Alt state is already cleared,
  // yet the message must still be WM_SYSKEYUP.
  bool sys = (alt && !ctrl) || e.vk == VK_F1 + 9 || (e.vk == VK_MENU);
  if (!target) {
    // Without a focus window the active window gets the keys as system keys.
    target = FromHandle(st.Active);
    sys = true;
  }
  if (!target) return false;
  out = MSG{};
  out.hwnd = target->Handle;
  out.time = e.time;
  out.pt = st.CursorPos;
  out.message = e.down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
  out.wParam = static_cast<WPARAM>(e.vk);
  // Bits 0-15 hold a repeat count of 1, 16-23 the scan code, 24 extended, 29 Alt held, 30
  // previously down, 31 released. A first press of A (scan 30) gives 0x001E0001 and its release
  // 0xC01E0001.
  DWORD l = 1 | (static_cast<DWORD>(e.scan & 0xFF) << 16);
  if (e.extended) l |= 1u << 24;
  if (alt) l |= 1u << 29;
  // A release reports the key as previously down whatever the table said.
  if (e.down ? wasDown : true) l |= 1u << 30;
  if (!e.down) l |= 1u << 31;
  out.lParam = static_cast<LPARAM>(l);
  return true;
}

}  // namespace

namespace ui_detail {

// Makes a message from one raw event. `out` is written only when the answer is true; on false the
// event has had its effect on the state and there is nothing to deliver.
bool CookInput(const TInputEvent& e, MSG& out) {
  auto& st = State();
  switch (e.kind) {
    case TInputEvent::Key:
      return CookKey(e, out);
    case TInputEvent::Char:
    case TInputEvent::SysChar: {
      const bool sys = e.kind == TInputEvent::SysChar;
      // A character typed with Alt held is something in between, even from a key the host could
      // not name: Alt's release opens no menu.
      st.MenuKeyPending = 0;
      // Without a focus window the active window gets a system character, as it gets the keys.
      TWnd* f = FromHandle(st.Focus);
      if (!f && sys) f = FromHandle(st.Active);
      if (!f) return false;
      out = MSG{};
      out.hwnd = f->Handle;
      out.message = sys ? WM_SYSCHAR : WM_CHAR;
      out.wParam = e.ch;
      // Repeat count 1, plus bit 29, which marks Alt as held, for a system character.
      out.lParam = sys ? 1 | (1 << 29) : 1;
      out.time = e.time;
      out.pt = st.CursorPos;
      return true;
    }
    default:
      return CookMouse(e, out);
  }
}

// Posts the hover message once the due time has passed. The hover request is cleared first, so it
// fires once, while a leave request on the same window stays in force.
void HoverIdle(Int64 now) {
  auto& st = State();
  if (!(st.TrackFlags & TME_HOVER) || st.HoverDue == 0 || now < st.HoverDue) return;
  TWnd* w = FromHandle(st.TrackWnd);
  st.TrackFlags &= ~TME_HOVER;
  st.HoverDue = 0;
  if (!w) return;
  bool nc = (st.TrackFlags & TME_NONCLIENT) != 0;
  POINT p = st.CursorPos;
  if (nc) {
    PostMessage(w->Handle, WM_NCMOUSEHOVER, static_cast<WPARAM>(st.MouseHit), MAKELPARAM(p.x, p.y));
  } else {
    POINT c = ClientOrigin(w);
    PostMessage(w->Handle, WM_MOUSEHOVER, KeyFlags(), MAKELPARAM(p.x - c.x, p.y - c.y));
  }
}

// Gives the due time on the NowMs clock, or -1 when no hover is requested.
Int64 HoverNextDue() {
  auto& st = State();
  return (st.TrackFlags & TME_HOVER) ? st.HoverDue : -1;
}

}  // namespace ui_detail

void HostInjectMouseMove(POINT screen) {
  TInputEvent e;
  e.kind = TInputEvent::MouseMove;
  e.pt = InputClip(screen);
  // The position is published at once, so GetCursorPos answers with it before the queue reaches
  // the move. The host is told the clipped point, not the one it passed in.
  State().CursorPos = e.pt;
  if (State().Host) State().Host->CursorMoved(e.pt);
  Push(e);
}

void HostInjectMouseButton(TMouseButton button, bool down, POINT screen) {
  TInputEvent e;
  e.kind = down ? TInputEvent::MouseDown : TInputEvent::MouseUp;
  e.button = static_cast<int>(button);
  e.pt = InputClip(screen);
  auto& st = State();
  // AsyncKeys changes now, Keys when CookMouse reaches the event. That split is the difference
  // between GetAsyncKeyState and GetKeyState.
  SetKey(st.AsyncKeys, kButtonVk[e.button], down);
  Push(e);
}

void HostInjectMouseWheel(int delta, bool horizontal, POINT screen) {
  TInputEvent e;
  e.kind = horizontal ? TInputEvent::HWheel : TInputEvent::Wheel;
  e.delta = delta;
  e.pt = InputClip(screen);
  Push(e);
}

void HostInjectKey(int vk, bool down, int scanCode, bool extended) {
  // Besides rejecting codes that are no key, the range check keeps the code a valid index into the
  // key tables.
  if (vk <= 0 || vk > 0xFE) return;
  TInputEvent e;
  e.kind = TInputEvent::Key;
  e.vk = vk;
  e.down = down;
  // A scan code of 0 means the host does not know it; it is then looked up, and stays 0 for a key
  // the table lacks.
  e.scan = scanCode ? scanCode : static_cast<int>(MapVirtualKey(static_cast<UINT>(vk), 0));
  e.extended = extended;
  SetKeyBoth(State().AsyncKeys, vk, down);
  Push(e);
}

void HostSyncKey(int vk, bool down) {
  if (vk <= 0 || vk > 0xFE) return;
  TInputEvent e;
  e.kind = TInputEvent::Key;
  e.vk = vk;
  e.down = down;
  // Makes CookKey update Keys and stop before it builds a message.
  e.synced = true;
  SetKeyBoth(State().AsyncKeys, vk, down);
  Push(e);
}

void HostInjectChar(Byte ch, bool system) {
  TInputEvent e;
  e.kind = system ? TInputEvent::SysChar : TInputEvent::Char;
  e.ch = ch;
  Push(e);
}

// On activation a disabled window passes the turn to its last active popup. On deactivation the
// windows hear WM_ACTIVATEAPP, then the active one WM_NCACTIVATE and WM_ACTIVATE, and the focus
// goes last.
void HostActivate(HWND wnd, bool active) {
  auto& st = State();
  TWnd* w = FromHandle(wnd);
  if (active) {
    if (w && !(w->Style & WS_DISABLED)) ActivateWindow(TopLevelOf(w), WA_ACTIVE);
    else if (w) {
      if (TWnd* popup = FromHandle(TopLevelOf(w)->LastActivePopup)) ActivateWindow(popup, WA_ACTIVE);
    }
  } else if (st.AppActive && w && st.Active == wnd) {
    // Cleared before any window procedure runs, so a repeated loss of focus reported meanwhile
    // does nothing.
    st.AppActive = false;
    // The handles are copied first because a window procedure may create or destroy windows and so
    // change the desktop's child list during the walk.
    std::vector<HWND> tops;
    for (TWnd* t : st.Desktop->Children) tops.push_back(t->Handle);
    for (HWND h : tops)
      if (TWnd* t = FromHandle(h)) CallProc(t, WM_ACTIVATEAPP, FALSE, 0);
    if ((w = FromHandle(wnd))) CallProc(w, WM_NCACTIVATE, FALSE, 0);
    if ((w = FromHandle(wnd))) CallProc(w, WM_ACTIVATE, WA_INACTIVE, 0);
    st.Active = nullptr;
    if (FromHandle(st.Focus)) SetFocus(nullptr);
  }
}

void HostCloseRequest(HWND wnd) {
  // Posted, so the host's call returns before the window deals with the request.
  if (FromHandle(wnd)) PostMessage(wnd, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void HostWindowMoved(HWND wnd, const RECT& rect) {
  TWnd* w = FromHandle(wnd);
  // Child windows are ignored: the rectangle is in screen coordinates, which suit a top-level
  // window's place.
  if (!w || !IsTopLevel(w)) return;
  SetWindowPos(wnd, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void HostExpose(HWND wnd) {
  TWnd* w = FromHandle(wnd);
  if (!w) return;
  if (w->Iconic) return;
  // The composed pixels are still there, so the whole surface is reported as changed, in window
  // coordinates, and no window procedure is asked to paint.
  if (State().Host) State().Host->SurfaceChanged(wnd, RECT{0, 0, w->Window.right - w->Window.left, w->Window.bottom - w->Window.top});
}

// Posts the character a key press stands for, judged by Keys, the state as of the last cooked
// event. FALSE means no character was posted.
BOOL TranslateMessage(const MSG* msg) {
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  auto& st = State();
  int vk = static_cast<int>(msg->wParam);
  bool shift = (st.Keys[VK_SHIFT] & 0x80) != 0;
  bool ctrl = (st.Keys[VK_CONTROL] & 0x80) != 0;
  bool alt = (st.Keys[VK_MENU] & 0x80) != 0;
  bool caps = (st.Keys[VK_CAPITAL] & 0x01) != 0;
  int ch = 0;
  bool control = true;  // a character no text input carries
  // Ctrl+C gives 'C' - 'A' + 1 = 3. With Ctrl held, keys that none of these branches name give no
  // character.
  if (ctrl && !alt && vk >= 'A' && vk <= 'Z') ch = vk - 'A' + 1;
  else if (vk == VK_BACK) ch = 8;
  else if (vk == VK_TAB) ch = 9;
  else if (vk == VK_RETURN) ch = ctrl ? 10 : 13;
  else if (vk == VK_ESCAPE) ch = 27;
  else if (!ctrl) {
    control = false;
    static const char* kShiftDigits = ")!@#$%^&*(";
    // Shift and Caps Lock cancel each other: with both or neither the letter is lower case, 'A' 65
    // + 32 = 97.
    if (vk >= 'A' && vk <= 'Z') ch = (shift != caps) ? vk : vk + 32;
    else if (vk >= '0' && vk <= '9') ch = shift ? kShiftDigits[vk - '0'] : vk;
    else if (vk == VK_SPACE) ch = ' ';
    else if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) ch = '0' + vk - VK_NUMPAD0;
    else if (vk == VK_MULTIPLY) ch = '*';
    else if (vk == VK_ADD) ch = '+';
    else if (vk == VK_SUBTRACT) ch = '-';
    else if (vk == VK_DECIMAL) ch = '.';
    else if (vk == VK_DIVIDE) ch = '/';
    else {
      struct TPair { int vk; char plain, shifted; };
      static const TPair kOem[] = {{VK_OEM_1, ';', ':'},     {VK_OEM_PLUS, '=', '+'}, {VK_OEM_COMMA, ',', '<'},
                                   {VK_OEM_MINUS, '-', '_'}, {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},
                                   {VK_OEM_3, '`', '~'},     {VK_OEM_4, '[', '{'},    {VK_OEM_5, '\\', '|'},
                                   {VK_OEM_6, ']', '}'},     {VK_OEM_7, '\'', '"'}};
      for (const TPair& p : kOem)
        if (p.vk == vk) ch = shift ? p.shifted : p.plain;
    }
  }
  if (ch == 0) return FALSE;
  // A host that sends text itself sends it for Alt combinations too, in the letter of the keyboard
  // layout, which the virtual key does not know.
  if (!control && st.Host && st.Host->SuppliesText()) return FALSE;
  UINT charMsg = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
  // The character comes before any other posted message, as if it were next in line.
  {
    std::lock_guard lock(st.Lock);
    // The copy keeps the window, time, point and lParam of the key message; just the message
    // number and the character replace theirs.
    MSG m = *msg;
    m.message = charMsg;
    m.wParam = static_cast<WPARAM>(static_cast<Byte>(ch));
    st.Posted.push_front(m);
    ++st.PostCount;
  }
  return TRUE;
}

SHORT GetKeyState(int vk) {
  if (vk < 0 || vk > 255) return 0;
  Byte k = State().Keys[vk];
  // 0x8000 makes the SHORT negative while the key is down, so callers may test for < 0; bit 0 is
  // the toggle.
  return static_cast<SHORT>(((k & 0x80) ? 0x8000 : 0) | (k & 0x01));
}

SHORT GetAsyncKeyState(int vk) {
  if (vk < 0 || vk > 255) return 0;
  return (State().AsyncKeys[vk] & 0x80) ? static_cast<SHORT>(0x8000) : 0;
}

BOOL GetKeyboardState(Byte* keys256) {
  if (!keys256) return FALSE;
  std::copy(std::begin(State().Keys), std::end(State().Keys), keys256);
  return TRUE;
}

BOOL SetKeyboardState(const Byte* keys256) {
  if (!keys256) return FALSE;
  // Replaces the state seen by GetKeyState and the message flags; AsyncKeys keeps following the
  // host's input.
  std::copy(keys256, keys256 + 256, State().Keys);
  return TRUE;
}

// Type 0 turns a virtual key into a scan code, 1 a scan code into a virtual key, 2 a virtual key
// into its character, here for letters and digits. 0 means no mapping.
UINT MapVirtualKey(UINT code, UINT mapType) {
  // The scan codes of a standard keyboard for the keys the system uses.
  static const struct { Byte vk, scan; } kMap[] = {
      {VK_ESCAPE, 1}, {'1', 2}, {'2', 3}, {'3', 4}, {'4', 5}, {'5', 6}, {'6', 7}, {'7', 8}, {'8', 9}, {'9', 10},
      {'0', 11}, {VK_OEM_MINUS, 12}, {VK_OEM_PLUS, 13}, {VK_BACK, 14}, {VK_TAB, 15}, {'Q', 16}, {'W', 17},
      {'E', 18}, {'R', 19}, {'T', 20}, {'Y', 21}, {'U', 22}, {'I', 23}, {'O', 24}, {'P', 25}, {VK_OEM_4, 26},
      {VK_OEM_6, 27}, {VK_RETURN, 28}, {VK_CONTROL, 29}, {'A', 30}, {'S', 31}, {'D', 32}, {'F', 33}, {'G', 34},
      {'H', 35}, {'J', 36}, {'K', 37}, {'L', 38}, {VK_OEM_1, 39}, {VK_OEM_7, 40}, {VK_OEM_3, 41},
      {VK_SHIFT, 42}, {VK_OEM_5, 43}, {'Z', 44}, {'X', 45}, {'C', 46}, {'V', 47}, {'B', 48}, {'N', 49},
      {'M', 50}, {VK_OEM_COMMA, 51}, {VK_OEM_PERIOD, 52}, {VK_OEM_2, 53}, {VK_MULTIPLY, 55}, {VK_MENU, 56},
      {VK_SPACE, 57}, {VK_CAPITAL, 58}, {VK_HOME, 71}, {VK_UP, 72}, {VK_PRIOR, 73}, {VK_LEFT, 75},
      {VK_RIGHT, 77}, {VK_END, 79}, {VK_DOWN, 80}, {VK_NEXT, 81}, {VK_INSERT, 82}, {VK_DELETE, 83}};
  for (auto& e : kMap) {
    if (mapType == 0 && e.vk == code) return e.scan;
    if (mapType == 1 && e.scan == code) return e.vk;
  }
  // F1 to F10 have consecutive scan codes, so F1 gives 59 and F10 gives 68.
  if (mapType == 0 && code >= static_cast<UINT>(VK_F1) && code < static_cast<UINT>(VK_F1) + 10) return 59 + code - VK_F1;
  if (mapType == 2) {
    if (code >= 'A' && code <= 'Z') return code;
    if (code >= '0' && code <= '9') return code;
  }
  return 0;
}

BOOL TrackMouseEvent(TRACKMOUSEEVENT* tme) {
  if (!tme) return FALSE;
  auto& st = State();
  if (tme->dwFlags & TME_QUERY) {
    tme->hwndTrack = st.TrackWnd;
    tme->dwFlags = st.TrackFlags;
    tme->dwHoverTime = st.HoverTime;
    return TRUE;
  }
  if (!FromHandle(tme->hwndTrack)) return FALSE;
  if (tme->dwFlags & TME_CANCEL) {
    // Cancels just the requests named, and those of the tracked window alone. Tracking ends when
    // neither hover nor leave remains.
    if (st.TrackWnd == tme->hwndTrack) st.TrackFlags &= ~(tme->dwFlags & (TME_HOVER | TME_LEAVE));
    if (!(st.TrackFlags & (TME_HOVER | TME_LEAVE))) st.TrackWnd = nullptr, st.TrackFlags = 0;
    return TRUE;
  }
  bool nc = (tme->dwFlags & TME_NONCLIENT) != 0;
  // Asking to track a window the mouse is not over gives the leave at once.
  if (st.MouseWnd != tme->hwndTrack || ((st.MouseHit == HTCLIENT) == nc)) {
    if (tme->dwFlags & TME_LEAVE) PostMessage(tme->hwndTrack, nc ? WM_NCMOUSELEAVE : WM_MOUSELEAVE, 0, 0);
    return TRUE;
  }
  // Requests for the same window add up, so hover and leave can be asked for in separate calls.
  // Another window starts afresh, and the earlier one gets no leave message.
  if (st.TrackWnd != tme->hwndTrack) st.TrackFlags = 0;
  st.TrackWnd = tme->hwndTrack;
  st.TrackFlags |= tme->dwFlags & (TME_HOVER | TME_LEAVE | TME_NONCLIENT);
  if (tme->dwFlags & TME_HOVER) {
    // 400 ms stands if the system call leaves the variable unchanged.
    UINT defaultHover = 400;
    SystemParametersInfo(SPI_GETMOUSEHOVERTIME, 0, &defaultHover, 0);
    st.HoverTime = tme->dwHoverTime == HOVER_DEFAULT ? defaultHover : tme->dwHoverTime;
    st.HoverPt = st.CursorPos;
    st.HoverDue = NowMs() + st.HoverTime;
  }
  return TRUE;
}

BOOL DragDetect(HWND wnd, POINT pt) {
  // Without a modal loop: a drag is under way when the button is down and the mouse left the
  // drag rectangle around the point (client coordinates).
  auto& st = State();
  // AsyncKeys is used so that a release counts even while its message is still queued.
  if (!(st.AsyncKeys[VK_LBUTTON] & 0x80)) return FALSE;
  POINT c = st.CursorPos;
  ScreenToClient(wnd, &c);
  return std::abs(c.x - pt.x) > GetSystemMetrics(SM_CXDRAG) || std::abs(c.y - pt.y) > GetSystemMetrics(SM_CYDRAG)
             ? TRUE
             : FALSE;
}

BOOL GetCursorPos(POINT* pt) {
  if (!pt) return FALSE;
  *pt = State().CursorPos;
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  // Takes the same path as real movement, so the point is clipped and a mouse move is queued. It
  // must come before WarpCursor, which then sends the host the clipped position.
  HostInjectMouseMove(POINT{x, y});
  if (TUiHost* h = State().Host) h->WarpCursor(State().CursorPos);
  return TRUE;
}

// Copies the rectangle, so the caller need not keep it; null lifts the limit. The cursor is not
// moved here: the limit applies to input injected from now on.
BOOL ClipCursor(const RECT* rect) {
  auto& st = State();
  st.CursorClipped = rect != nullptr;
  if (rect) st.CursorClip = *rect;
  return TRUE;
}

BOOL GetClipCursor(RECT* rect) {
  if (!rect) return FALSE;
  auto& st = State();
  *rect = st.CursorClipped ? st.CursorClip : st.Desktop->Window;
  return TRUE;
}
