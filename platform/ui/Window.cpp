// Window records: handles, creation and destruction with their message order, the window tree,
// window longs and text.
#include <algorithm>
#include <cstring>

#include "platform/gdi/Gdi.h"
#include "platform/ui/UiState.h"
#include "platform/ui/controls/StandardControls.h"

namespace ui_detail {

// Turns window handles into records and keeps those records in a tree, from creation through
// reparenting and style changes to destruction. State().Windows owns each record, while Parent,
// Owner and Children are plain pointers; the front of Children is the top of the z-order.
// CreateDesktop has to run first, because the other windows hang below the desktop. Window
// procedures called along the way can destroy the very window being worked on, so code keeps the
// HWND and asks FromHandle again before going on. Destroyed records move to the Graveyard, and
// CollectGarbage frees them once no send is running.
std::shared_ptr<TWndClass> FindWindowClass(const char* name);

// A window being destroyed still resolves until Dead is set, so its WM_DESTROY and WM_NCDESTROY
// handlers can use the handle.
TWnd* FromHandle(HWND wnd) {
  auto& st = State();
  auto it = st.Windows.find(wnd);
  if (it == st.Windows.end() || it->second->Dead) return nullptr;
  return it->second.get();
}

// Judged by the place in the tree, not by WS_CHILD, so a WS_CHILD window put on the desktop counts
// as top-level.
bool IsTopLevel(const TWnd* w) { return w->Parent == State().Desktop; }

// Gives the desktop back for the desktop itself, and null for null.
TWnd* TopLevelOf(TWnd* w) {
  TWnd* desktop = State().Desktop;
  while (w && w->Parent && w->Parent != desktop) w = w->Parent;
  return w;
}

// The walk ends at the desktop, which CreateDesktop makes with WS_VISIBLE, so the desktop does not
// hide its windows.
bool IsVisibleChain(const TWnd* w) {
  for (; w; w = w->Parent)
    if (!(w->Style & WS_VISIBLE)) return false;
  return true;
}

// Window is relative to the parent's client area, or to the screen for a top-level window, so this
// and ClientOrigin call each other up the tree. A top-level window at (100, 50) with its client at
// (4, 23) puts a child at (10, 10) on screen point (114, 83).
POINT WindowOrigin(const TWnd* w) {
  POINT p{w->Window.left, w->Window.top};
  if (w->Parent && w->Parent != State().Desktop) {
    POINT o = ClientOrigin(w->Parent);
    p.x += o.x;
    p.y += o.y;
  }
  return p;
}

// Fills in the defaults, then lets the window change them through WM_GETMINMAXINFO.
TTrackLimits AskTrackLimits(TWnd* w) {
  MINMAXINFO mmi{};
  const TUiState& st = State();
  const SIZE scr = st.Host ? st.Host->ScreenSize() : SIZE{1280, 1024};
  mmi.ptMaxSize = POINT{scr.cx, scr.cy};
  mmi.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
  mmi.ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
  CallProc(w, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
  const SIZE least{mmi.ptMinTrackSize.x, mmi.ptMinTrackSize.y};
  // The maximum is raised to the minimum where needed, since std::clamp in CreateWindowEx requires
  // min <= max: a minimum of 200 with a maximum of 150 gives 200 for both.
  return {least, SIZE{std::max(least.cx, LONG(mmi.ptMaxTrackSize.x)), std::max(least.cy, LONG(mmi.ptMaxTrackSize.y))}};
}

// Client is relative to the window's own top-left corner, hence the addition.
POINT ClientOrigin(const TWnd* w) {
  if (w == State().Desktop) return POINT{0, 0};
  POINT p = WindowOrigin(w);
  return POINT{p.x + w->Client.left, p.y + w->Client.top};
}

RECT ScreenWindowRect(const TWnd* w) {
  POINT p = WindowOrigin(w);
  return RECT{p.x, p.y, p.x + (w->Window.right - w->Window.left), p.y + (w->Window.bottom - w->Window.top)};
}

RECT ScreenClientRect(const TWnd* w) {
  POINT p = ClientOrigin(w);
  return RECT{p.x, p.y, p.x + (w->Client.right - w->Client.left), p.y + (w->Client.bottom - w->Client.top)};
}

// Callers further up the stack may still hold TWnd pointers while a send is running, so a nested
// DestroyWindow leaves its records in the Graveyard for a later call.
void CollectGarbage() {
  auto& st = State();
  if (st.SendDepth == 0) st.Graveyard.clear();
}

}  // namespace ui_detail

using namespace ui_detail;

namespace {

// The right and bottom edges lie outside, so windows that touch do not both claim a point.
bool InsideRect(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// Puts w in the parent's z-order; setting w->Parent is left to the caller.
void InsertChild(TWnd* parent, TWnd* w, bool atBottom) {
  auto& c = parent->Children;
  auto it = c.end();
  if (!atBottom) {
    // Topmost windows stay above the others.
    it = c.begin();
    // With children T1, T2 (topmost) and A, an ordinary window goes in at index 2, above A but
    // below T2; a topmost one goes in at index 0.
    if (!(w->ExStyle & WS_EX_TOPMOST))
      while (it != c.end() && ((*it)->ExStyle & WS_EX_TOPMOST)) ++it;
  }
  c.insert(it, w);
  LayoutChanged();
}

// Tells the ancestors one after another. The first that is not a child, or that has
// WS_EX_NOPARENTNOTIFY, still gets the message but ends the climb.
void SendParentNotify(TWnd* w, UINT event) {
  if (w->ExStyle & WS_EX_NOPARENTNOTIFY || !(w->Style & WS_CHILD)) return;
  for (TWnd* p = w->Parent; p && p != State().Desktop; p = p->Parent) {
    CallProc(p, WM_PARENTNOTIFY, MAKEWPARAM(event, static_cast<int>(reinterpret_cast<std::intptr_t>(w->Id))),
             reinterpret_cast<LPARAM>(w->Handle));
    if (p->ExStyle & WS_EX_NOPARENTNOTIFY || !(p->Style & WS_CHILD)) break;
  }
}

// Sends WM_DESTROY from the parent down to its children. Destroying is set before any message, so
// a DestroyWindow call from a handler on the same window returns FALSE instead of starting over.
void SendDestroy(TWnd* w) {
  w->Destroying = true;
  WindowGoingAway(w);
  WindowMenuGoingAway(w);
  CallProc(w, WM_DESTROY, 0, 0);
  // A copy, because handlers may change the list; a child already taken down by one has Destroying
  // set and is skipped.
  std::vector<TWnd*> children = w->Children;
  for (TWnd* c : children)
    if (!c->Destroying) SendDestroy(c);
}

// A parent going too takes its list of children down once, not a child at a time.
void SendNcDestroy(TWnd* w, bool parentGoing = false) {
  auto& st = State();
  std::vector<TWnd*> children = w->Children;
  // Children finish first, so a window gets WM_NCDESTROY after its descendants.
  for (TWnd* c : children)
    if (!c->Dead) SendNcDestroy(c, true);
  // Children called with parentGoing did not remove themselves from this list, so the dead ones
  // are dropped here in one pass.
  std::erase_if(w->Children, [](const TWnd* c) { return c->Dead; });
  LayoutChanged();
  CallProc(w, WM_NCDESTROY, 0, 0);
  // From here FromHandle answers null for this window, although its record stays in the map a
  // little longer.
  w->Dead = true;
  if (IsTopLevel(w)) SurfaceDestroyed(w);
  if (w->UpdateRgn) DeleteObject(w->UpdateRgn), w->UpdateRgn = nullptr;
  if (w->WindowRgn) DeleteObject(w->WindowRgn), w->WindowRgn = nullptr;
  if (w->Parent && !parentGoing) std::erase(w->Parent->Children, w), LayoutChanged();
  // Owns is set when a window gains an owned window and spares the scan of all windows for the
  // rest. Clearing Owner keeps survivors from pointing at a dead record.
  if (w->Owns)
    for (auto& [h, other] : st.Windows)
      if (other->Owner == w) other->Owner = nullptr;
  auto it = st.Windows.find(w->Handle);
  if (it != st.Windows.end()) {
    // The record is moved out before its map entry is erased, so pointers to it held up the stack
    // stay valid until CollectGarbage clears the Graveyard.
    st.Graveyard.push_back(std::move(it->second));
    st.Windows.erase(it);
  }
}

// The map owns the record through a unique_ptr, so the returned pointer stays good when the map
// grows. The handle number moves on by 4 each time rather than being taken from destroyed windows,
// which keeps a stale handle from naming a newer window.
TWnd* NewWindowRecord() {
  auto& st = State();
  auto rec = std::make_unique<TWnd>();
  rec->Handle = reinterpret_cast<HWND>(st.NextHandle);
  st.NextHandle += 4;
  TWnd* w = rec.get();
  st.Windows.emplace(w->Handle, std::move(rec));
  return w;
}

}  // namespace

namespace ui_detail {
// The desktop window: the root of every top-level window, as large as the screen.
void CreateDesktop() {
  auto& st = State();
  // A second call changes nothing.
  if (st.Desktop) return;
  WNDCLASSEX wc;
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = "#32769";
  RegisterClassEx(&wc);
  TWnd* d = NewWindowRecord();
  d->Class = FindWindowClass("#32769");
  d->Proc = DefWindowProc;
  d->Style = WS_VISIBLE | WS_CLIPCHILDREN | WS_POPUP;
  SIZE s = st.Host ? st.Host->ScreenSize() : SIZE{1280, 1024};
  d->Window = RECT{0, 0, s.cx, s.cy};
  d->Client = d->Window;
  LayoutChanged();
  d->Created = true;
  st.Desktop = d;
  RegisterStandardControls();
}
}  // namespace ui_detail

// CreateDesktop must have run, as Desktop is dereferenced directly.
HWND GetDesktopWindow() { return State().Desktop->Handle; }

// Links the record into the tree, then sends WM_NCCREATE, WM_CREATE, WM_SIZE and WM_MOVE, notifies
// the parents and shows the window last. Null means an unknown class, a bad parent or owner, a
// refusal by the window procedure, or a window destroyed by a handler on the way.
HWND CreateWindowEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y,
                    int width, int height, HWND parentWnd, HMENU menu, HINSTANCE instance, void* param) {
  auto& st = State();
  auto cls = FindWindowClass(className);
  if (!cls) return nullptr;
  TWnd* parent = st.Desktop;
  TWnd* owner = nullptr;
  // With WS_CHILD parentWnd is the tree parent and must exist. Without it parentWnd names an
  // owner, replaced by its top-level window, and the new window hangs from the desktop.
  if (style & WS_CHILD) {
    parent = FromHandle(parentWnd);
    if (!parent) return nullptr;
  } else if (parentWnd && parentWnd != st.Desktop->Handle) {
    owner = FromHandle(parentWnd);
    if (!owner) return nullptr;
    owner = TopLevelOf(owner);
  }
  bool topLevel = parent == st.Desktop;
  if (topLevel && !(style & WS_POPUP)) style |= WS_CAPTION | WS_CLIPSIBLINGS;  // overlapped windows
  // A default x also overrides y, and a default width below also overrides height, whatever the
  // caller passed for them.
  if (x == CW_USEDEFAULT) x = y = topLevel ? 26 : 0;
  if (width == CW_USEDEFAULT) width = height = 0, width = topLevel ? 640 : 0, height = topLevel ? 480 : 0;

  TWnd* w = NewWindowRecord();
  w->Class = cls;
  w->Proc = cls->Proc;
  // The window starts hidden and ShowWindow sets it visible at the end; the local style keeps the
  // bit for the CREATESTRUCT and for that last step.
  w->Style = style & ~WS_VISIBLE;
  w->ExStyle = exStyle;
  w->Text = windowName ? windowName : "";
  w->Parent = parent;
  w->Owner = owner;
  if (owner) owner->Owns = true;
  w->Id = menu;
  w->Instance = instance;
  w->Extra.assign(cls->WndExtraBytes, 0);
  // Done before the first message, so handlers already find the window in the tree. A new child
  // goes below its siblings, a new top-level window above those of its kind.
  InsertChild(parent, w, !topLevel);

  // A captioned window without WS_THICKFRAME is asked too, but its size is not clamped. With
  // limits 100 to 800, a width of 50 becomes 100 for a thick frame and stays 50 otherwise.
  if (topLevel && (style & (WS_THICKFRAME | WS_CAPTION))) {
    const TTrackLimits limits = AskTrackLimits(w);
    if (style & WS_THICKFRAME) {
      width = std::clamp<int>(width, limits.Min.cx, limits.Max.cx);
      height = std::clamp<int>(height, limits.Min.cy, limits.Max.cy);
    }
  }
  if (topLevel) width = std::min(width, kLargestTopLevel), height = std::min(height, kLargestTopLevel);
  // A negative size becomes empty: x = 10 with width = -5 gives left = right = 10.
  w->Window = RECT{x, y, x + std::max(0, width), y + std::max(0, height)};
  // Provisional: the client covers the whole window until NcCalcSize runs after WM_NCCREATE.
  w->Client = RECT{0, 0, w->Window.right - w->Window.left, w->Window.bottom - w->Window.top};
  LayoutChanged();
  if (topLevel) SurfaceResized(w);

  CREATESTRUCT cs;
  cs.lpCreateParams = param;
  cs.hInstance = instance;
  cs.hMenu = menu;
  cs.hwndParent = parentWnd;
  cs.x = x;
  cs.y = y;
  cs.cx = width;
  cs.cy = height;
  cs.style = static_cast<LONG>(style);
  cs.lpszName = windowName;
  cs.lpszClass = className;
  cs.dwExStyle = exStyle;
  // Kept apart from w, because the checks below must work even when a handler has destroyed the
  // window.
  HWND handle = w->Handle;
  // A zero answer refuses the window. It goes without WM_DESTROY, straight to WM_NCDESTROY, unless
  // the handler has already destroyed it.
  if (!CallProc(w, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    if (FromHandle(handle)) {
      w->Destroying = true;
      SendNcDestroy(w);
    }
    CollectGarbage();
    return nullptr;
  }
  w->Created = true;
  NcCalcSize(w, true);
  // Unlike a refused WM_NCCREATE, -1 here takes the full DestroyWindow path, WM_DESTROY included.
  if (CallProc(w, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(handle);
    return nullptr;
  }
  if (!FromHandle(handle)) return nullptr;
  CallProc(w, WM_SIZE, SIZE_RESTORED, MAKELPARAM(w->Client.right - w->Client.left, w->Client.bottom - w->Client.top));
  // WM_MOVE carries the client area's corner in the parent's coordinates: a window at (10, 20)
  // with its client at (4, 23) reports (14, 43).
  POINT co{w->Window.left + w->Client.left, w->Window.top + w->Client.top};
  CallProc(w, WM_MOVE, 0, MAKELPARAM(co.x, co.y));
  if (!FromHandle(handle)) return nullptr;
  SendParentNotify(w, WM_CREATE);
  if (!FromHandle(handle)) return nullptr;
  if (style & WS_VISIBLE) {
    if (style & WS_MAXIMIZE) ShowWindow(handle, SW_SHOWMAXIMIZED);
    else ShowWindow(handle, (exStyle & WS_EX_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
  }
  return FromHandle(handle) ? handle : nullptr;
}

// Works in a fixed order: owned windows, hiding, parent notification, WM_DESTROY downwards,
// WM_NCDESTROY upwards, then garbage collection. FALSE means an unknown handle, the desktop, or a
// window already being destroyed.
BOOL DestroyWindow(HWND wnd) {
  TWnd* w = FromHandle(wnd);
  auto& st = State();
  if (!w || w == st.Desktop || w->Destroying) return FALSE;
  // Owned windows go first.
  std::vector<HWND> owned;
  // Handles are gathered first because each DestroyWindow erases entries from the map being
  // walked.
  if (w->Owns)
    for (auto& [h, other] : st.Windows)
      if (other->Owner == w && !other->Dead) owned.push_back(h);
  for (HWND h : owned) DestroyWindow(h);
  // Destroying the owned windows may have taken this one along; that counts as success.
  if (!FromHandle(wnd)) return TRUE;
  if (w->Style & WS_VISIBLE) {
    // Hidden while the record is still whole. A child is hidden with SWP_NOACTIVATE, a top-level
    // window without it.
    SetWindowPos(wnd, nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | (IsTopLevel(w) ? 0 : SWP_NOACTIVATE));
    if (!FromHandle(wnd)) return TRUE;
  }
  SendParentNotify(w, WM_DESTROY);
  // A parent's handler may have destroyed the window, or begun to; sending the messages again
  // would repeat them.
  if (!FromHandle(wnd) || w->Destroying) return TRUE;
  SendDestroy(w);
  if (FromHandle(wnd)) SendNcDestroy(w);
  CollectGarbage();
  return TRUE;
}

BOOL IsWindow(HWND wnd) { return FromHandle(wnd) ? TRUE : FALSE; }

BOOL IsWindowVisible(HWND wnd) {
  TWnd* w = FromHandle(wnd);
  return w && IsVisibleChain(w) ? TRUE : FALSE;
}

// Looks at the window's own style; a disabled parent makes no difference.
BOOL IsWindowEnabled(HWND wnd) {
  TWnd* w = FromHandle(wnd);
  return w && !(w->Style & WS_DISABLED) ? TRUE : FALSE;
}

BOOL EnableWindow(HWND wnd, BOOL enable) {
  TWnd* w = FromHandle(wnd);
  if (!w) return FALSE;
  bool wasDisabled = (w->Style & WS_DISABLED) != 0;
  if (enable && wasDisabled) {
    w->Style &= ~WS_DISABLED;
    CallProc(w, WM_ENABLE, TRUE, 0);
  } else if (!enable && !wasDisabled) {
    auto& st = State();
    // A window that stops taking input gives up capture and focus.
    TWnd* cap = FromHandle(st.Capture);
    // Climbs from the capturing window, so capture held by a descendant of w is given up as well.
    for (TWnd* c = cap; c; c = c->Parent)
      if (c == w) {
        CallProc(cap, WM_CANCELMODE, 0, 0);
        // The WM_CANCELMODE handler may already have released the capture or handed it to another
        // window, which must keep it.
        if (st.Capture == cap->Handle) ReleaseCapture();
        break;
      }
    w->Style |= WS_DISABLED;
    // Runs after WS_DISABLED is set, so handlers called by the focus change already see the window
    // as disabled.
    for (TWnd* f = FromHandle(st.Focus); f; f = f->Parent)
      if (f == w) {
        SetFocus(nullptr);
        break;
      }
    // Those handlers may have destroyed the window.
    if (FromHandle(wnd)) CallProc(w, WM_ENABLE, FALSE, 0);
  }
  return wasDisabled ? TRUE : FALSE;
}

// Climbs only through WS_CHILD windows, so an owned popup is no child of its owner, and a window
// is not its own child.
BOOL IsChild(HWND parentWnd, HWND wnd) {
  TWnd* p = FromHandle(parentWnd);
  TWnd* w = FromHandle(wnd);
  if (!p || !w) return FALSE;
  for (; w && (w->Style & WS_CHILD); w = w->Parent)
    if (w->Parent == p) return TRUE;
  return FALSE;
}

BOOL IsIconic(HWND wnd) {
  TWnd* w = FromHandle(wnd);
  return w && w->Iconic ? TRUE : FALSE;
}

BOOL IsZoomed(HWND wnd) {
  TWnd* w = FromHandle(wnd);
  return w && w->Zoomed ? TRUE : FALSE;
}

HWND GetParent(HWND wnd) {
  TWnd* w = FromHandle(wnd);
  if (!w) return nullptr;
  // A child placed on the desktop answers null, not the desktop's handle.
  if (w->Style & WS_CHILD) return w->Parent == State().Desktop ? nullptr : w->Parent->Handle;
  return w->Owner ? w->Owner->Handle : nullptr;
}

// Moves a window in the tree while keeping its screen position, and returns the old parent's
// handle, which is the desktop's for a top-level window. WS_CHILD is left as it was, so a caller
// that wants it changed must do so itself.
HWND SetParent(HWND wnd, HWND newParent) {
  TWnd* w = FromHandle(wnd);
  auto& st = State();
  if (!w || w == st.Desktop) return nullptr;
  TWnd* p = newParent ? FromHandle(newParent) : st.Desktop;
  if (!p) return nullptr;
  // Starts at the new parent itself, so making a window its own parent is refused too.
  for (TWnd* a = p; a; a = a->Parent)
    if (a == w) return nullptr;  // would make a cycle
  TWnd* old = w->Parent;
  HWND oldHandle = old ? old->Handle : nullptr;
  if (old == p) return oldHandle;
  bool visible = (w->Style & WS_VISIBLE) != 0;
  // Hidden during the move and shown again at the end without activation; the hiding may run
  // handlers, hence the check after it.
  if (visible) ShowWindow(wnd, SW_HIDE);
  if (!FromHandle(wnd)) return nullptr;
  // Keep the window's place relative to the new parent's client area.
  POINT o = WindowOrigin(w);
  // Must be read before Parent changes, since it decides below whether the old top-level surface
  // goes.
  bool wasTop = IsTopLevel(w);
  std::erase(old->Children, w);
  w->Parent = p;
  InsertChild(p, w, false);
  // Converts the saved screen origin: (300, 200) under a parent whose client starts at (250, 150)
  // becomes (50, 50).
  POINT po = p == st.Desktop ? POINT{0, 0} : ClientOrigin(p);
  int cx = w->Window.right - w->Window.left, cy = w->Window.bottom - w->Window.top;
  if (IsTopLevel(w)) cx = std::min(cx, kLargestTopLevel), cy = std::min(cy, kLargestTopLevel);
  w->Window = RECT{o.x - po.x, o.y - po.y, o.x - po.x + cx, o.y - po.y + cy};
  LayoutChanged();
  if (w->PaintBelow) MarkToPaint(w);
  if (wasTop && !IsTopLevel(w)) SurfaceDestroyed(w);
  if (IsTopLevel(w)) SurfaceResized(w);
  if (visible) ShowWindow(wnd, SW_SHOWNA);
  return oldHandle;
}

// GA_PARENT gives the desktop for a top-level window, where GetParent gives the owner or null.
// GA_ROOTOWNER goes on from the top-level window through the chain of owners.
HWND GetAncestor(HWND wnd, UINT flags) {
  TWnd* w = FromHandle(wnd);
  auto& st = State();
  if (!w || w == st.Desktop) return nullptr;
  switch (flags) {
    case GA_PARENT: return w->Parent ? w->Parent->Handle : nullptr;
    case GA_ROOT: return TopLevelOf(w)->Handle;
    case GA_ROOTOWNER: {
      TWnd* t = TopLevelOf(w);
      while (t->Owner) t = t->Owner;
      return t->Handle;
    }
  }
  return nullptr;
}

HWND GetWindow(HWND wnd, UINT cmd) {
  TWnd* w = FromHandle(wnd);
  if (!w) return nullptr;
  if (cmd == GW_CHILD) return w->Children.empty() ? nullptr : w->Children.front()->Handle;
  if (cmd == GW_OWNER) return w->Owner ? w->Owner->Handle : nullptr;
  if (!w->Parent) return nullptr;
  auto& sib = w->Parent->Children;
  // Relies on a window being listed in its parent's Children for as long as its handle resolves.
  // Next means one step down in z-order, previous one step up.
  auto it = std::find(sib.begin(), sib.end(), w);
  switch (cmd) {
    case GW_HWNDFIRST: return sib.front()->Handle;
    case GW_HWNDLAST: return sib.back()->Handle;
    case GW_HWNDNEXT: return it + 1 != sib.end() ? (*(it + 1))->Handle : nullptr;
    case GW_HWNDPREV: return it != sib.begin() ? (*(it - 1))->Handle : nullptr;
  }
  return nullptr;
}

// Null asks for the highest top-level window.
HWND GetTopWindow(HWND wnd) {
  TWnd* w = wnd ? FromHandle(wnd) : State().Desktop;
  return w && !w->Children.empty() ? w->Children.front()->Handle : nullptr;
}

BOOL GetWindowRect(HWND wnd, RECT* rect) {
  TWnd* w = FromHandle(wnd);
  if (!w || !rect) return FALSE;
  *rect = ScreenWindowRect(w);
  return TRUE;
}

BOOL GetClientRect(HWND wnd, RECT* rect) {
  TWnd* w = FromHandle(wnd);
  if (!w || !rect) return FALSE;
  *rect = RECT{0, 0, w->Client.right - w->Client.left, w->Client.bottom - w->Client.top};
  return TRUE;
}

BOOL ClientToScreen(HWND wnd, POINT* pt) {
  TWnd* w = FromHandle(wnd);
  if (!w || !pt) return FALSE;
  POINT o = ClientOrigin(w);
  pt->x += o.x;
  pt->y += o.y;
  return TRUE;
}

BOOL ScreenToClient(HWND wnd, POINT* pt) {
  TWnd* w = FromHandle(wnd);
  if (!w || !pt) return FALSE;
  POINT o = ClientOrigin(w);
  pt->x -= o.x;
  pt->y -= o.y;
  return TRUE;
}

// A null window stands for the screen. With client origins (100, 80) and (30, 20) the shift is
// (70, 60), so (5, 5) becomes (75, 65). The shift is returned packed, so 0 can mean either failure
// or no shift.
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
  auto& st = State();
  TWnd* a = from ? FromHandle(from) : st.Desktop;
  TWnd* b = to ? FromHandle(to) : st.Desktop;
  if (!a || !b) return 0;
  POINT oa = ClientOrigin(a), ob = ClientOrigin(b);
  int dx = oa.x - ob.x, dy = oa.y - ob.y;
  for (UINT i = 0; i < count; ++i) points[i].x += dx, points[i].y += dy;
  return MAKELPARAM(dx, dy);
}

namespace ui_detail {

// The deepest window under a screen point, searching `w`'s children in z-order.
static TWnd* ChildAt(TWnd* w, POINT screen, int& hit, std::vector<TWnd*>& skip) {
  for (TWnd* c : w->Children) {
    if (!(c->Style & WS_VISIBLE)) continue;
    // skip holds the windows that have answered HTTRANSPARENT during this search.
    if (std::find(skip.begin(), skip.end(), c) != skip.end()) continue;
    RECT r = ScreenWindowRect(c);
    if (!InsideRect(r, screen)) continue;
    // A window region is measured from the window's corner, so at left = 100 the screen x of 130
    // is tested as 30.
    if (c->WindowRgn && !PtInRegion(c->WindowRgn, screen.x - r.left, screen.y - r.top)) continue;
    // Ends the search of this level, so siblings lying below the disabled child do not get the
    // point either.
    if ((c->Style & WS_CHILD) && (c->Style & WS_DISABLED)) {
      hit = HTCLIENT;
      return nullptr;  // the parent takes input meant for a disabled child
    }
    // A point on the window's own frame cannot belong to a child, so the descent needs the client
    // area.
    if (InsideRect(ScreenClientRect(c), screen)) {
      TWnd* deeper = ChildAt(c, screen, hit, skip);
      if (deeper) return deeper;
    }
    HWND h = c->Handle;
    hit = static_cast<int>(CallProc(c, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)));
    // The handler may have destroyed c, and the list being walked may have changed with it.
    if (!FromHandle(h)) return nullptr;
    if (hit == HTTRANSPARENT) {
      skip.push_back(c);
      // Starts over instead of going on with the loop, because the handler may have altered
      // Children. Each restart adds one window to skip, so the search comes to an end.
      return ChildAt(w, screen, hit, skip);
    }
    return c;
  }
  return nullptr;
}

// Returns the window that takes the mouse at a screen point, with its WM_NCHITTEST answer in hit.
// A top-level window is asked itself when none of its children takes the point.
TWnd* HitTestWindow(POINT screen, int& hit) {
  std::vector<TWnd*> skip;
  hit = HTNOWHERE;
  // Top-level windows, then down their children; a disabled child hands the point to its parent.
  auto& st = State();
  for (TWnd* top : st.Desktop->Children) {
    if (!(top->Style & WS_VISIBLE)) continue;
    RECT r = ScreenWindowRect(top);
    if (!InsideRect(r, screen)) continue;
    if (top->WindowRgn && !PtInRegion(top->WindowRgn, screen.x - r.left, screen.y - r.top)) continue;
    // Both styles are needed for the mouse to pass through; one alone still takes the point.
    if ((top->ExStyle & (WS_EX_LAYERED | WS_EX_TRANSPARENT)) == (WS_EX_LAYERED | WS_EX_TRANSPARENT)) continue;
    TWnd* w = top;
    if (InsideRect(ScreenClientRect(w), screen)) {
      // Kept separate so that a failed search among the children leaves hit alone.
      int childHit = HTNOWHERE;
      if (TWnd* c = ChildAt(w, screen, childHit, skip)) {
        hit = childHit;
        return c;
      }
    }
    HWND h = w->Handle;
    hit = static_cast<int>(CallProc(w, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)));
    if (!FromHandle(h)) return nullptr;
    // A transparent top-level window lets the point fall to the next one below it.
    if (hit == HTTRANSPARENT) continue;
    return w;
  }
  return nullptr;
}

}  // namespace ui_detail

HWND WindowFromPoint(POINT pt) {
  int hit;
  TWnd* w = HitTestWindow(pt, hit);
  return w ? w->Handle : nullptr;
}

// Tests direct children by rectangle alone, with no messages and no regions. Their Window
// rectangles are already in the parent's client coordinates. A point in the client area that no
// child takes gives the parent, one outside it gives null.
HWND ChildWindowFromPointEx(HWND parentWnd, POINT pt, UINT flags) {
  TWnd* p = FromHandle(parentWnd);
  if (!p) return nullptr;
  RECT cr{0, 0, p->Client.right - p->Client.left, p->Client.bottom - p->Client.top};
  if (!InsideRect(cr, pt)) return nullptr;
  for (TWnd* c : p->Children) {
    if ((flags & CWP_SKIPINVISIBLE) && !(c->Style & WS_VISIBLE)) continue;
    if ((flags & CWP_SKIPDISABLED) && (c->Style & WS_DISABLED)) continue;
    if ((flags & CWP_SKIPTRANSPARENT) && (c->ExStyle & WS_EX_TRANSPARENT)) continue;
    if (InsideRect(c->Window, pt)) return c->Handle;
  }
  return parentWnd;
}

HWND ChildWindowFromPoint(HWND parent, POINT pt) { return ChildWindowFromPointEx(parent, pt, CWP_ALL); }

LONG_PTR GetWindowLongPtr(HWND wnd, int index) {
  TWnd* w = FromHandle(wnd);
  if (!w) return 0;
  switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->Proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->Instance);
    case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>(GetParent(wnd));
    case GWL_STYLE: return static_cast<LONG_PTR>(w->Style);
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(w->ExStyle);
    case GWLP_USERDATA: return w->UserData;
    case GWLP_ID: return reinterpret_cast<LONG_PTR>(w->Id);
  }
  // Other indexes are byte offsets into the extra bytes, and the whole value must fit. With 16
  // extra bytes and an 8-byte LONG_PTR, 8 is the last good offset; 9 would end at 17 and gives 0.
  // Negative indexes are tested first, as the cast would turn them into huge offsets.
  if (index < 0 || static_cast<std::size_t>(index) + sizeof(LONG_PTR) > w->Extra.size()) return 0;
  LONG_PTR v;
  // Copied bytewise, since the offset need not be aligned.
  std::memcpy(&v, w->Extra.data() + index, sizeof v);
  return v;
}

