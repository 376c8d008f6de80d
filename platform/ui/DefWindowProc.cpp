// The default window procedure: what a window does with the messages it leaves alone.
#include <algorithm>
#include <cstring>

#include "platform/gdi/Gdi.h"
#include "platform/ui/NonClientMetrics.h"
#include "platform/ui/UiState.h"

using namespace ui_detail;

namespace ui_detail {
void WindowPosChangedDefault(TWnd* w, const WINDOWPOS* wp);
}

namespace {

// Shrinks the window rectangle in place to the client rectangle: frame, caption and menu bar
// first, then the scroll bars.
void CalcClient(TWnd* w, RECT* r) {
  const int width = r->right - r->left;
  int outer = OuterFrame(w);
  int inner = FrameWidth(w) - outer;
  r->left += outer + inner;
  r->right -= outer + inner;
  r->top += outer + CaptionHeight(w) + MenuBarHeight(w, width) + inner;
  r->bottom -= outer + inner;
  // A scroll bar takes its strip only when the client is at least that wide; with a 16-pixel bar,
  // a client 10 wide keeps its 10 pixels.
  if ((w->Style & WS_VSCROLL) && r->right - r->left >= GetSystemMetrics(SM_CXVSCROLL))
    r->right -= GetSystemMetrics(SM_CXVSCROLL);
  if ((w->Style & WS_HSCROLL) && r->bottom - r->top >= GetSystemMetrics(SM_CYHSCROLL))
    r->bottom -= GetSystemMetrics(SM_CYHSCROLL);
  // A window smaller than its frame gets an empty client, never one turned inside out.
  if (r->right < r->left) r->right = r->left;
  if (r->bottom < r->top) r->bottom = r->top;
}

HCURSOR StandardCursor(int id) { return LoadCursor(nullptr, MAKEINTRESOURCE(id)); }

LRESULT DefSetCursor(TWnd* w, WPARAM wParam, LPARAM lParam) {
  // The cast to SHORT brings back the sign: HTERROR is -2 but arrives in the low word as 65534,
  // which would match no case.
  int hit = static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam)));
  UINT mouseMsg = HIWORD(static_cast<DWORD>(lParam));
  // The parent decides first.
  if ((w->Style & WS_CHILD) && w->Parent && w->Parent != State().Desktop) {
    // A parent that also ends up here asks its own parent in turn, so the outermost one answers
    // first. A non-zero answer stops the windows below from setting a cursor.
    if (CallProc(w->Parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
  }
  switch (hit) {
    case HTERROR:
      if (mouseMsg == WM_LBUTTONDOWN || mouseMsg == WM_RBUTTONDOWN || mouseMsg == WM_MBUTTONDOWN) MessageBeep(0);
      SetCursor(StandardCursor(IDC_ARROW));
      return TRUE;
    case HTCLIENT: {
      // The cursor of the window under the mouse, also when a parent answers for its child.
      TWnd* under = FromHandle(reinterpret_cast<HWND>(wParam));
      if (!under) under = w;
      if (under->Class->Cursor) {
        SetCursor(under->Class->Cursor);
        return TRUE;
      }
      // FALSE leaves the cursor as it is and lets a child that asked its parent go on with its own
      // handling.
      return FALSE;
    }
    case HTLEFT: case HTRIGHT: SetCursor(StandardCursor(IDC_SIZEWE)); return TRUE;
    case HTTOP: case HTBOTTOM: SetCursor(StandardCursor(IDC_SIZENS)); return TRUE;
    case HTTOPLEFT: case HTBOTTOMRIGHT: SetCursor(StandardCursor(IDC_SIZENWSE)); return TRUE;
    case HTTOPRIGHT: case HTBOTTOMLEFT: SetCursor(StandardCursor(IDC_SIZENESW)); return TRUE;
    default: SetCursor(StandardCursor(IDC_ARROW)); return TRUE;
  }
}

// Class backgrounds given as a system colour index + 1 use that colour's brush.
HBRUSH BackgroundBrush(const TWnd* w) {
  HBRUSH b = w->Class->Background;
  auto v = reinterpret_cast<std::uintptr_t>(b);
  // A background value of 6 gives the brush of system colour 5. Zero is returned as null, and
  // WM_ERASEBKGND then erases nothing.
  if (v > 0 && v <= 31) return GetSysColorBrush(static_cast<int>(v - 1));
  return b;
}

}  // namespace

