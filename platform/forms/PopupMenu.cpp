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
  MESSAGE_HANDLER(WM_LBUTTONUP, &TPopupMenuWindow::WMButtonUp)
  MESSAGE_HANDLER(WM_MOUSEMOVE, &TPopupMenuWindow::WMMouseMove)
  MESSAGE_HANDLER(WM_CANCELMODE, &TPopupMenuWindow::WMCancelMode)
END_MESSAGE_TABLE

namespace {
constexpr int kItemHeight = kMenuItemHeight;
constexpr int kLineHeight = kMenuSeparatorHeight;
constexpr int kEdge = kMenuEdge;
}  // namespace

TPopupMenuWindow::TPopupMenuWindow(TMenuItem* Root) : TCustomControl(nullptr) {
  for (Integer i = 0; i < Root->Count(); ++i)
    if (Root->Items(i)->Visible()) FItems.push_back(Root->Items(i));
  SetColor(clMenu);
}

void TPopupMenuWindow::ShowAt(int X, int Y, bool TakeInput) {
  Canvas()->Font()->Assign(Font());
  int width = 80, height = 2 * kEdge;
  for (TMenuItem* item : FItems) {
    height += item->IsLine() ? kLineHeight : kItemHeight;
    const AnsiString keys = ShortCutToText(item->ShortCut());
    width = std::max(width, Canvas()->TextWidth(item->Caption()) + (keys.empty() ? 0 : Canvas()->TextWidth(keys) + 24) + 40);
  }
  const int sw = Screen->Width(), sh = Screen->Height();
  if (X + width > sw) X = std::max(0, X - width);
  if (Y + height > sh) Y = std::max(0, Y - height);
  SetBounds(X, Y, width, height);
  HandleNeeded();
  ShowWindow(WindowHandle(), SW_SHOWNOACTIVATE);
  if (TakeInput) SetCapture(WindowHandle());
}

void TPopupMenuWindow::Close(TMenuItem* Item) {
  Chosen = Item;
  Closed = true;
  if (GetCapture() == WindowHandle()) ReleaseCapture();
  ShowWindow(WindowHandle(), SW_HIDE);
}

void TPopupMenuWindow::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  Params.Style = WS_POPUP;
  Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
  Params.WndParent = nullptr;
}

void TPopupMenuWindow::Paint() {
  TCanvas* c = Canvas();
  c->Font()->Assign(Font());
  HDC dc = c->Handle();
  const TSelectObject font(dc, c->Font()->Handle());
  PaintMenuFrame(dc, GetClientRect());
  int y = kEdge;
  for (std::size_t i = 0; i < FItems.size(); ++i) {
    TMenuItem* item = FItems[i];
    const int h = item->IsLine() ? kLineHeight : kItemHeight;
    const RECT row{kEdge, y, ClientWidth() - kEdge, y + h};
    y += h;
    if (item->IsLine()) {
      PaintMenuSeparator(dc, row);
      continue;
    }
    TMenuItemLook look;
    look.Hot = static_cast<int>(i) == FHot;
    look.Enabled = item->Enabled();
    look.Checked = item->Checked();
    look.Radio = item->RadioItem();
    PaintMenuItem(dc, row, item->Caption(), ShortCutToText(item->ShortCut()), look);
  }
}

int TPopupMenuWindow::ItemAt(int Y) const {
  int y = kEdge;
  for (std::size_t i = 0; i < FItems.size(); ++i) {
    const int h = FItems[i]->IsLine() ? kLineHeight : kItemHeight;
    if (Y >= y && Y < y + h) return FItems[i]->IsLine() ? -1 : static_cast<int>(i);
    y += h;
  }
  return -1;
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
  if (Index == FHot) return;
  FHot = Index;
  Invalidate();
}

void TPopupMenuWindow::Move(int Step) {
  const int n = static_cast<int>(FItems.size());
  for (int k = 1; k <= n; ++k) {
    const int i = ((FHot < 0 ? (Step > 0 ? -1 : 0) : FHot) + Step * k + n * k) % n;
    if (!FItems[static_cast<std::size_t>(i)]->IsLine()) {
      SetHot(i);
      return;
    }
  }
}

void TPopupMenuWindow::Choose(int Index) {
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
  }
  M.Result = 1;  // every key stays with the open menu
}

void TPopupMenuWindow::WMButtonDown(TMessage& M) {
  if (!Inside(M)) Close(nullptr);
}
void TPopupMenuWindow::WMButtonUp(TMessage& M) {
  if (Inside(M)) Choose(ItemAt(YPos(M)));
}
void TPopupMenuWindow::WMMouseMove(TMessage& M) {
  if (Inside(M)) SetHot(ItemAt(YPos(M)));
}
void TPopupMenuWindow::WMCancelMode(TMessage&) { Close(nullptr); }

void TPopupMenu::Popup(int X, int Y) {
  if (OnPopup) OnPopup(this);
  TPopupMenuWindow window(Items());
  window.ShowAt(X, Y);
  FWindow = &window;
  try {
    TOwnModalLoop loop;
    while (!window.Closed && !Application->Terminated() && !loop.QuitAsked()) Application->HandleMessage();
    if (!window.Closed) window.Chosen = nullptr;
  } catch (...) {
    FWindow = nullptr;
    throw;
  }
  FWindow = nullptr;
  if (window.Chosen != nullptr) window.Chosen->Click();
}