LONG_PTR SetWindowLongPtr(HWND wnd, int index, LONG_PTR value) {
  TWnd* w = FromHandle(wnd);
  if (!w) return 0;
  LONG_PTR old = GetWindowLongPtr(wnd, index);
  switch (index) {
    case GWLP_WNDPROC: w->Proc = reinterpret_cast<WNDPROC>(value); return old;
    case GWLP_HINSTANCE: w->Instance = reinterpret_cast<HINSTANCE>(value); return old;
    case GWLP_HWNDPARENT: {
      TWnd* o = FromHandle(reinterpret_cast<HWND>(value));
      // Changes the owner and not the tree; for a child the value is ignored, and SetParent is the
      // way to move it.
      if (!(w->Style & WS_CHILD)) w->Owner = o ? TopLevelOf(o) : nullptr;
      if (w->Owner) w->Owner->Owns = true;
      return old;
    }
    case GWLP_USERDATA: w->UserData = value; return old;
    case GWLP_ID: w->Id = reinterpret_cast<HMENU>(value); return old;
    case GWL_STYLE:
    case GWL_EXSTYLE: {
      STYLESTRUCT ss{static_cast<DWORD>(old), static_cast<DWORD>(value)};
      WPARAM which = static_cast<WPARAM>(index);
      // The handler gets a pointer to ss and may change styleNew; the changed value is what gets
      // stored.
      CallProc(w, WM_STYLECHANGING, which, reinterpret_cast<LPARAM>(&ss));
      if (!FromHandle(wnd)) return old;
      if (index == GWL_STYLE) {
        // Visibility changes only through ShowWindow.
        w->Style = (ss.styleNew & ~WS_VISIBLE) | (w->Style & WS_VISIBLE);
      } else {
        w->ExStyle = ss.styleNew;
      }
      LayoutChanged();
      CallProc(w, WM_STYLECHANGED, which, reinterpret_cast<LPARAM>(&ss));
      return old;
    }
  }
  // Out of range returns 0 and writes nothing.
  if (index < 0 || static_cast<std::size_t>(index) + sizeof(LONG_PTR) > w->Extra.size()) return 0;
  std::memcpy(w->Extra.data() + index, &value, sizeof value);
  return old;
}