LRESULT DefWindowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  TWnd* w = FromHandle(wnd);
  if (!w) return 0;
  auto& st = State();
  switch (msg) {
    case WM_NCCREATE: return TRUE;
    case WM_NCCALCSIZE: CalcClient(w, reinterpret_cast<RECT*>(lParam)); return 0;
    case WM_NCHITTEST: return NcHitTest(w, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    // A wParam of 1 stands for the whole frame, which NcPaint takes as a null region; it must not
    // be used as a handle.
    case WM_NCPAINT: NcPaint(w, reinterpret_cast<HRGN>(wParam) == reinterpret_cast<HRGN>(1) ? nullptr : reinterpret_cast<HRGN>(wParam)); return 0;
    case WM_NCACTIVATE:
      w->FrameActive = wParam != 0;
      NcPaint(w, nullptr);
      return TRUE;
    case WM_ACTIVATE:
      // ActivateWindow has already set st.Active when it sends this, so SetFocus does not activate
      // again. A minimized window becomes active without taking the focus.
      if (LOWORD(wParam) != WA_INACTIVE && !w->Iconic) SetFocus(wnd);
      return 0;
    case WM_MOUSEACTIVATE:
      if ((w->Style & WS_CHILD) && w->Parent && w->Parent != st.Desktop) {
        LRESULT r = CallProc(w->Parent, WM_MOUSEACTIVATE, wParam, lParam);
        // A parent's non-zero answer wins over the child's; zero counts as no answer.
        if (r) return r;
      }
      return MA_ACTIVATE;
    case WM_SETCURSOR: return DefSetCursor(w, wParam, lParam);
    case WM_WINDOWPOSCHANGED: WindowPosChangedDefault(w, reinterpret_cast<const WINDOWPOS*>(lParam)); return 0;
    case WM_SETTEXT: {
      const char* text = reinterpret_cast<const char*>(lParam);
      // Stored before the host is told and the caption painted, since the host is handed w->Text.
      // A null text clears it.
      w->Text = text ? text : "";
      if (IsTopLevel(w) && st.Host) st.Host->TopLevelTextChanged(wnd, w->Text);
      if (CaptionHeight(w)) NcPaint(w, nullptr);
      return TRUE;
    }
    case WM_GETTEXT: {
      char* buffer = reinterpret_cast<char*>(lParam);
      if (!buffer || wParam == 0) return 0;
      // wParam counts the closing zero too: with room for 5, "Hello" is cut to "Hell" and 4 is
      // returned.
      std::size_t n = std::min<std::size_t>(wParam - 1, w->Text.size());
      std::memcpy(buffer, w->Text.data(), n);
      buffer[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->Text.size());
    case WM_CLOSE: DestroyWindow(wnd); return 0;
    case WM_SETREDRAW:
      // Redrawing off: the window counts as hidden for painting, without any message.
      if (wParam) w->Style |= WS_VISIBLE;
      else w->Style &= ~WS_VISIBLE;
      LayoutChanged();
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits are not part of the command. SC_MOUSEMENU + HTMENU is reduced to
      // SC_MOUSEMENU, which has no case here and does nothing.
      switch (wParam & 0xFFF0) {
        case SC_CLOSE: SendMessage(wnd, WM_CLOSE, 0, 0); break;
        case SC_MINIMIZE: ShowWindow(wnd, SW_MINIMIZE); break;
        case SC_MAXIMIZE: ShowWindow(wnd, SW_SHOWMAXIMIZED); break;
        case SC_RESTORE: ShowWindow(wnd, SW_RESTORE); break;
      }
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // Even with nothing to draw, the pair is needed to mark the update region as painted;
      // otherwise WM_PAINT would keep coming back.
      BeginPaint(wnd, &ps);
      EndPaint(wnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND: {
      HBRUSH brush = BackgroundBrush(w);
      if (!brush) return 0;
      RECT r;
      GetClientRect(wnd, &r);
      FillRect(reinterpret_cast<HDC>(wParam), &r, brush);
      return 1;
    }
    case WM_CANCELMODE:
      NcCancelTracking(w);
      if (st.Capture == wnd) ReleaseCapture();
      return 0;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
      // A double click on the caption of a window that can be maximized maximizes or restores it.
      if (msg == WM_NCLBUTTONDBLCLK && wParam == HTCAPTION && (w->Style & WS_MAXIMIZEBOX)) {
        SendMessage(wnd, WM_SYSCOMMAND, w->Zoomed ? SC_RESTORE : SC_MAXIMIZE, lParam);
        return 0;
      }
      if (wParam == HTMENU) {
        SendMessage(wnd, WM_SYSCOMMAND, SC_MOUSEMENU + HTMENU, lParam);
        return 0;
      }
      NcButtonDown(w, static_cast<int>(wParam), POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
    case WM_CONTEXTMENU:
      // Unhandled, these go up to the parent.
      if ((w->Style & WS_CHILD) && w->Parent && w->Parent != st.Desktop) return CallProc(w->Parent, msg, wParam, lParam);
      return 0;
    case WM_RBUTTONUP: {
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      // The mouse message carries client coordinates, WM_CONTEXTMENU screen coordinates.
      ClientToScreen(wnd, &p);
      SendMessage(wnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(wnd), MAKELPARAM(p.x, p.y));
      return 0;
    }
    // In the high word of lParam, 0x2000 says that Alt is down and 0x4000 that the key was down
    // before. The second test keeps a held Shift+F10 from asking for the menu again at each
    // repeat. Alt+F4 is posted, not sent, so this message is finished before the window closes.
    case WM_SYSKEYDOWN:
      if (wParam == VK_F1 + 3 && (HIWORD(static_cast<DWORD>(lParam)) & 0x2000))  // Alt+F4
        PostMessage(TopLevelOf(w)->Handle, WM_SYSCOMMAND, SC_CLOSE, 0);
      // Shift+F10 asks the focused window for its context menu, at no point of the mouse's.
      if (wParam == VK_F1 + 9 && (st.Keys[VK_SHIFT] & 0x80) && !(st.Keys[VK_CONTROL] & 0x80) &&
          !(HIWORD(static_cast<DWORD>(lParam)) & 0x4000))
        SendMessage(wnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(wnd), MAKELPARAM(-1, -1));
      return 0;
    case WM_KEYUP:
      // So does the Menu key, pressed and released.
      if (wParam == VK_APPS) SendMessage(wnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(wnd), MAKELPARAM(-1, -1));
      return 0;
    case WM_SYSKEYUP:
      // Alt or F10 opens the menu on release, and only while MenuKeyPending still names that same
      // key. It is cleared before the send, so that nothing run inside the send finds it still
      // set.
      if ((wParam == VK_MENU || wParam == VK_F1 + 9) && st.MenuKeyPending == static_cast<int>(wParam)) {
        st.MenuKeyPending = 0;
        SendMessage(TopLevelOf(w)->Handle, WM_SYSCOMMAND, SC_KEYMENU, 0);
      }
      return 0;
    case WM_SYSCHAR:
      // The character goes along in lParam, where a bare Alt or F10 sends 0.
      SendMessage(TopLevelOf(w)->Handle, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
      return 0;
    case WM_SHOWWINDOW:
    case WM_GETMINMAXINFO:
    case WM_WINDOWPOSCHANGING:
      return 0;
    case WM_GETFONT:
    case WM_GETICON:
      return 0;
    case WM_PRINTCLIENT:
    case WM_PRINT:
      return 0;
  }
  return 0;
}

// Calls the procedure directly, without looking up the window; a null procedure answers 0.
LRESULT CallWindowProc(WNDPROC proc, HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!proc) return 0;
  return proc(wnd, msg, wParam, lParam);
}
