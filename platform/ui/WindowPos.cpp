// Window positions, sizes, z-order and visibility, with WM_WINDOWPOSCHANGING/CHANGED, WM_SIZE,
// WM_MOVE and WM_SHOWWINDOW in the desktop's order.
#include <algorithm>
#include <vector>

#include "platform/ui/UiState.h"

using namespace ui_detail;

namespace {

// Internal flags: the client area kept its size / place (no WM_SIZE / WM_MOVE).
constexpr UINT SWP_NOCLIENTSIZE = 0x0800;
// Set by SetWindowPos in the flags of WM_WINDOWPOSCHANGED and read back by
// WindowPosChangedDefault.
constexpr UINT SWP_NOCLIENTMOVE = 0x1000;

// Moves w within its parent's child list, which runs from topmost to bottom. w is taken out first,
// so the places worked out below refer to its siblings alone.
void Reorder(TWnd* w, HWND insertAfter) {
  auto& sib = w->Parent->Children;
  std::erase(sib, w);
  // The two topmost requests first change the style bit and then go on as HWND_TOP, so the bit
  // decides which group w joins.
  if (insertAfter == HWND_TOPMOST) w->ExStyle |= WS_EX_TOPMOST, insertAfter = HWND_TOP;
  else if (insertAfter == HWND_NOTOPMOST) w->ExStyle &= ~WS_EX_TOPMOST, insertAfter = HWND_TOP;
  // The first place below the leading topmost siblings: with two topmost windows in front of A and
  // B, a plain window raised to the top lands at index 2, just above A.
  auto firstPlain = [&] {
    auto it = sib.begin();
    while (it != sib.end() && ((*it)->ExStyle & WS_EX_TOPMOST)) ++it;
    return it;
  };
  if (insertAfter == HWND_TOP) {
    sib.insert((w->ExStyle & WS_EX_TOPMOST) ? sib.begin() : firstPlain(), w);
  } else if (insertAfter == HWND_BOTTOM) {
    sib.push_back(w);
  } else {
    TWnd* after = FromHandle(insertAfter);
    auto it = after ? std::find(sib.begin(), sib.end(), after) : sib.end();
    if (it == sib.end()) sib.insert(sib.begin(), w);
    else sib.insert(it + 1, w);
  }
  LayoutChanged();
}

// Follows the whole owner chain, so the owner of an owner counts too; a window does not own
// itself.
bool Owns(const TWnd* owner, const TWnd* w) {
  for (const TWnd* o = w->Owner; o; o = o->Owner)
    if (o == owner) return true;
  return false;
}

// An owned window stays above its owner: one that went below it comes back right above it, and
// the windows a raised window owns come up with it, in their order.
void KeepOwnedAbove(TWnd* w) {
  auto& sib = w->Parent->Children;  // topmost first
  for (TWnd* o = w->Owner; o; o = o->Owner) {
    auto ownerAt = std::find(sib.begin(), sib.end(), o);
    // An owner further down the list than w is already beneath it, so there is nothing to move for
    // that owner.
    if (ownerAt == sib.end() || ownerAt > std::find(sib.begin(), sib.end(), w)) continue;
    // Erasing shifts the list, so the owner is searched for again. With owner O, the order O, A, w
    // becomes w, O, A.
    std::erase(sib, w);
    sib.insert(std::find(sib.begin(), sib.end(), o), w);
    LayoutChanged();
  }
  // Collected before anything is erased, which keeps their order: with p and q owned by w, the
  // order w, A, p, q becomes p, q, w, A.
  std::vector<TWnd*> below;
  for (auto it = std::find(sib.begin(), sib.end(), w) + 1; it != sib.end(); ++it)
    if (Owns(w, *it)) below.push_back(*it);
  if (below.empty()) return;
  for (TWnd* b : below) std::erase(sib, b);
  sib.insert(std::find(sib.begin(), sib.end(), w), below.begin(), below.end());
  LayoutChanged();
}

}  // namespace