BOOL SetWindowText(HWND wnd, const char* text) {
  TWnd* w = FromHandle(wnd);
  if (!w) return FALSE;
  // Goes through the window procedure, so a class can keep its text its own way; null text is sent
  // as an empty string.
  return static_cast<BOOL>(SendMessage(wnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")));
}

int GetWindowText(HWND wnd, char* buffer, int size) {
  if (!FromHandle(wnd) || !buffer || size <= 0) return 0;
  return static_cast<int>(SendMessage(wnd, WM_GETTEXT, size, reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND wnd) {
  if (!FromHandle(wnd)) return 0;
  return static_cast<int>(SendMessage(wnd, WM_GETTEXTLENGTH, 0, 0));
}

// For windows without WS_CHILD, Id holds the menu passed at creation, so they answer 0.
int GetDlgCtrlID(HWND wnd) {
  TWnd* w = FromHandle(wnd);
  return w && (w->Style & WS_CHILD) ? static_cast<int>(reinterpret_cast<std::intptr_t>(w->Id)) : 0;
}

// Searches direct children only; among equal ids the one highest in z-order wins.
HWND GetDlgItem(HWND parentWnd, int id) {
  TWnd* p = FromHandle(parentWnd);
  if (!p) return nullptr;
  for (TWnd* c : p->Children)
    if (reinterpret_cast<std::intptr_t>(c->Id) == id) return c->Handle;
  return nullptr;
}

namespace {
// Visits each child before its own children. Handles are copied first and looked up again around
// the callback, which may destroy windows; false from the callback stops the whole walk.
bool EnumDescendants(TWnd* w, WNDENUMPROC proc, LPARAM param) {
  std::vector<HWND> children;
  for (TWnd* c : w->Children) children.push_back(c->Handle);
  for (HWND h : children) {
    TWnd* c = FromHandle(h);
    if (!c) continue;
    if (!proc(h, param)) return false;
    if ((c = FromHandle(h)) && !EnumDescendants(c, proc, param)) return false;
  }
  return true;
}
}  // namespace

BOOL EnumChildWindows(HWND parentWnd, WNDENUMPROC proc, LPARAM param) {
  TWnd* p = parentWnd ? FromHandle(parentWnd) : State().Desktop;
  if (!p || !proc) return FALSE;
  // The result is dropped, so a walk stopped by the callback still returns TRUE.
  EnumDescendants(p, proc, param);
  return TRUE;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM param) {
  std::vector<HWND> tops;
  // A copy of the handles, so the callback may create or destroy windows during the walk.
  for (TWnd* c : State().Desktop->Children) tops.push_back(c->Handle);
  for (HWND h : tops)
    if (FromHandle(h) && !proc(h, param)) break;
  return TRUE;
}

BOOL EnumThreadWindows(DWORD threadId, WNDENUMPROC proc, LPARAM param) {
  // The windows belong to the main thread, so another thread's id has none to list.
  if (threadId != MainThreadId()) return FALSE;
  return EnumWindows(proc, param);
}

// Needs WS_EX_LAYERED to be set already. If the host answers false for a visible top-level window,
// the window is hidden, yet the call still returns TRUE.
BOOL SetLayeredWindowAttributes(HWND wnd, COLORREF key, Byte alpha, DWORD flags) {
  TWnd* w = FromHandle(wnd);
  if (!w || !(w->ExStyle & WS_EX_LAYERED)) return FALSE;
  w->ColorKey = key;
  w->Alpha = alpha;
  w->LayeredFlags = flags;
  // The host applies the constant alpha to the whole window.
  if (IsTopLevel(w) && IsVisibleChain(w) && State().Host && !State().Host->TopLevelShown(wnd, ScreenWindowRect(w)))
    ShowWindow(wnd, SW_HIDE);
  return TRUE;
}

BOOL GetLayeredWindowAttributes(HWND wnd, COLORREF* key, Byte* alpha, DWORD* flags) {
  TWnd* w = FromHandle(wnd);
  if (!w || !(w->ExStyle & WS_EX_LAYERED)) return FALSE;
  // Any of the three outputs may be null when the caller does not want it.
  if (key) *key = w->ColorKey;
  if (alpha) *alpha = w->Alpha;
  if (flags) *flags = w->LayeredFlags;
  return TRUE;
}
