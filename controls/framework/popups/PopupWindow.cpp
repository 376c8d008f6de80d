/*
 * Opens, places, frames and closes the borderless popup form, and shows the drag image built on
 * it. OpenPopup prepares the form, fits it to its children, computes the position and shows it;
 * the position depends on the size, so that order matters. Losing activation, of the window or of
 * the whole application, leads to ClosePopup, which hides the form. When the popup is activated,
 * the window it took over from is told to draw its caption as active.
 */
#include "controls/framework/popups/PopupWindow.h"

#include "controls/framework/base/ControlSupport.h"
#include "platform/gdi/Gdi.h"
#include "platform/ui/WinUser.h"

DEFINE_METACLASS(TuiPopupWindow)
DEFINE_METACLASS(TuiCustomDragImage)

BEGIN_MESSAGE_TABLE(TuiPopupWindow)
  MESSAGE_HANDLER(WM_ACTIVATE, &TuiPopupWindow::WMActivate)
  MESSAGE_HANDLER(WM_ACTIVATEAPP, &TuiPopupWindow::WMActivateApp)
  MESSAGE_HANDLER(CM_VISIBLECHANGED, &TuiPopupWindow::CMVisibleChanged)
END_MESSAGE_TABLE

BEGIN_MESSAGE_TABLE(TuiCustomDragImage)
  MESSAGE_HANDLER(WM_ERASEBKGND, &TuiCustomDragImage::WMEraseBkgnd)
  MESSAGE_HANDLER(WM_NCHITTEST, &TuiCustomDragImage::WMNCHitTest)
END_MESSAGE_TABLE

TuiPopupWindow::TuiPopupWindow() : TForm(nullptr) {
  SetBorderStyle(bsNone);
  SetFormStyle(fsStayOnTop);
  FUiCanvas = std::make_unique<TuiCanvas>(Canvas());
}

TuiPopupWindow::~TuiPopupWindow() = default;

// The side is ignored. The values must match what DrawFrame paints: style 3 draws two nested
// one-pixel edges, hence 2.
Integer TuiPopupWindow::GetFrameThickness(Integer) {
  return FrameBorderStyle == 1 || FrameBorderStyle == 2 ? 1 : FrameBorderStyle == 3 ? 2 : 0;
}

Integer TuiPopupWindow::GetBorderWidth(Integer ASide) { return GetFrameThickness(ASide) + FrameGap; }

void TuiPopupWindow::GetClientBounds(TRect& R) {
  R = GetClientRect();
  R.left += GetBorderWidth(0);
  R.top += GetBorderWidth(1);
  R.right -= GetBorderWidth(2);
  R.bottom -= GetBorderWidth(3);
}

// Without an AnchorParent, AnchorBounds is taken as screen coordinates; with one, it is relative
// to that control's client area.
void TuiPopupWindow::GetOwnerScreenBounds(TRect& R) {
  R = AnchorBounds;
  if (AnchorParent == nullptr) return;
  const TPoint tl = AnchorParent->ClientToScreen(TPoint{R.left, R.top});
  const TPoint br = AnchorParent->ClientToScreen(TPoint{R.right, R.bottom});
  R = TRect{tl.x, tl.y, br.x, br.y};
}

void TuiPopupWindow::InitPopup() {
  if (AnchorParent != nullptr) {
    SetFont(AnchorParent->Font());
  }
}

// Takes the children as laid out from 0,0 without a border: a child ending at 100,40 with borders
// of 2 is moved by 2,2 and the form becomes 104 by 44. With no children the size stays.
void TuiPopupWindow::CalculateSize() {
  if (!Adjustable) return;
  Integer maxRight = 0, maxBottom = 0;
  const Integer count = ControlCount();
  for (Integer i = 0; i < count; ++i) {
    TControl* c = Controls(i);
    const TRect b = c->BoundsRect();
    maxRight = std::max(maxRight, b.right);
    maxBottom = std::max(maxBottom, b.bottom);
    c->SetBounds(b.left + GetBorderWidth(0), b.top + GetBorderWidth(1), b.right - b.left, b.bottom - b.top);
  }
  if (maxRight != 0 || count > 0) {
    SetWidth(GetBorderWidth(0) + maxRight + GetBorderWidth(2));
    SetHeight(GetBorderWidth(1) + maxBottom + GetBorderWidth(3));
  }
}

