// TrackPopupMenu: a menu of the window layer shown as a popup list at a screen point, run by a
// loop of its own until an item is chosen or the menu is dismissed. The list takes the mouse
// (capture) and every key while it runs; the owner hears WM_ENTERIDLE whenever the queue is empty.
#include <algorithm>
#include <optional>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiOwner.h"
#include "platform/ui/MenuItemPaint.h"
#include "platform/ui/MenuRows.h"
#include "platform/ui/SystemMetrics.h"
#include "platform/ui/UiState.h"

using namespace ui_detail;

namespace {

constexpr const char* kMenuClass = "#32768";

constexpr UINT_PTR kScrollTimer = 1;

struct TTrack {
  HMENU Menu = nullptr;
  std::vector<TMenuItemRec> Items;
  std::optional<TMenuRows> Rows;
  int Hot = -1;
  int Arrow = 0;  // the scroll arrow the pointer rests on
  bool Done = false;
  UINT_PTR Chosen = 0;
};

TTrack* Running = nullptr;  // one tracked menu at a time

bool IsLine(const TMenuItemRec& Item) { return (Item.Flags & MF_SEPARATOR) != 0; }
bool IsEnabled(const TMenuItemRec& Item) { return !(Item.Flags & (MF_GRAYED | MF_DISABLED)); }
int RowHeight(const TMenuItemRec& Item) { return IsLine(Item) ? kMenuSeparatorHeight : kMenuItemHeight; }
// The caption and the shortcut text, which follows a tab.
AnsiString CaptionOf(const TMenuItemRec& Item) { return Item.Text.substr(0, Item.Text.find('\t')); }
AnsiString ShortCutOf(const TMenuItemRec& Item) {
  const auto tab = Item.Text.find('\t');
  return tab == AnsiString::npos ? AnsiString() : Item.Text.substr(tab + 1);
}

HFONT MenuFont() {
  NONCLIENTMETRICS ncm;
  SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0);
  return CreateFontIndirect(&ncm.lfMenuFont);
}

int ItemAt(const TTrack& T, int Y) {
  const int row = T.Rows->RowAt(Y);
  return row >= 0 && !IsLine(T.Items[static_cast<std::size_t>(row)]) ? row : -1;
}

// The hot item, scrolled into view.
void SetHot(HWND Wnd, TTrack& T, int Index) {
  const bool scrolled = T.Rows->ShowRow(Index);
  if (Index == T.Hot && !scrolled) return;
  T.Hot = Index;
  InvalidateRect(Wnd, nullptr, FALSE);
}

void Scroll(HWND Wnd, TTrack& T, int Rows) {
  if (T.Rows->ScrollBy(Rows)) InvalidateRect(Wnd, nullptr, FALSE);
}

// The next item that is not a separator, round the list (disabled items are passed over only by
// the mouse, as the keys may land on them).
void Move(HWND Wnd, TTrack& T, int Step) {
  const int n = static_cast<int>(T.Items.size());
  for (int k = 1; k <= n; ++k) {
    const int i = ((T.Hot < 0 ? (Step > 0 ? -1 : 0) : T.Hot) + Step * k + n * k) % n;
    if (!IsLine(T.Items[static_cast<std::size_t>(i)])) return SetHot(Wnd, T, i);
  }
}

void Finish(TTrack& T, int Index) {
  if (Index >= 0) {
    const TMenuItemRec& item = T.Items[static_cast<std::size_t>(Index)];
    if (!IsEnabled(item) || IsLine(item)) return;
    T.Chosen = item.Id;
  }
  T.Done = true;
}

void Paint(HWND Wnd, const TTrack& T) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(Wnd, &ps);
  RECT c;
  GetClientRect(Wnd, &c);
  const TGdiObject<HFONT> font(MenuFont());
  const TSelectObject hold(dc, font.get());
  PaintMenuFrame(dc, c);
  const TMenuRows& rows = *T.Rows;
  for (int d : {-1, 1})
    if (rows.Scrolls()) PaintMenuScrollArrow(dc, rows.ArrowRect(d, c.right), d, rows.CanScroll(d));
  for (int i = rows.Top(); i < rows.Top() + rows.Shown(); ++i) {
    const TMenuItemRec& item = T.Items[static_cast<std::size_t>(i)];
    const RECT row = rows.RowRect(i, c.right);
    if (IsLine(item)) {
      PaintMenuSeparator(dc, row);
      continue;
    }
    TMenuItemLook look;
    look.Hot = i == T.Hot;
    look.Enabled = IsEnabled(item);
    look.Checked = (item.Flags & MF_CHECKED) != 0;
    PaintMenuItem(dc, row, CaptionOf(item), ShortCutOf(item), look);
  }
  EndPaint(Wnd, &ps);
}

