// The popup menu's window: a list of the visible items at a screen point; the mouse or the
// arrow keys and Enter choose, Escape or a press outside dismiss.
#include "platform/forms/PopupMenuWindow.h"

#include "platform/gdi/GdiOwner.h"
#include "platform/rtl/PropInfo.h"
#include "platform/rtl/StrUtils.h"
#include "platform/ui/MenuItemPaint.h"

DEFINE_METACLASS(TPopupMenu)

BEGIN_PUBLISHED_TABLE(TPopupMenu)
  Prop("Alignment", &Self::FAlignment).Default(paLeft),
  Prop("AutoPopup", &Self::FAutoPopup).Default(true),
  Prop("OnPopup", &Self::OnPopup),
END_PUBLISHED_TABLE

DEFINE_METACLASS(TPopupMenuWindow)

BEGIN_MESSAGE_TABLE(TPopupMenuWindow)
  MESSAGE_HANDLER(CN_KEYDOWN, &TPopupMenuWindow::CNKeyDown)
  MESSAGE_HANDLER(WM_LBUTTONDOWN, &TPopupMenuWindow::WMButtonDown)
  MESSAGE_HANDLER(WM_RBUTTONDOWN, &TPopupMenuWindow::WMButtonDown)
  MESSAGE_HANDLER(WM_LBUTTONDBLCLK, &TPopupMenuWindow::WMButtonDown)  // quick presses on an arrow
  MESSAGE_HANDLER(WM_LBUTTONUP, &TPopupMenuWindow::WMButtonUp)
  MESSAGE_HANDLER(WM_MOUSEMOVE, &TPopupMenuWindow::WMMouseMove)
  MESSAGE_HANDLER(WM_CANCELMODE, &TPopupMenuWindow::WMCancelMode)
  MESSAGE_HANDLER(WM_MOUSEWHEEL, &TPopupMenuWindow::WMMouseWheel)
  MESSAGE_HANDLER(WM_TIMER, &TPopupMenuWindow::WMTimer)
END_MESSAGE_TABLE

namespace {
constexpr int kItemHeight = kMenuItemHeight;
constexpr int kLineHeight = kMenuSeparatorHeight;
constexpr UINT_PTR kScrollTimer = 1;
}  // namespace

TPopupMenuWindow::TPopupMenuWindow(TMenuItem* Root) : TCustomControl(nullptr) {
  // Visibility is read once, here. FItems points to the menu's own items, which must outlive this
  // window.
  for (Integer i = 0; i < Root->Count(); ++i)
    if (Root->Items(i)->Visible()) FItems.push_back(Root->Items(i));
  SetColor(clMenu);
}

bool TPopupMenuWindow::ShowAt(int X, int Y, bool TakeInput, int ExcludeTop) {
  Canvas()->Font()->Assign(Font());
  int width = 80, height = 2 * kMenuEdge;
  std::vector<int> heights;
  heights.reserve(FItems.size());
  for (TMenuItem* item : FItems) {
    heights.push_back(item->IsLine() ? kLineHeight : kItemHeight);
    height += heights.back();
    const AnsiString keys = ShortCutToText(item->ShortCut());
    // Each item needs 40 pixels besides its caption, and 24 more plus the key text when it has a
    // shortcut: a caption of 100 and keys of 50 give 214.
    width = std::max(width, Canvas()->TextWidth(item->Caption()) + (keys.empty() ? 0 : Canvas()->TextWidth(keys) + 24) + 40);
  }
  // INT_MIN means the caller gave no ExcludeTop, and Y is used in its place.
  const RECT place = PlaceMenu(SIZE{width, height}, POINT{X, Y}, ExcludeTop == INT_MIN ? Y : ExcludeTop);
  // The rows are fitted to the height that PlaceMenu granted, and the window then takes its height
  // from the rows.
  FRows.emplace(heights, place.bottom - place.top);
  SetBounds(place.left, place.top, place.right - place.left, FRows->Height());
  HandleNeeded();
  ShowWindow(WindowHandle(), SW_SHOWNOACTIVATE);
  // A window that did not come up is closed at once, so that the caller does not wait for input
  // that cannot arrive.
  if (!IsWindowVisible(WindowHandle())) {
    Close(nullptr);
    return false;
  }
  // The capture also brings in presses outside the window, which WMButtonDown needs to dismiss the
  // menu.
  if (TakeInput) SetCapture(WindowHandle());
  return true;
}

