// Menu handles and the menu bar of a top-level window: its items, its layout in rows under the
// caption, and the item the menu loop marks as open.
#include <algorithm>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiOwner.h"
#include "platform/ui/NonClientMetrics.h"
#include "platform/ui/UiState.h"

using namespace ui_detail;

namespace {
constexpr int kItemPad = 7;  // left and right of an item's text

// Finds an item by position, or by Id with the first match winning. The Id search passes over
// MF_POPUP items, so those can be reached by position alone. -1 means not found.
int ItemIndex(const TMenuRec* m, UINT item, UINT flags) {
  if (flags & MF_BYPOSITION) return item < m->Items.size() ? static_cast<int>(item) : -1;
  for (std::size_t i = 0; i < m->Items.size(); ++i)
    if (m->Items[i].Id == item && !(m->Items[i].Flags & MF_POPUP)) return static_cast<int>(i);
  return -1;
}

// Yields the window only if this menu is its current bar and the handle is still in the table, so
// callers can lay out the bar without checking again.
TWnd* BarWindow(HWND wnd, HMENU menu) {
  TWnd* w = FromHandle(wnd);
  return w && menu && w->Menu == menu && MenuOf(menu) ? w : nullptr;
}

void RepaintBar(TWnd* w) {
  if (w && IsVisibleChain(w)) NcPaint(w, nullptr);
}

// The bar is part of the frame, so a changed menu can change the client area's height.
// SWP_FRAMECHANGED has the frame worked out anew while position, size and z-order stay.
void Reframe(HWND wnd) {
  SetWindowPos(wnd, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
}  // namespace

namespace ui_detail {

// The table owns the record: the pointer dangles once DestroyMenu erases the entry, and an unknown
// handle gives null.
TMenuRec* MenuOf(HMENU menu) {
  auto& menus = State().Menus;
  auto it = menus.find(menu);
  return it == menus.end() ? nullptr : it->second.get();
}

void WindowMenuGoingAway(TWnd* w) {
  if (!w->Menu) return;
  HMENU menu = w->Menu;
  // Both links are cut before DestroyMenu runs. Its test of w->Menu then fails, so a window on its
  // way out is not reframed.
  w->Menu = nullptr;
  if (TMenuRec* m = MenuOf(menu)) m->Wnd = nullptr;
  DestroyMenu(menu);
}

// Rectangles are relative to the window's top left corner, not the screen. Where there is a bar,
// Items gets one entry per menu item in the same order, so a menu position indexes it directly.
TMenuBarLayout MenuBarLayout(const TWnd* w, int Width) {
  TMenuBarLayout layout;
  const TMenuRec* m = w->Menu ? MenuOf(w->Menu) : nullptr;
  if (!m || (w->Style & WS_CHILD)) return layout;
  const int f = OuterFrame(w);
  const int left = f, right = std::max(f, Width - f);
  const int top = f + CaptionHeight(w);
  const int row = GetSystemMetrics(SM_CYMENU);
  NONCLIENTMETRICS ncm;
  SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0);
  const TMemoryDC memory(CreateCompatibleDC(nullptr));
  HDC dc = memory.get();
  const TGdiObject<HFONT> font(CreateFontIndirect(&ncm.lfMenuFont));
  // Declared after the font and the DC, so it is destroyed before them.
  const TSelectObject hold(dc, font.get());
  int x = left, y = top;
  for (const TMenuItemRec& item : m->Items) {
    if (item.Flags & MF_SEPARATOR) {
      // An empty placeholder keeps later items at their own index.
      layout.Items.push_back(RECT{});
      continue;
    }
    RECT t{0, 0, 0, 0};
    DrawText(dc, item.Text.c_str(), static_cast<int>(item.Text.size()), &t, DT_CALCRECT | DT_SINGLELINE);
    // Capped at the bar's width, so even a long item ends by the right edge. With left 4 and right
    // 96, items 50, 40 and 30 wide start at 4, at 54 and, since 94 + 30 passes 96, at 4 again one
    // row down.
    const int width = std::min<int>(t.right - t.left + 2 * kItemPad, right - left);
    // An item that does not fit starts the next row (unless it is the first of its row).
    if (x + width > right && x > left) {
      x = left;
      y += row;
    }
    layout.Items.push_back(RECT{x, y, x + width, y + row});
    x += width;
  }
  layout.Bar = RECT{left, top, right, y + row};
  return layout;
}

int MenuBarHeight(const TWnd* w, int Width) {
  const TMenuBarLayout layout = MenuBarLayout(w, Width);
  return layout.Bar.bottom - layout.Bar.top;
}

}  // namespace ui_detail

HMENU CreateMenu() {
  auto& st = State();
  auto rec = std::make_unique<TMenuRec>();
  // The counter moves on with each menu, so the handle of a destroyed one misses in MenuOf instead
  // of finding a newer menu.
  rec->Handle = reinterpret_cast<HMENU>(st.NextMenu);
  st.NextMenu += 4;
  HMENU h = rec->Handle;
  st.Menus[h] = std::move(rec);
  return h;
}

BOOL DestroyMenu(HMENU menu) {
  auto& st = State();
  TMenuRec* m = MenuOf(menu);
  if (!m) return FALSE;
  if (TWnd* w = FromHandle(m->Wnd); w && w->Menu == menu) {
    // Unlinked before the reframe, so that the layout finds no menu and gives the bar's space
    // back. The record is erased last because m is read up to here.
    w->Menu = nullptr;
    if (!w->Destroying) Reframe(w->Handle);
  }
  st.Menus.erase(menu);
  return TRUE;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR id, const char* text) {
  TMenuRec* m = MenuOf(menu);
  if (!m) return FALSE;
  TMenuItemRec item;
  // Other bits are dropped, MF_HILITE among them: HiliteMenuItem sets that one. Nothing is
  // repainted here; a menu already on a window needs DrawMenuBar afterwards.
  item.Flags = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR);
  item.Id = id;
  if (!(flags & MF_SEPARATOR) && text) item.Text = text;
  m->Items.push_back(std::move(item));
  return TRUE;
}