LRESULT MenuProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  switch (Msg) {
    case WM_PAINT:
      if (Running) {
        Paint(Wnd, *Running);
        return 0;
      }
      break;
    case WM_ERASEBKGND: return 1;
    case WM_TIMER:
      // The pointer resting on a scroll arrow scrolls a row at a time.
      if (Running && WParam == kScrollTimer) {
        if (Running->Arrow != 0 && Running->Rows->CanScroll(Running->Arrow)) Scroll(Wnd, *Running, Running->Arrow);
        else KillTimer(Wnd, kScrollTimer);
      }
      return 0;
    case MN_GETHMENU: return Running ? reinterpret_cast<LRESULT>(Running->Menu) : 0;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_CANCELMODE:
    case WM_CAPTURECHANGED:
      if (Running) Running->Done = true;
      return 0;
  }
  return DefWindowProc(Wnd, Msg, WParam, LParam);
}

void RegisterMenuClass() {
  WNDCLASSEX probe;
  if (GetClassInfoEx(nullptr, kMenuClass, &probe)) return;
  WNDCLASSEX wc;
  wc.style = CS_SAVEBITS;
  wc.lpfnWndProc = MenuProc;
  wc.lpszClassName = kMenuClass;
  wc.hCursor = LoadCursor(nullptr, MAKEINTRESOURCE(IDC_ARROW));
  RegisterClassEx(&wc);
}

SIZE MenuSize(const TTrack& T) {
  const TMemoryDC memory(CreateCompatibleDC(nullptr));
  const TGdiObject<HFONT> font(MenuFont());
  const TSelectObject hold(memory.get(), font.get());
  SIZE s{80, 2 * kMenuEdge};
  for (const TMenuItemRec& item : T.Items) {
    s.cy += RowHeight(item);
    if (!IsLine(item)) s.cx = std::max<LONG>(s.cx, MenuItemWidth(memory.get(), CaptionOf(item), ShortCutOf(item)));
  }
  return s;
}

std::vector<int> RowHeights(const TTrack& T) {
  std::vector<int> heights;
  heights.reserve(T.Items.size());
  for (const TMenuItemRec& item : T.Items) heights.push_back(RowHeight(item));
  return heights;
}

// Keys while the menu runs: arrows move, Enter chooses, Escape and Alt dismiss, a letter chooses
// the item it is the accelerator of.
void Key(HWND Wnd, TTrack& T, const MSG& M) {
  if (M.message == WM_KEYDOWN || M.message == WM_SYSKEYDOWN) {
    switch (M.wParam) {
      case VK_UP: Move(Wnd, T, -1); break;
      case VK_DOWN: Move(Wnd, T, 1); break;
      case VK_HOME: T.Hot = -1; Move(Wnd, T, 1); break;
      case VK_END: T.Hot = -1; Move(Wnd, T, -1); break;
      case VK_PRIOR: case VK_NEXT: {
        const int step = M.wParam == VK_NEXT ? 1 : -1;
        if (T.Rows->ScrollPage(step)) InvalidateRect(Wnd, nullptr, FALSE);
        const int row = step > 0 ? T.Rows->Top() + T.Rows->Shown() - 1 : T.Rows->Top();
        if (row >= 0 && row < static_cast<int>(T.Items.size()) && !IsLine(T.Items[static_cast<std::size_t>(row)]))
          SetHot(Wnd, T, row);
        break;
      }
      case VK_RETURN: if (T.Hot >= 0) Finish(T, T.Hot); break;
      case VK_ESCAPE: case VK_MENU: case VK_F10: T.Done = true; break;
    }
    return;
  }
  if (M.message != WM_CHAR && M.message != WM_SYSCHAR) return;
  const char key = MenuKey(static_cast<char>(M.wParam));
  for (std::size_t i = 0; i < T.Items.size(); ++i)
    if (!IsLine(T.Items[i]) && MenuAccelerator(CaptionOf(T.Items[i])) == key) {
      SetHot(Wnd, T, static_cast<int>(i));
      Finish(T, static_cast<int>(i));
      return;
    }
}

void Mouse(HWND Wnd, TTrack& T, const MSG& M, bool RightButton) {
  if (M.message == WM_MOUSEWHEEL) {
    // Three rows a notch, as the wheel scrolls lines.
    Scroll(Wnd, T, -3 * GET_WHEEL_DELTA_WPARAM(M.wParam) / WHEEL_DELTA);
    return;
  }
  POINT p{GET_X_LPARAM(M.lParam), GET_Y_LPARAM(M.lParam)};
  if (M.hwnd != Wnd) MapWindowPoints(M.hwnd, Wnd, &p, 1);
  RECT c;
  GetClientRect(Wnd, &c);
  const bool inside = PtInRect(&c, p);
  const int item = inside ? ItemAt(T, p.y) : -1;
  const int arrow = inside ? T.Rows->ArrowAt(p.y) : 0;
  switch (M.message) {
    case WM_MOUSEMOVE:
      if (arrow != T.Arrow) {
        T.Arrow = arrow;
        if (arrow != 0) SetTimer(Wnd, kScrollTimer, kMenuScrollMs, nullptr);
      }
      if (arrow == 0) SetHot(Wnd, T, item);
      break;
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN:
      if (!inside) T.Done = true;  // the press only dismisses the menu
      else if (arrow != 0 && T.Rows->ScrollPage(arrow)) InvalidateRect(Wnd, nullptr, FALSE);
      break;
    case WM_LBUTTONUP: case WM_RBUTTONUP:
      if (inside && arrow == 0 && (M.message == WM_LBUTTONUP || RightButton)) Finish(T, item);
      break;
  }
}