void TuiPopupWindow::ComputePopupOrigin(TPoint& P) {
  TRect o;
  GetOwnerScreenBounds(o);
  Byte horz = HorzAlignment, vert = VertAlignment;
  const Integer w = GetWidth(), h = GetHeight();
  auto place = [&] {
    if (horz == 1) P.x = (o.left + o.right - w) / 2;
    if (vert == 1) P.y = (o.top + o.bottom - h) / 2;
    if (Direction == 0) {
      if (horz == 0) P.x = o.left - w;
      else if (horz == 2) P.x = o.right;
      if (vert == 0) P.y = o.top;
      else if (vert == 2) P.y = o.bottom - h;
    } else {
      if (horz == 0) P.x = o.left;
      else if (horz == 2) P.x = o.right - w;
      if (vert == 0) P.y = o.top - h;
      else if (vert == 2) P.y = o.bottom;
    }
  };
  place();
  TPoint attach{horz == 0 ? o.left : horz == 2 ? o.right : P.x, vert == 0 ? o.top : vert == 2 ? o.bottom : P.y};
  // The work area is looked up at the owner's edge that the popup hangs on, not where the popup
  // would end.
  const TRect wa = GetWorkAreaAtPoint(attach);
  if (Direction == 1) {
    // Flips only if the popup does not fit and the other side has more room. With a work area of 0
    // to 1040 and an owner at 1000 to 1020, a 200-pixel popup below would end at 1220, so it goes
    // above, to 800.
    const bool moreAbove = wa.bottom - o.bottom < o.top - wa.top;
    if (vert == 2 && P.y + h > wa.bottom && moreAbove) vert = 0, place();
    else if (vert == 0 && P.y < wa.top && !moreAbove) vert = 2, place();
  } else {
    const bool moreLeft = wa.right - o.right < o.left - wa.left;
    if (horz == 2 && P.x + w > wa.right && moreLeft) horz = 0, place();
    else if (horz == 0 && P.x < wa.left && !moreLeft) horz = 2, place();
  }
  // Shifts only along the owner's edge or on a centred axis, so a popup too tall for both sides
  // sticks out instead of being pushed over its owner. The left or top limit comes last and wins
  // when the popup is larger than the work area.
  if (Direction == 1 || horz == 1) {
    if (P.x + w > wa.right) P.x = wa.right - w;
    if (P.x < wa.left) P.x = wa.left;
  }
  if (Direction == 0 || vert == 1) {
    if (P.y + h > wa.bottom) P.y = wa.bottom - h;
    if (P.y < wa.top) P.y = wa.top;
  }
}

void TuiPopupWindow::DrawFrame() {
  const TRect r{0, 0, GetWidth(), GetHeight()};
  switch (FrameBorderStyle) {
    case 1: FUiCanvas->FrameRect(r, FrameLineColor, 1); break;
    case 2: FUiCanvas->DrawEdge(r, false, false); break;
    case 3:
      FUiCanvas->DrawEdge(r, false, true);
      FUiCanvas->DrawEdge(TRect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, false, false);
      break;
    default: break;
  }
}

void TuiPopupWindow::ClosePopup() { Hide(); }

void TuiPopupWindow::OpenPopup() {
  InitPopup();
  CalculateSize();
  TPoint p{};
  ComputePopupOrigin(p);
  SetLeft(p.x);
  // Computed again after the left edge is set, so a size changed by that move would count for the
  // top.
  ComputePopupOrigin(p);
  SetTop(p.y);
  Show();
}

void TuiPopupWindow::Paint() {
  TForm::Paint();
  DrawFrame();
}

void TuiPopupWindow::Deactivate() {
  TForm::Deactivate();
  ClosePopup();
}

void TuiPopupWindow::WMActivate(TMessage& M) {
  Inherited(TuiPopupWindow::StaticClass(), M);
  if (LOWORD(M.WParam) != WA_INACTIVE) {
    FPreviousActiveWindow = reinterpret_cast<HWND>(M.LParam);
    if (FPreviousActiveWindow != nullptr) SendMessage(FPreviousActiveWindow, WM_NCACTIVATE, 1, 0);
  }
}

void TuiPopupWindow::WMActivateApp(TMessage& M) {
  M.Result = DefWindowProc(Handle(), M.Msg, M.WParam, M.LParam);
  // The caption that WMActivate kept active must turn inactive once the application itself is
  // left.
  if (M.WParam == 0) {
    if (FPreviousActiveWindow != nullptr) SendMessage(FPreviousActiveWindow, WM_NCACTIVATE, 0, 0);
    ClosePopup();
  }
}

void TuiPopupWindow::CMVisibleChanged(TMessage& M) {
  Inherited(TuiPopupWindow::StaticClass(), M);
  VisibleChanged();
}

// ---- TuiCustomDragImage ----

TuiCustomDragImage::TuiCustomDragImage() {
  SetBounds(0, 0, 0, 0);
  SetAlphaBlendValue(uiDragImageAlpha);
  SetAlphaBlend(true);
}

void TuiCustomDragImage::CreateParams(TCreateParams& Params) {
  TuiPopupWindow::CreateParams(Params);
  // Owned by the active form, the image stays above it; the test against this keeps the window
  // from owning itself.
  if (Screen != nullptr && Screen->ActiveForm() != nullptr && Screen->ActiveForm() != this)
    Params.WndParent = Screen->ActiveForm()->Handle();
  // Shown under the mouse during a drag, it never takes the activation (nor the desktop's input
  // focus) from the window being dragged in.
  Params.ExStyle |= WS_EX_NOACTIVATE;
  Params.WindowClass.style |= CS_SAVEBITS;
}

void TuiCustomDragImage::MoveImageTo(const TPoint& P) {
  HandleNeeded();
  // The shift is subtracted: with 10,5 and a point of 200,100 the image goes to 190,95.
  SetBounds(P.x - PlacementShift.x, P.y - PlacementShift.y, GetWidth(), GetHeight());
}

void TuiCustomDragImage::ShowImage() {
  // SW_SHOWNA shows the window without activating it; UpdateWindow paints it at once instead of
  // when the queue gets to WM_PAINT.
  ShowWindow(Handle(), SW_SHOWNA);
  UpdateWindow(Handle());
}

void TuiCustomDragImage::WMEraseBkgnd(TMessage& M) { M.Result = 1; }
// Hit tests fall through to the window beneath, so the image does not catch the mouse itself.
void TuiCustomDragImage::WMNCHitTest(TMessage& M) { M.Result = HTTRANSPARENT; }