// Only records the choice and hides the window; Popup's loop sees Closed and runs the click later.
// The capture is released only if this window holds it, as ShowAt may have been told not to take
// it.
void TPopupMenuWindow::Close(TMenuItem* Item) {
  Chosen = Item;
  Closed = true;
  if (GetCapture() == WindowHandle()) ReleaseCapture();
  ShowWindow(WindowHandle(), SW_HIDE);
}

void TPopupMenuWindow::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  Params.Style = WS_POPUP;
  // WS_EX_NOACTIVATE, like SW_SHOWNOACTIVATE in ShowAt, leaves the active window active while the
  // menu is open.
  Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
  Params.WndParent = nullptr;
}

void TPopupMenuWindow::Paint() {
  TCanvas* c = Canvas();
  c->Font()->Assign(Font());
  HDC dc = c->Handle();
  const TSelectObject font(dc, c->Font()->Handle());
  PaintMenuFrame(dc, GetClientRect());
  const TMenuRows& rows = *FRows;
  for (const int d : {-1, 1})
    if (rows.Scrolls()) PaintMenuScrollArrow(dc, rows.ArrowRect(d, ClientWidth()), d, rows.CanScroll(d));
  for (int i = rows.Top(); i < rows.Top() + rows.Shown(); ++i) {
    TMenuItem* item = FItems[static_cast<std::size_t>(i)];
    const RECT row = rows.RowRect(i, ClientWidth());
    if (item->IsLine()) {
      PaintMenuSeparator(dc, row);
      continue;
    }
    TMenuItemLook look;
    look.Hot = i == FHot;
    look.Enabled = item->Enabled();
    look.Checked = item->Checked();
    look.Radio = item->RadioItem();
    PaintMenuItem(dc, row, item->Caption(), ShortCutToText(item->ShortCut()), look);
  }
}

// Gives -1 for a separator, for a place without a row, and before ShowAt has made FRows.
int TPopupMenuWindow::ItemAt(int Y) const {
  const int row = FRows ? FRows->RowAt(Y) : -1;
  return row >= 0 && !FItems[static_cast<std::size_t>(row)]->IsLine() ? row : -1;
}

bool TPopupMenuWindow::ContainsScreen(POINT Screen) {
  if (!HandleAllocated() || !IsWindowVisible(WindowHandle())) return false;
  RECT r;
  GetWindowRect(WindowHandle(), &r);
  return Screen.x >= r.left && Screen.x < r.right && Screen.y >= r.top && Screen.y < r.bottom;
}

int TPopupMenuWindow::ItemAtScreen(POINT Screen) {
  if (!ContainsScreen(Screen)) return -1;
  const TPoint p = ScreenToClient(TPoint{Screen.x, Screen.y});
  return ItemAt(p.y);
}

// The first match wins. A disabled item can be returned too; Choose is what turns it down.
int TPopupMenuWindow::ItemWithAccelerator(char Key) const {
  const char key = MenuKey(Key);
  for (std::size_t i = 0; i < FItems.size(); ++i)
    if (!FItems[i]->IsLine() && MenuAccelerator(FItems[i]->Caption()) == key) return static_cast<int>(i);
  return -1;
}

bool TPopupMenuWindow::Inside(const TMessage& M) {
  return XPos(M) >= 0 && YPos(M) >= 0 && XPos(M) < GetWidth() && YPos(M) < GetHeight();
}

void TPopupMenuWindow::SetHot(int Index) {
  // ShowRow is called even for an unchanged index, because the hot row may have been scrolled out
  // of view since.
  const bool scrolled = FRows && FRows->ShowRow(Index);
  if (Index == FHot && !scrolled) return;
  FHot = Index;
  Invalidate();
}

void TPopupMenuWindow::Scroll(int Rows) {
  if (FRows && FRows->ScrollBy(Rows)) Invalidate();
}

void TPopupMenuWindow::PointerAt(POINT Screen) {
  const bool inside = ContainsScreen(Screen);
  const TPoint p = inside ? ScreenToClient(TPoint{Screen.x, Screen.y}) : TPoint{};
  const int arrow = inside && FRows ? FRows->ArrowAt(p.y) : 0;
  // The timer is set only on reaching an arrow, since setting it on each mouse move would keep
  // restarting the wait. Leaving just clears FArrow, and WMTimer stops the timer at its next tick.
  if (arrow != FArrow) {
    FArrow = arrow;
    if (arrow != 0) SetTimer(WindowHandle(), kScrollTimer, kMenuScrollMs, nullptr);
  }
  // Outside the window or over an arrow the highlight stays where it was.
  if (inside && arrow == 0) SetHot(ItemAt(p.y));
}