bool IsKey(UINT Msg) { return Msg >= WM_KEYFIRST && Msg <= WM_KEYLAST; }
bool IsMouse(UINT Msg) { return Msg >= WM_MOUSEFIRST && Msg <= WM_MOUSELAST; }

}  // namespace

HMENU CreatePopupMenu() { return CreateMenu(); }

BOOL TrackPopupMenu(HMENU Menu, UINT Flags, int X, int Y, int, HWND Owner, const RECT*) {
  TMenuRec* m = MenuOf(Menu);
  if (!m || !IsWindow(Owner) || Running) return FALSE;
  const bool notify = !(Flags & TPM_NONOTIFY);
  if (notify) {
    SendMessage(Owner, WM_ENTERMENULOOP, TRUE, 0);
    SendMessage(Owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(Menu), 0);
  }
  m = MenuOf(Menu);  // the owner may have changed or destroyed it
  TTrack track;
  track.Menu = Menu;
  if (m) track.Items = m->Items;
  for (TMenuItemRec& item : track.Items) item.Flags &= ~MF_HILITE;
  if (!m || track.Items.empty()) {
    if (notify) SendMessage(Owner, WM_EXITMENULOOP, TRUE, 0);
    return FALSE;
  }
  RegisterMenuClass();
  const SIZE size = MenuSize(track);
  if (Flags & TPM_RIGHTALIGN) X -= size.cx;
  else if (Flags & TPM_CENTERALIGN) X -= size.cx / 2;
  if (Flags & TPM_BOTTOMALIGN) Y -= size.cy;
  else if (Flags & TPM_VCENTERALIGN) Y -= size.cy / 2;
  // On the monitor of the point: past an edge it opens to the other side, and a menu taller than
  // the monitor scrolls.
  const RECT place = PlaceMenu(size, POINT{X, Y}, Y);
  track.Rows.emplace(RowHeights(track), place.bottom - place.top);

  Running = &track;
  HWND wnd = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, kMenuClass, "", WS_POPUP, place.left,
                            place.top, place.right - place.left, track.Rows->Height(), Owner, nullptr, nullptr, nullptr);
  if (!wnd) {
    Running = nullptr;
    if (notify && IsWindow(Owner)) SendMessage(Owner, WM_EXITMENULOOP, TRUE, 0);
    return FALSE;
  }
  ShowWindow(wnd, SW_SHOWNOACTIVATE);
  if (!IsWindowVisible(wnd)) {
    // Not shown: nothing may be chosen in it.
    Running = nullptr;
    DestroyWindow(wnd);
    if (notify && IsWindow(Owner)) SendMessage(Owner, WM_EXITMENULOOP, TRUE, 0);
    return FALSE;
  }
  UpdateWindow(wnd);
  SetCapture(wnd);
  bool idle = false;
  while (!track.Done && IsWindow(wnd)) {
    MSG msg;
    if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (!idle) {
        idle = true;
        if (IsWindow(Owner)) SendMessage(Owner, WM_ENTERIDLE, MSGF_MENU, reinterpret_cast<LPARAM>(wnd));
        else track.Done = true;
      } else {
        WaitMessage();
        idle = false;
      }
      continue;
    }
    idle = false;
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) TranslateMessage(&msg);  // the letters
    if (IsKey(msg.message)) Key(wnd, track, msg);
    else if (IsMouse(msg.message)) Mouse(wnd, track, msg, (Flags & TPM_RIGHTBUTTON) != 0);
    else DispatchMessage(&msg);
  }
  Running = nullptr;
  if (GetCapture() == wnd) ReleaseCapture();
  if (IsWindow(wnd)) DestroyWindow(wnd);
  if (notify && IsWindow(Owner)) SendMessage(Owner, WM_EXITMENULOOP, TRUE, 0);
  if (Flags & TPM_RETURNCMD) return static_cast<BOOL>(track.Chosen);
  if (track.Chosen != 0 && !(Flags & TPM_NONOTIFY) && IsWindow(Owner))
    PostMessage(Owner, WM_COMMAND, static_cast<WPARAM>(track.Chosen), 0);
  return TRUE;
}