int GetMenuItemCount(HMENU menu) {
  const TMenuRec* m = MenuOf(menu);
  return m ? static_cast<int>(m->Items.size()) : -1;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  const TMenuRec* m = MenuOf(menu);
  const int i = m ? ItemIndex(m, item, flags) : -1;
  // The failure value has all bits set, so compare with it before testing single flags.
  return i < 0 ? static_cast<UINT>(-1) : m->Items[static_cast<std::size_t>(i)].Flags;
}

int GetMenuString(HMENU menu, UINT item, char* text, int max, UINT flags) {
  const TMenuRec* m = MenuOf(menu);
  const int i = m ? ItemIndex(m, item, flags) : -1;
  if (i < 0) return 0;
  const AnsiString& s = m->Items[static_cast<std::size_t>(i)].Text;
  if (text && max > 0) {
    // One byte is kept for the terminator. The result is the full length even when the copy is
    // cut: "Options" with max 4 copies "Opt" and returns 7.
    const std::size_t n = std::min<std::size_t>(s.size(), static_cast<std::size_t>(max - 1));
    s.copy(text, n);
    text[n] = '\0';
  }
  return static_cast<int>(s.size());
}

BOOL SetMenu(HWND wnd, HMENU menu) {
  TWnd* w = FromHandle(wnd);
  if (!w || (w->Style & WS_CHILD)) return FALSE;
  TMenuRec* m = menu ? MenuOf(menu) : nullptr;
  if (menu && !m) return FALSE;
  if (w->Menu == menu) return TRUE;
  // The menu that was there stays alive: its owner destroys it.
  if (TMenuRec* old = w->Menu ? MenuOf(w->Menu) : nullptr) old->Wnd = nullptr;
  if (m) {
    // A menu sits on one window at a time: taking it from another clears that window's link and
    // reframes it without a bar.
    if (TWnd* other = FromHandle(m->Wnd); other && other != w && other->Menu == menu) {
      other->Menu = nullptr;
      Reframe(other->Handle);
    }
    m->Wnd = wnd;
  }
  w->Menu = menu;
  Reframe(wnd);
  return TRUE;
}

HMENU GetMenu(HWND wnd) {
  TWnd* w = FromHandle(wnd);
  return w && !(w->Style & WS_CHILD) ? w->Menu : nullptr;
}

BOOL DrawMenuBar(HWND wnd) {
  TWnd* w = FromHandle(wnd);
  if (!w || !w->Menu) return FALSE;
  // Added items may wrap into a new row, so the frame is worked out before the bar is painted.
  Reframe(wnd);
  RepaintBar(w);
  return TRUE;
}

BOOL GetMenuItemRect(HWND wnd, HMENU menu, UINT item, RECT* rect) {
  TWnd* w = BarWindow(wnd, menu);
  if (!w || !rect) return FALSE;
  const TMenuBarLayout layout = MenuBarLayout(w, w->Window.right - w->Window.left);
  if (item >= layout.Items.size()) return FALSE;
  RECT r = layout.Items[item];
  const POINT o = WindowOrigin(w);
  // From window to screen coordinates. A separator comes out as an empty rectangle at the window's
  // origin.
  OffsetRect(&r, o.x, o.y);
  *rect = r;
  return TRUE;
}

BOOL HiliteMenuItem(HWND wnd, HMENU menu, UINT item, UINT hilite) {
  TWnd* w = BarWindow(wnd, menu);
  TMenuRec* m = MenuOf(menu);
  const int i = m ? ItemIndex(m, item, hilite & MF_BYPOSITION) : -1;
  if (!w || i < 0) return FALSE;
  UINT& flags = m->Items[static_cast<std::size_t>(i)].Flags;
  const UINT now = (hilite & MF_HILITE) ? (flags | MF_HILITE) : (flags & ~MF_HILITE);
  if (now != flags) {
    // Stored before the repaint, which is skipped when the mark is already as asked.
    flags = now;
    RepaintBar(w);
  }
  return TRUE;
}

int MenuItemFromPoint(HWND wnd, HMENU menu, POINT screen) {
  TWnd* w = BarWindow(wnd, menu);
  if (!w) return -1;
  const TMenuBarLayout layout = MenuBarLayout(w, w->Window.right - w->Window.left);
  const POINT o = WindowOrigin(w);
  const POINT p{screen.x - o.x, screen.y - o.y};
  for (std::size_t i = 0; i < layout.Items.size(); ++i) {
    const RECT& r = layout.Items[i];
    // Right and bottom are exclusive, so neighbours never both match and a separator's empty
    // rectangle matches nothing.
    if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom) return static_cast<int>(i);
  }
  return -1;
}