namespace ui_detail {

// Works out the client rectangle and stores it relative to the window's own corner. For a window
// at 100,100 to 500,400, an answer of 104,130 to 496,396 is stored as 4,30 to 396,296. With
// sendMessage false the default calculation runs directly and the window's own procedure is not
// asked.
void NcCalcSize(TWnd* w, bool sendMessage) {
  int cx = w->Window.right - w->Window.left, cy = w->Window.bottom - w->Window.top;
  NCCALCSIZE_PARAMS p;
  p.rgrc[0] = w->Window;
  if (sendMessage) {
    HWND h = w->Handle;
    CallProc(w, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&p.rgrc[0]));
    // The handler may have destroyed the window, so w must not be touched until the handle, saved
    // beforehand, still resolves.
    if (!FromHandle(h)) return;
  } else {
    DefWindowProc(w->Handle, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&p.rgrc[0]));
  }
  RECT c = p.rgrc[0];
  // Each edge is held inside the window, and right and bottom are held at or beyond left and top,
  // so a strange answer gives an empty client area and not an inverted one.
  c.left = std::clamp<LONG>(c.left - w->Window.left, 0, cx);
  c.top = std::clamp<LONG>(c.top - w->Window.top, 0, cy);
  c.right = std::clamp<LONG>(c.right - w->Window.left, c.left, cx);
  c.bottom = std::clamp<LONG>(c.bottom - w->Window.top, c.top, cy);
  w->Client = c;
  LayoutChanged();
}

}  // namespace ui_detail

