// msctls_updown32: two arrow buttons that step a position within a range, repeat while held,
// ask the parent first (UDN_DELTAPOS), report through WM_VSCROLL/WM_HSCROLL and can write the
// position into a buddy window. With UDS_ARROWKEYS the buddy's Up and Down keys step it too.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

#include "platform/ui/controls/ControlSupport.h"

namespace ui_controls {
namespace {

constexpr UINT_PTR UpDownClassRepeatTimer = 1;
constexpr UINT FirstDelay = 400;
constexpr UINT RepeatDelay = 100;

struct TBuddyHook {
  WNDPROC Proc = nullptr;
  HWND UpDown = nullptr;
};
std::map<HWND, TBuddyHook>& BuddyHooks() {
  static std::map<HWND, TBuddyHook> hooks;
  return hooks;
}

LRESULT BuddyProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);

class TUpDownCtl : public TControl {
 public:
  using TControl::TControl;

  LRESULT Proc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    switch (msg) {
      case WM_PAINT: Paint(); return 0;
      case WM_ERASEBKGND: return 1;
      case WM_DESTROY: Unhook(); return 0;
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK: {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        FPressed = InFirstHalf(p) ? 1 : 2;  // 1: up (or left), 2: down (or right)
        SetCapture(Wnd);
        Redraw();
        if (!Step(FPressed == 1 ? 1 : -1)) return 0;
        SetTimer(Wnd, UpDownClassRepeatTimer, FirstDelay, nullptr);
        return 0;
      }
      case WM_TIMER:
        if (wParam == UpDownClassRepeatTimer && FPressed) {
          SetTimer(Wnd, UpDownClassRepeatTimer, RepeatDelay, nullptr);
          Step(FPressed == 1 ? 1 : -1);
        }
        return 0;
      case WM_LBUTTONUP:
      case WM_CAPTURECHANGED:
        if (FPressed) {
          FPressed = 0;
          KillTimer(Wnd, UpDownClassRepeatTimer);
          if (GetCapture() == Wnd) ReleaseCapture();
          if (Report(SB_ENDSCROLL)) Redraw();
        }
        return 0;
      case WM_KEYDOWN: Key(static_cast<int>(wParam)); return 0;
      case UDM_SETRANGE:
        FUpper = static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam)));
        FLower = static_cast<SHORT>(HIWORD(static_cast<DWORD>(lParam)));
        return 0;
      case UDM_GETRANGE: return MAKELRESULT(FUpper, FLower);
      case UDM_SETRANGE32:
        FLower = static_cast<int>(wParam);
        FUpper = static_cast<int>(lParam);
        return 0;
      case UDM_GETRANGE32:
        if (wParam) *reinterpret_cast<int*>(wParam) = FLower;
        if (lParam) *reinterpret_cast<int*>(lParam) = FUpper;
        return 0;
      case UDM_SETPOS:
      case UDM_SETPOS32: {
        int old = FPos;
        FPos = Clamp(msg == UDM_SETPOS ? static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam))) : static_cast<int>(lParam));
        WriteBuddy();
        return old;
      }
      case UDM_GETPOS: {
        bool ok = ReadBuddy();
        return MAKELRESULT(FPos, ok ? 0 : 1);
      }
      case UDM_GETPOS32: {
        bool ok = ReadBuddy();
        if (lParam) *reinterpret_cast<BOOL*>(lParam) = ok ? FALSE : TRUE;
        return FPos;
      }
      case UDM_SETBUDDY: {
        HWND old = FBuddy;
        Unhook();
        FBuddy = reinterpret_cast<HWND>(wParam);
        Attach();
        return reinterpret_cast<LRESULT>(old);
      }
      case UDM_GETBUDDY: return reinterpret_cast<LRESULT>(FBuddy);
    }
    return Default(msg, wParam, lParam);
  }

  // A key in the buddy (Up/Down, or Left/Right for a horizontal control).
  bool BuddyKey(int vk) { return Key(vk); }

 private:
  bool Horizontal() const { return (Style() & UDS_HORZ) != 0; }
  int Clamp(int pos) const { return std::clamp(pos, std::min(FLower, FUpper), std::max(FLower, FUpper)); }
  bool InFirstHalf(POINT p) const {
    RECT c;
    GetClientRect(Wnd, &c);
    return Horizontal() ? p.x >= c.right / 2 : p.y < c.bottom / 2;
  }

  bool Key(int vk) {
    int delta;
    if (vk == (Horizontal() ? VK_RIGHT : VK_UP)) delta = 1;
    else if (vk == (Horizontal() ? VK_LEFT : VK_DOWN)) delta = -1;
    else return false;
    if (Step(delta)) Report(SB_ENDSCROLL);
    return true;
  }

  // One step toward the upper end (delta 1) or the lower end (-1), as the parent allows. False when
  // the parent's handler destroyed this window (see Report).
  bool Step(int delta) {
    ReadBuddy();
    if (FUpper < FLower) delta = -delta;
    NMUPDOWN nm;
    nm.hdr.code = UDN_DELTAPOS;
    nm.iPos = FPos;
    nm.iDelta = delta;
    if (Notify(nm.hdr)) return true;  // the parent refused
    int pos = FPos + nm.iDelta;
    int lo = std::min(FLower, FUpper), hi = std::max(FLower, FUpper);
    if (pos > hi) pos = (Style() & UDS_WRAP) ? lo : hi;
    if (pos < lo) pos = (Style() & UDS_WRAP) ? hi : lo;
    if (pos == FPos) return true;
    FPos = pos;
    if (!WriteBuddy()) return false;
    return Report(SB_THUMBPOSITION);
  }

  // False when the parent's handler destroyed this window, and this object with it (an up-down
  // freed by its OnClick): the caller then returns at once, touching no member.
  bool Report(WORD code) {
    const HWND wnd = Wnd;
    if (HWND parent = Parent())
      SendMessage(parent, Horizontal() ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(code, FPos), reinterpret_cast<LPARAM>(wnd));
    return IsWindow(wnd) != FALSE;
  }

  bool ReadBuddy() {
    if (!FBuddy || !(Style() & UDS_SETBUDDYINT)) return true;
    // Empty unless the buddy writes into it: one already destroyed (its form closing) writes nothing.
    char buf[64] = {};
    GetWindowText(FBuddy, buf, sizeof buf);
    std::string s;
    for (const char* p = buf; *p; ++p)
      if (*p != ' ' && *p != '\xA0') s += *p;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || *end) return false;
    FPos = Clamp(static_cast<int>(v));
    return true;
  }
  // A buddy that already shows the position is left alone: its change handler runs only for a
  // change (not as this window is made for a form showing). False when the buddy's handler
  // destroyed this window, and this object with it.
  bool WriteBuddy() {
    if (!FBuddy || !(Style() & UDS_SETBUDDYINT)) return true;
    const std::string pos = std::to_string(FPos);
    char shown[64] = {};
    if (GetWindowText(FBuddy, shown, sizeof shown) == static_cast<int>(pos.size()) && pos == shown) return true;
    const HWND wnd = Wnd;
    SetWindowText(FBuddy, pos.c_str());
    return IsWindow(wnd) != FALSE;
  }

  void Attach() {
    if (!FBuddy) return;
    DWORD style = Style();
    if (style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)) {
      // Sit against the buddy's edge, taking the width from it.
      RECT b;
      GetWindowRect(FBuddy, &b);
      POINT tl{b.left, b.top};
      HWND parent = GetParent(Wnd);
      ScreenToClient(parent, &tl);
      RECT me;
      GetWindowRect(Wnd, &me);
      int w = me.right - me.left, h = b.bottom - b.top, bw = b.right - b.left - w;
      if (style & UDS_ALIGNRIGHT) {
        MoveWindow(FBuddy, tl.x, tl.y, bw, h, TRUE);
        MoveWindow(Wnd, tl.x + bw, tl.y, w, h, TRUE);
      } else {
        MoveWindow(Wnd, tl.x, tl.y, w, h, TRUE);
        MoveWindow(FBuddy, tl.x + w, tl.y, bw, h, TRUE);
      }
    }
    if (style & UDS_ARROWKEYS) {
      TBuddyHook hook;
      hook.UpDown = Wnd;
      hook.Proc = reinterpret_cast<WNDPROC>(SetWindowLongPtr(FBuddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&BuddyProc)));
      BuddyHooks()[FBuddy] = hook;
    }
    if (style & UDS_SETBUDDYINT) WriteBuddy();
  }
  void Unhook() {
    auto it = BuddyHooks().find(FBuddy);
    if (it == BuddyHooks().end() || it->second.UpDown != Wnd) return;
    if (IsWindow(FBuddy)) SetWindowLongPtr(FBuddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(it->second.Proc));
    BuddyHooks().erase(it);
  }

  void Paint() {
    const TPaintDC paint(Wnd);
    HDC dc = paint.DC();
    RECT c;
    GetClientRect(Wnd, &c);
    RECT a = c, b = c;
    UINT first, second;
    if (Horizontal()) {
      a.right = b.left = c.right / 2;
      first = DFCS_SCROLLLEFT;
      second = DFCS_SCROLLRIGHT;
    } else {
      a.bottom = b.top = c.bottom / 2;
      first = DFCS_SCROLLUP;
      second = DFCS_SCROLLDOWN;
    }
    bool enabled = IsWindowEnabled(Wnd);
    // The up (or right) button is "first" in the state that tracks the press.
    UINT upState = (FPressed == 1 ? UINT(DFCS_PUSHED) : 0u) | (enabled ? 0u : UINT(DFCS_INACTIVE));
    UINT downState = (FPressed == 2 ? UINT(DFCS_PUSHED) : 0u) | (enabled ? 0u : UINT(DFCS_INACTIVE));
    if (Horizontal()) {
      DrawFrameControl(dc, &a, DFC_SCROLL, first | downState);
      DrawFrameControl(dc, &b, DFC_SCROLL, second | upState);
    } else {
      DrawFrameControl(dc, &a, DFC_SCROLL, first | upState);
      DrawFrameControl(dc, &b, DFC_SCROLL, second | downState);
    }
  }

  int FLower = 0, FUpper = 100, FPos = 0;
  int FPressed = 0;
  HWND FBuddy = nullptr;
};

LRESULT BuddyProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto it = BuddyHooks().find(wnd);
  if (it == BuddyHooks().end()) return DefWindowProc(wnd, msg, wParam, lParam);
  TBuddyHook hook = it->second;
  if (msg == WM_KEYDOWN) {
    auto* ud = reinterpret_cast<TUpDownCtl*>(GetWindowLongPtr(hook.UpDown, 0));
    if (ud && ud->BuddyKey(static_cast<int>(wParam))) return 0;
  }
  if (msg == WM_NCDESTROY) BuddyHooks().erase(wnd);
  return CallWindowProc(hook.Proc, wnd, msg, wParam, lParam);
}

}  // namespace

void RegisterUpDown() { RegisterControlClass(UPDOWN_CLASS, ControlWndProc<TUpDownCtl>, CS_HREDRAW | CS_VREDRAW, IDC_ARROW); }

}  // namespace ui_controls
