// The popup menu's window: a list of the visible items at a screen point; the mouse or the
// arrow keys and Enter choose, Escape or a press outside dismiss.
#include "platform/forms/PopupMenuWindow.h"

#include "platform/gdi/GdiOwner.h"
#include "platform/rtl/PropInfo.h"
#include "platform/rtl/StrUtils.h"
#include "platform/ui/DisabledText.h"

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
constexpr int kItemHeight = 19;
constexpr int kLineHeight = 9;
constexpr int kEdge = 3;  // the raised 3-D edge and a pixel of menu colour inside it
constexpr int kGlyph = 13;

// A check mark or bullet of the frame-control drawing (a black-on-white mask) in `Color`.
void DrawMenuGlyph(HDC DC, int X, int Y, UINT Kind, COLORREF Color) {
  const TMemoryDC mask(CreateCompatibleDC(DC));
  const TGdiObject<HBITMAP> bits(CreateCompatibleBitmap(DC, kGlyph, kGlyph));
  const TSelectObject hold(mask.get(), bits.get());
  RECT r{0, 0, kGlyph, kGlyph};
  DrawFrameControl(mask.get(), &r, DFC_MENU, Kind);
  for (int y = 0; y < kGlyph; ++y)
    for (int x = 0; x < kGlyph; ++x)
      if (GetPixel(mask.get(), x, y) == RGB(0, 0, 0)) SetPixel(DC, X + x, Y + y, Color);
}
}  // namespace

char MenuAccelerator(const AnsiString& Caption) {
  for (std::size_t i = 0; i + 1 < Caption.size(); ++i) {
    if (Caption[i] != '&') continue;
    if (Caption[i + 1] != '&') return UpperCase(Caption.substr(i + 1, 1))[0];
    ++i;  // "&&" is a plain ampersand
  }
  return 0;
}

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
  c->Brush()->SetColor(clMenu);
  TRect edge = GetClientRect();
  c->FillRect(edge);
  DrawEdge(c->Handle(), &edge, EDGE_RAISED, BF_RECT);
  int y = kEdge;
  for (std::size_t i = 0; i < FItems.size(); ++i) {
    TMenuItem* item = FItems[i];
    if (item->IsLine()) {
      TRect r{kEdge, y + kLineHeight / 2 - 1, ClientWidth() - kEdge, y + kLineHeight / 2 + 1};
      DrawEdge(c->Handle(), &r, EDGE_ETCHED, BF_TOP);
      y += kLineHeight;
      continue;
    }
    TRect r{kEdge, y, ClientWidth() - kEdge, y + kItemHeight};
    const bool hot = static_cast<int>(i) == FHot;
    c->Brush()->SetColor(hot ? clHighlight : clMenu);
    c->FillRect(r);
    c->Font()->Assign(Font());
    // Disabled items are embossed, except under the highlight, where they are grey.
    const bool embossed = !item->Enabled() && !hot;
    c->Font()->SetColor(!item->Enabled() ? clGrayText : hot ? clHighlightText : clMenuText);
    c->Brush()->SetStyle(bsClear);
    HDC dc = c->Handle();
    const UINT glyph = item->RadioItem() ? DFCS_MENUBULLET : DFCS_MENUCHECK;
    const int gx = r.left + 2, gy = r.top + (kItemHeight - kGlyph) / 2;
    if (item->Checked() && embossed) DrawMenuGlyph(dc, gx + 1, gy + 1, glyph, ColorToRGB(clBtnHighlight));
    if (item->Checked()) DrawMenuGlyph(dc, gx, gy, glyph, ColorToRGB(c->Font()->GetColor()));
    TRect t{r.left + 20, r.top, r.right - 8, r.bottom};
    const AnsiString caption = item->Caption();
    const AnsiString keys = ShortCutToText(item->ShortCut());
    const UINT format = DT_SINGLELINE | DT_VCENTER;
    if (embossed) {
      DrawDisabledText(dc, caption, t, format | DT_LEFT);
      DrawDisabledText(dc, keys, t, format | DT_RIGHT);
    } else {
      DrawTextA(dc, caption.c_str(), static_cast<int>(caption.size()), &t, format | DT_LEFT);
      DrawTextA(dc, keys.c_str(), static_cast<int>(keys.size()), &t, format | DT_RIGHT);
    }
    c->Brush()->SetStyle(bsSolid);
    y += kItemHeight;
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
  const char key = UpperCase(AnsiString(1, Key))[0];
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
    while (!window.Closed && !Application->Terminated()) Application->HandleMessage();
  } catch (...) {
    FWindow = nullptr;
    throw;
  }
  FWindow = nullptr;
  if (window.Chosen != nullptr) window.Chosen->Click();
}