// The central path for changes of place, size, order and visibility: ask the window, apply the
// geometry, reorder, change visibility, redraw, tell the host, activate, and report last. Handlers
// run at several of these points, hence the repeated handle checks before w is used again.
BOOL SetWindowPos(HWND wnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  TWnd* w = FromHandle(wnd);
  auto& st = State();
  if (!w || w == st.Desktop) return FALSE;
  bool topLevel = IsTopLevel(w);
  if (!topLevel) flags |= SWP_NOACTIVATE;
  // Showing a visible window or hiding a hidden one is dropped here, so the later steps act on
  // real changes only.
  if (flags & SWP_SHOWWINDOW && (w->Style & WS_VISIBLE)) flags &= ~SWP_SHOWWINDOW;
  if (flags & SWP_HIDEWINDOW && !(w->Style & WS_VISIBLE)) flags &= ~SWP_HIDEWINDOW;

  WINDOWPOS wp;
  wp.hwnd = wnd;
  wp.hwndInsertAfter = insertAfter;
  // Parts the caller left out are filled with the present values, so the handler sees a complete
  // rectangle.
  wp.x = (flags & SWP_NOMOVE) ? w->Window.left : x;
  wp.y = (flags & SWP_NOMOVE) ? w->Window.top : y;
  wp.cx = (flags & SWP_NOSIZE) ? w->Window.right - w->Window.left : std::max(0, cx);
  wp.cy = (flags & SWP_NOSIZE) ? w->Window.bottom - w->Window.top : std::max(0, cy);
  wp.flags = flags;
  if (!(flags & SWP_NOSENDCHANGING)) {
    CallProc(w, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
    if (!FromHandle(wnd)) return FALSE;
  }
  // The handler may have rewritten the flags as well as the rectangle, so its version replaces the
  // caller's. The size cap follows it, so it also holds for sizes the handler chose.
  flags = wp.flags;
  if (topLevel) wp.cx = std::min(wp.cx, kLargestTopLevel), wp.cy = std::min(wp.cy, kLargestTopLevel);

  // Taken after WM_WINDOWPOSCHANGING, since its handler may itself have changed the window.
  RECT oldWindow = ScreenWindowRect(w);
  RECT oldClient = w->Client;
  RECT oldRel = w->Window;
  bool wasVisible = IsVisibleChain(w);
  bool sizeChanged = !(flags & SWP_NOSIZE) &&
                     (wp.cx != oldRel.right - oldRel.left || wp.cy != oldRel.bottom - oldRel.top);
  bool moved = !(flags & SWP_NOMOVE) && (wp.x != oldRel.left || wp.y != oldRel.top);
  if (!(flags & SWP_NOMOVE) || !(flags & SWP_NOSIZE))
    w->Window = RECT{wp.x, wp.y, wp.x + wp.cx, wp.y + wp.cy};
  LayoutChanged();
  // SWP_FRAMECHANGED forces the calculation at an unchanged size, as a style change can alter the
  // frame alone.
  if (sizeChanged || (flags & SWP_FRAMECHANGED)) {
    NcCalcSize(w, true);
    if (!FromHandle(wnd)) return FALSE;
  }
  if (!(flags & SWP_NOZORDER)) {
    Reorder(w, wp.hwndInsertAfter);
    if (topLevel) KeepOwnedAbove(w);
  }
  if (flags & SWP_SHOWWINDOW) w->Style |= WS_VISIBLE;
  if (flags & SWP_HIDEWINDOW) w->Style &= ~WS_VISIBLE;
  if (flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)) LayoutChanged();
  bool nowVisible = IsVisibleChain(w);

  if (topLevel && (sizeChanged || (flags & SWP_FRAMECHANGED))) SurfaceResized(w);
  if (!(flags & SWP_NOREDRAW)) {
    // What the window uncovered in its parent, then the window itself where it shows anew.
    if (wasVisible && (moved || sizeChanged || (flags & SWP_HIDEWINDOW) || !(flags & SWP_NOZORDER))) {
      if (!topLevel && w->Parent) {
        POINT po = ClientOrigin(w->Parent);
        // From screen to parent client coordinates: with the parent's client origin at 100,100, an
        // old place of 150,120 to 250,160 invalidates 50,20 to 150,60.
        RECT r{oldWindow.left - po.x, oldWindow.top - po.y, oldWindow.right - po.x, oldWindow.bottom - po.y};
        InvalidateClient(w->Parent, &r, true, true);
      }
    }
    bool raised = !topLevel && !(flags & SWP_NOZORDER);
    if (nowVisible && (moved || sizeChanged || raised || (flags & (SWP_SHOWWINDOW | SWP_FRAMECHANGED)) || !wasVisible)) {
      InvalidateFrame(w);
      InvalidateClient(w, nullptr, true, true);
    }
  }
  if (topLevel && st.Host) {
    if ((flags & SWP_SHOWWINDOW) && !st.Host->TopLevelShown(wnd, ScreenWindowRect(w))) {
      // The host could not show it: it stays hidden, and nothing waits on it as if it showed.
      w->Style &= ~WS_VISIBLE;
      LayoutChanged();
      nowVisible = false;
    } else if (flags & SWP_HIDEWINDOW) st.Host->TopLevelHidden(wnd);
    else if (moved || sizeChanged) st.Host->TopLevelMoved(wnd, ScreenWindowRect(w));
  }

  // Comes after the host has been told, so a window it could not show is not activated.
  if (topLevel && !(flags & SWP_NOACTIVATE) && nowVisible && !(w->ExStyle & WS_EX_NOACTIVATE) &&
      !(w->Style & WS_DISABLED))
    ActivateWindow(w, WA_ACTIVE);
  if (!FromHandle(wnd)) return FALSE;
  if ((flags & SWP_HIDEWINDOW) && !nowVisible) WindowGoingAway(w);
  if (!FromHandle(wnd)) return FALSE;

  // Reports the rectangle the window has now, which may differ from the requested one after the
  // calls above.
  wp.x = w->Window.left;
  wp.y = w->Window.top;
  wp.cx = w->Window.right - w->Window.left;
  wp.cy = w->Window.bottom - w->Window.top;
  bool clientSized = (w->Client.right - w->Client.left) != (oldClient.right - oldClient.left) ||
                     (w->Client.bottom - w->Client.top) != (oldClient.bottom - oldClient.top);
  // The client area also counts as moved when only its offset inside the window changed, for
  // example when a caption appeared.
  bool clientMoved = moved || w->Client.left != oldClient.left || w->Client.top != oldClient.top;
  wp.flags = flags | (clientSized ? 0 : SWP_NOCLIENTSIZE) | (clientMoved ? 0 : SWP_NOCLIENTMOVE);
  CallProc(w, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
  return TRUE;
}

namespace ui_detail {
// DefWindowProc's WM_WINDOWPOSCHANGED: WM_SIZE and WM_MOVE when the client area changed.
void WindowPosChangedDefault(TWnd* w, const WINDOWPOS* wp) {
  HWND h = w->Handle;
  if (!(wp->flags & SWP_NOCLIENTSIZE)) {
    // Iconic is tested first because a window minimized while maximized keeps Zoomed set.
    WPARAM type = w->Iconic ? SIZE_MINIMIZED : w->Zoomed ? SIZE_MAXIMIZED : SIZE_RESTORED;
    CallProc(w, WM_SIZE, type, MAKELPARAM(w->Client.right - w->Client.left, w->Client.bottom - w->Client.top));
    if (!FromHandle(h)) return;
  }
  // WM_MOVE carries the client corner: a window at 100 with a client offset of 4 reports 104.
  if (!(wp->flags & SWP_NOCLIENTMOVE))
    CallProc(w, WM_MOVE, 0, MAKELPARAM(w->Window.left + w->Client.left, w->Window.top + w->Client.top));
}
}  // namespace ui_detail

BOOL MoveWindow(HWND wnd, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(wnd, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// Without SWP_NOACTIVATE, this also activates a top-level window that is visible and enabled,
// unless its style forbids it.
BOOL BringWindowToTop(HWND wnd) { return SetWindowPos(wnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

// Turns the show commands into SetWindowPos calls and keeps the minimized and maximized state with
// its restore rectangle. For the commands that show, the result tells whether the window was
// visible before, not whether the call worked.
BOOL ShowWindow(HWND wnd, int cmd) {
  TWnd* w = FromHandle(wnd);
  auto& st = State();
  if (!w || w == st.Desktop) return FALSE;
  bool wasVisible = (w->Style & WS_VISIBLE) != 0;
  bool child = !IsTopLevel(w);
  UINT flags = child ? SWP_NOACTIVATE | SWP_NOZORDER : 0;
  switch (cmd) {
    case SW_HIDE:
      if (!wasVisible) return FALSE;
      CallProc(w, WM_SHOWWINDOW, FALSE, 0);
      if (!FromHandle(wnd)) return TRUE;
      SetWindowPos(wnd, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      return TRUE;
    case SW_SHOWMAXIMIZED: {
      // Saved from the normal state only. Maximizing twice, or from minimized, would otherwise
      // replace the normal place with the wrong one.
      if (!w->Zoomed && !w->Iconic) w->RestoreRect = w->Window;
      w->Zoomed = true;
      w->Iconic = false;
      if (!wasVisible) CallProc(w, WM_SHOWWINDOW, TRUE, 0);
      if (!FromHandle(wnd)) return wasVisible;
      RECT area;
      if (child) {
        GetClientRect(w->Parent->Handle, &area);
      } else {
        SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
        int fx = 0, fy = 0;
        // A sizable frame is pushed past the work area so that the client fills it: a width of 0
        // to 1920 with a frame of 4 becomes -4 to 1924.
        if (w->Style & WS_THICKFRAME) fx = GetSystemMetrics(SM_CXFRAME), fy = GetSystemMetrics(SM_CYFRAME);
        area.left -= fx, area.top -= fy, area.right += fx, area.bottom += fy;
      }
      w->Style |= WS_MAXIMIZE;
      SetWindowPos(wnd, HWND_TOP, area.left, area.top, area.right - area.left, area.bottom - area.top,
                   SWP_SHOWWINDOW | SWP_FRAMECHANGED | (child ? SWP_NOACTIVATE | SWP_NOZORDER : 0));
      return wasVisible;
    }
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE: {
      if (w->Iconic) return wasVisible;
      if (!w->Zoomed) w->RestoreRect = w->Window;
      w->Iconic = true;
      w->Style |= WS_MINIMIZE;
      // A minimized window keeps its handle but leaves the screen.
      if (wasVisible) {
        SetWindowPos(wnd, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        // Hiding leaves the client size as it was, so WindowPosChangedDefault sends no WM_SIZE;
        // the minimized state has to be announced here.
        if (FromHandle(wnd)) CallProc(w, WM_SIZE, SIZE_MINIMIZED, 0);
      }
      return wasVisible;
    }
    case SW_RESTORE:
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT:
      if (w->Iconic || w->Zoomed) {
        bool wasIconic = w->Iconic;
        w->Iconic = w->Zoomed = false;
        w->Style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
        // A minimized window was hidden, so its return is announced as a showing; a visible
        // maximized one only changes size.
        if (!wasVisible || wasIconic) CallProc(w, WM_SHOWWINDOW, TRUE, 0);
        if (!FromHandle(wnd)) return wasVisible;
        RECT r = w->RestoreRect;
        SetWindowPos(wnd, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_SHOWWINDOW | SWP_FRAMECHANGED | flags);
        return wasVisible;
      }
      [[fallthrough]];
    default:
      // Nothing to show; the command can still ask for activation, which SW_SHOWNA and
      // SW_SHOWNOACTIVATE decline.
      if (wasVisible) {
        if (!child && cmd != SW_SHOWNA && cmd != SW_SHOWNOACTIVATE) ActivateWindow(w, WA_ACTIVE);
        return TRUE;
      }
      if (cmd == SW_SHOWNA || cmd == SW_SHOWNOACTIVATE) flags |= SWP_NOACTIVATE;
      // SW_SHOWNA also keeps the place in the z-order, whereas SW_SHOWNOACTIVATE raises the
      // window.
      if (cmd == SW_SHOWNA) flags |= SWP_NOZORDER;
      CallProc(w, WM_SHOWWINDOW, TRUE, 0);
      if (!FromHandle(wnd)) return FALSE;
      SetWindowPos(wnd, HWND_TOP, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | flags);
      return FALSE;
  }
}