void TPopupMenuWindow::PressAt(POINT Screen) {
  if (!ContainsScreen(Screen) || !FRows) return;
  const TPoint p = ScreenToClient(TPoint{Screen.x, Screen.y});
  const int arrow = FRows->ArrowAt(p.y);
  if (arrow != 0 && FRows->ScrollPage(arrow)) Invalidate();
}

// A positive delta scrolls up: 120 gives -3 rows. Multiplying before dividing keeps part of a
// notch: 40 gives -1, not 0.
void TPopupMenuWindow::Wheel(int Delta) { Scroll(-3 * Delta / WHEEL_DELTA); }

void TPopupMenuWindow::Move(int Step) {
  const int n = static_cast<int>(FItems.size());
  for (int k = 1; k <= n; ++k) {
    // With nothing hot, down counts from -1 and up from 0, so among 5 items the first one tried is
    // 0 or 4. Adding n * k keeps the sum from going negative before the remainder is taken.
    // Separators are passed over, and an empty menu never enters the loop.
    const int i = ((FHot < 0 ? (Step > 0 ? -1 : 0) : FHot) + Step * k + n * k) % n;
    if (!FItems[static_cast<std::size_t>(i)]->IsLine()) {
      SetHot(i);
      return;
    }
  }
}

void TPopupMenuWindow::Choose(int Index) {
  // ItemAt gives -1 for separators and empty places, and FHot is -1 when nothing is hot. These,
  // like a disabled item, leave the menu open.
  if (Index < 0) return;
  TMenuItem* item = FItems[static_cast<std::size_t>(Index)];
  if (item->Enabled()) Close(item);
}

void TPopupMenuWindow::CNKeyDown(TMessage& M) {
  switch (M.WParam) {
    case VK_ESCAPE: Close(nullptr); break;
    case VK_RETURN: Choose(FHot); break;
    case VK_UP: Move(-1); break;
    case VK_DOWN: Move(1); break;
    // With the hot index cleared, Move begins at an end of the list: Home finds the first item
    // that is not a separator, End the last.
    case VK_HOME: FHot = -1, Move(1); break;
    case VK_END: FHot = -1, Move(-1); break;
  }
  M.Result = 1;  // every key stays with the open menu
}

void TPopupMenuWindow::WMButtonDown(TMessage& M) {
  const TPoint p = ClientToScreen(TPoint{XPos(M), YPos(M)});
  if (!Inside(M)) Close(nullptr);
  else PressAt(POINT{p.x, p.y});
}
void TPopupMenuWindow::WMButtonUp(TMessage& M) {
  // An item is chosen on release, so a press can still be dragged to another one. The right button
  // has no release handler and chooses nothing.
  if (Inside(M)) Choose(ItemAt(YPos(M)));
}
void TPopupMenuWindow::WMMouseMove(TMessage& M) {
  const TPoint p = ClientToScreen(TPoint{XPos(M), YPos(M)});
  PointerAt(POINT{p.x, p.y});
}
void TPopupMenuWindow::WMCancelMode(TMessage&) { Close(nullptr); }
void TPopupMenuWindow::WMMouseWheel(TMessage& M) { Wheel(GET_WHEEL_DELTA_WPARAM(M.WParam)); }
// The pointer resting on a scroll arrow scrolls a row at a time.
void TPopupMenuWindow::WMTimer(TMessage& M) {
  if (M.WParam != kScrollTimer) return;
  if (FArrow != 0 && FRows && FRows->CanScroll(FArrow)) Scroll(FArrow);
  else KillTimer(WindowHandle(), kScrollTimer);
}

void TPopupMenu::Popup(int X, int Y) {
  // The event comes before the window collects its items, so what a handler shows or hides takes
  // effect in this popup.
  if (OnPopup) OnPopup(this);
  TPopupMenuWindow window(Items());
  if (!window.ShowAt(X, Y)) return;  // not shown: no loop, nothing chosen
  // FWindow points to a local object, so it is cleared on the way out, also when a message handler
  // throws.
  FWindow = &window;
  try {
    TOwnModalLoop loop;
    while (!window.Closed && !Application->Terminated() && !loop.QuitAsked()) Application->HandleMessage();
    // The loop also ends when the application terminates or a quit is asked for; nothing counts as
    // chosen then.
    if (!window.Closed) window.Chosen = nullptr;
  } catch (...) {
    FWindow = nullptr;
    throw;
  }
  FWindow = nullptr;
  // The click waits until the modal loop is over and FWindow is cleared, so its handler can open a
  // menu or a dialog of its own.
  if (window.Chosen != nullptr) window.Chosen->Click();
}
