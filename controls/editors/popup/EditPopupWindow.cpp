#include "controls/editors/popup/EditPopupWindow.h"

#include "controls/editors/popup/SizingFrame.h"
#include "controls/framework/base/ControlSupport.h"
#include "controls/framework/base/Theme.h"
#include "platform/forms/Forms.h"
#include "platform/ui/Rects.h"
#include "platform/ui/VirtualKeys.h"
#include "platform/ui/WinStyles.h"
#include "platform/ui/WinUser.h"

DEFINE_METACLASS(TuiCustomEditPopupWindow)
DEFINE_METACLASS(TuiComboBoxPopupWindow)
DEFINE_METACLASS(TuiPopupEditPopupWindow)

BEGIN_MESSAGE_TABLE(TuiCustomEditPopupWindow)
  MESSAGE_HANDLER(UIM_POPUPCHAR, &TuiCustomEditPopupWindow::UIMPopupChar)
  MESSAGE_HANDLER(CM_DIALOGKEY, &TuiCustomEditPopupWindow::CMDialogKey)
END_MESSAGE_TABLE

namespace {


// Only one popup is sized at a time.
struct TEditPopupSizingState {
  TuiCustomEditPopupWindow* Popup = nullptr;
  bool Sizing = false;
  bool CursorShown = false;
  TPoint Directions{};
  TPoint Grab{};
  TRect FrameOnScreen{};
  TRect LastFrame{};
};
TEditPopupSizingState gState;

// A control's own key handling (its class's and its OnKeyDown), run for a control inside the popup.
struct TControlKeyDown : TWinControl {
  static void Run(TWinControl* AControl, Word& Key, TShiftState Shift) {
    if (!AControl->ControlStyle.Contains(csNoStdEvents)) (AControl->*&TControlKeyDown::KeyDown)(Key, Shift);
  }
};

}  // namespace

TuiCustomEditPopupWindow::TuiCustomEditPopupWindow(TWinControl* AOwnerControl)
    : TuiCustomEditPopupWindow(AOwnerControl, new TuiCustomEditPopupWindowViewInfo()) {}

TuiCustomEditPopupWindow::TuiCustomEditPopupWindow(TWinControl* AOwnerControl,
                                                   TuiCustomEditPopupWindowViewInfo* AViewInfo)
    : TuiCustomPopupWindow(AOwnerControl, TuiContainerStyle::Factory(), AViewInfo),
      FEdit(RequireDropDownEditHost(AOwnerControl)) {
  EditViewInfo()->CloseButtonState = uiCloseButtonNormal;
}

TuiCustomEditPopupWindow::~TuiCustomEditPopupWindow() {
  if (gState.Popup == this) gState = TEditPopupSizingState{};
  FSizingFrame.reset();
}

bool TuiCustomEditPopupWindow::Sizing() { return gState.Sizing; }
bool TuiCustomEditPopupWindow::SizingFrameShown() { return !IsRectEmpty(&gState.FrameOnScreen); }

TRect TuiCustomEditPopupWindow::OwnerScreenBounds() {
  TRect o;
  GetOwnerScreenBounds(o);
  return o;
}

void TuiCustomEditPopupWindow::ComputeViewInfo() {
  TuiCustomEditPopupWindowViewInfo* vi = EditViewInfo();
  vi->OuterRect = TRect{0, 0, GetWidth(), GetHeight()};
  vi->LookAndFeelKind = FEdit->PopupLookAndFeelKind();
  vi->Calculate();
  vi->SkinPainter = FEdit->PopupSkinPainter();
}

void TuiCustomEditPopupWindow::GetMinSize(TSize& ASize) {
  ComputeViewInfo();
  TRect e;
  GetClientExtents(e);
  ASize = TSize{e.left + e.right, e.top + e.bottom};
  if (PopupSizeable && GetPopupSysPanelStyle()) {
    const TuiCustomEditPopupWindowViewInfo* vi = EditViewInfo();
    ASize.cx += (vi->CloseButtonRect.right - vi->CloseButtonRect.left) +
                (vi->SizeGripHitRect.right - vi->SizeGripHitRect.left) + 10;
  }
}

bool TuiCustomEditPopupWindow::CanResize(Integer& ANewWidth, Integer& ANewHeight) {
  const Integer w = GetWidth(), h = GetHeight();
  if (!PopupSizeable || Calculating || (ANewWidth == w && ANewHeight == h)) return true;
  TSize m;
  GetMinSize(m);
  ANewWidth = std::max(ANewWidth, std::max<Integer>(m.cx, PopupMinWidth));
  ANewHeight = std::max(ANewHeight, std::max<Integer>(m.cy, PopupMinHeight));
  if ((ANewWidth != w || ANewHeight != h) && FEdit->UsesVisualLookupData()) {
    TRect e;
    GetClientExtents(e);
    TSize content{ANewWidth - e.left - e.right, ANewHeight - e.top - e.bottom};
    TSize most;
    GetMaxVisualAreaSize(most);
    if (FEdit->CanResizeVisualArea(content, most.cy, most.cx)) {
      ANewWidth = std::max<Integer>(content.cx + e.left + e.right, m.cx);
      ANewHeight = std::max<Integer>(content.cy + e.top + e.bottom, m.cy);
    } else {
      ANewWidth = w;
      ANewHeight = h;
    }
  }
  return true;
}

void TuiCustomEditPopupWindow::ConstrainedResize(Integer& AWidth, Integer& AHeight) {
  if (AWidth != GetWidth() || AHeight != GetHeight()) {
    Integer w = AWidth, h = AHeight;
    if (CanResize(w, h)) AWidth = w, AHeight = h;
    else AWidth = GetWidth(), AHeight = GetHeight();
  }
  TuiCustomPopupWindow::ConstrainedResize(AWidth, AHeight);
}

void TuiCustomEditPopupWindow::AdjustClientRect(TRect& R) {
  TRect e;
  GetClientExtents(e);
  R.left += e.left;
  R.top += e.top;
  R.right -= e.right;
  R.bottom -= e.bottom;
}

void TuiCustomEditPopupWindow::CreateParams(TCreateParams& Params) {
  TuiCustomPopupWindow::CreateParams(Params);
  if (FEdit->DrawsNatively() && CompositionActive()) Params.WindowClass.style |= CS_DROPSHADOW;
}

void TuiCustomEditPopupWindow::ComputePopupOrigin(TPoint& P) {
  FEdit->GetPopupOwnerBounds(AnchorBounds);
  TuiCustomPopupWindow::ComputePopupOrigin(P);
  const TRect o = OwnerScreenBounds();
  const TRect w = GetWorkAreaAtPoint(P);
  const Integer width = GetWidth(), height = GetHeight();
  const bool right = (HorzAlignment == 2 && P.x + width == o.right && P.x > w.left) || P.x + width == o.left ||
                     (P.x + width == w.right && P.x < o.right);
  const bool bottom = (VertAlignment == 2 && P.y + height == o.bottom && P.y > w.top) || P.y + height == o.top ||
                      (P.y + height == w.bottom && P.y < o.bottom);
  // The grip goes to the popup's free corner, the system panel to the edge away from the editor.
  TuiSizeGripCorner corner = gcBottomRight;
  if (right && bottom) corner = gcTopLeft;
  else if (right) corner = gcBottomLeft;
  else if (bottom) corner = gcTopRight;
  EditViewInfo()->SizeGripCorner = corner;
  // Above the editor the shadow band, not the frame, overlaps it.
  if (GetShadow() && bottom) P.y += uiContainerShadowWidth;
}

void TuiCustomEditPopupWindow::CalculateSize() {
  EditViewInfo()->SizeGripCorner = gcBottomRight;
  FEdit->GetPopupOwnerBounds(AnchorBounds);
  TRect e;
  GetClientExtents(e);
  TSize m, c;
  GetMinSize(m);
  FEdit->GetPopupContentSize(c);
  Integer w, h;
  if (PopupAutoSize) w = e.left + e.right + c.cx;
  else w = PopupWidth != 0 ? PopupWidth : AnchorBounds.right - AnchorBounds.left;
  if (PopupSizeable && PopupMinWidth > 0) w = std::max(w, PopupMinWidth);
  if (PopupAutoSize) h = e.top + e.bottom + c.cy;
  else h = PopupHeight > 0 ? PopupHeight : std::max<Integer>(PopupMinHeight, m.cy);
  if (PopupSizeable && PopupMinHeight > 0) h = std::max(h, PopupMinHeight);
  SetBounds(GetLeft(), GetTop(), std::max<Integer>(w, m.cx), std::max<Integer>(h, m.cy));
}

void TuiComboBoxPopupWindow::CalculateSize() {
  const bool stored = Edit()->PopupSizeStored();
  EditViewInfo()->SizeGripCorner = gcBottomRight;
  Edit()->GetPopupOwnerBounds(AnchorBounds);
  TRect e;
  GetClientExtents(e);
  TSize m, c;
  GetMinSize(m);
  Edit()->GetPopupContentSize(c);
  const Integer ownerWidth = AnchorBounds.right - AnchorBounds.left;
  Integer w, h;
  if ((stored && PopupSizeable) || (!PopupAutoSize && PopupWidth > 0)) w = PopupWidth;
  else if (PopupAutoSize) w = std::max(c.cx + e.left + e.right, ownerWidth);
  else w = ownerWidth;
  if (((stored && PopupSizeable) || PopupHeight != 0) && (PopupSizeable || !PopupAutoSize)) h = PopupHeight;
  else h = c.cy + e.top + e.bottom;
  if (PopupSizeable) {
    w = std::max(w, PopupMinWidth);
    h = std::max(h, PopupMinHeight);
  }
  SetBounds(GetLeft(), GetTop(), std::max<Integer>(w, m.cx), std::max<Integer>(h, m.cy));
}

void TuiCustomEditPopupWindow::GetMaxVisualAreaSize(TSize& ASize) {
  TRect e;
  GetClientExtents(e);
  FEdit->GetPopupOwnerBounds(AnchorBounds);
  const TRect o = OwnerScreenBounds();
  const TRect w = GetWorkAreaAtPoint(TPoint{o.left, o.top});
  ASize.cx = w.right - w.left - e.left - e.right;
  ASize.cy = std::max(w.bottom - o.bottom, o.top + (GetShadow() ? uiContainerShadowWidth : 0) - w.top) - e.top -
             e.bottom;
}

void TuiCustomEditPopupWindow::DoClosed() {
  if (gState.Popup == this || gState.Popup == nullptr) {
    gState.Sizing = false;
    gState.CursorShown = false;
  }
  TuiCustomPopupWindow::DoClosed();
}

void TuiCustomEditPopupWindow::DoClosing() {
  TuiCustomPopupWindow::DoClosing();
  DrawSizingFrame(TRect{});
}

// A popup reopened at its old size on the other side of the editor gets no resize: its region
// follows the new place here.
void TuiCustomEditPopupWindow::DoShowed() {
  if (HandleAllocated()) UpdateRegion();
  TuiCustomPopupWindow::DoShowed();
}

void TuiCustomEditPopupWindow::ModalCloseUp() {
  const TModalResult result = ModalResult();
  FEdit->CloseUp(result == mrOk ? pcrAccept : result == mrCancel ? pcrCancel : pcrOther);
}

void TuiCustomEditPopupWindow::Popup(TWinControl* AFocusedControl) {
  if (!OwnerControlShown()) FEdit->ReleasePopup();
  TuiCustomPopupWindow::Popup(AFocusedControl);
}

void TuiCustomEditPopupWindow::SendCharToFocusedControl(char AChar) {
  if (HWND focus = GetFocus()) SendMessage(focus, WM_CHAR, static_cast<Byte>(AChar), 0);
}

void TuiCustomEditPopupWindow::UIMPopupChar(TMessage& M) {
  if (PopupIsShown(this)) SendCharToFocusedControl(static_cast<char>(M.WParam & 0xFF));
}

void TuiCustomEditPopupWindow::Rebuild() {
  FEdit->GetPopupOwnerBounds(AnchorBounds);
  ComputeViewInfo();
  FEdit->PositionPopupContent(EditViewInfo()->InnerArea);
  if (HandleAllocated()) {
    InvalidateArea(TRect{0, 0, GetWidth(), GetHeight()});
    Update();
  }
}

void TuiCustomEditPopupWindow::InvalidateArea(const TRect& R) {
  if (HandleAllocated()) InvalidateRect(WindowHandle(), &R, TRUE);
}

void TuiCustomEditPopupWindow::Resize() {
  TuiCustomPopupWindow::Resize();
  if (HandleAllocated()) UpdateRegion();
}

void TuiCustomEditPopupWindow::UpdateRegion() {
  const TuiCustomEditPopupWindowViewInfo* vi = EditViewInfo();
  const bool native = vi->NativeStyle;
  TRect r{0, 0, GetWidth(), GetHeight()};
  if (!native && vi->Shadow) {
    r.right -= uiContainerShadowWidth;
    r.bottom -= uiContainerShadowWidth;
  }
  TRect cut{};
  if (IsTopGripCorner(vi->SizeGripCorner) && vi->Shadow && !native) {
    const TRect o = OwnerScreenBounds();
    cut = TRect{o.left - GetLeft(), GetHeight() - uiContainerShadowWidth, o.right - uiContainerShadowWidth - GetLeft(),
                GetHeight()};
  }
  ApplyWindowShadowRegion(WindowHandle(), r, native, cut, vi->Shadow);
}

// ---- sizing with the mouse and the close button ----

void TuiCustomEditPopupWindow::SetCloseButtonState(Integer AState) {
  TuiCustomEditPopupWindowViewInfo* vi = EditViewInfo();
  if (vi->CloseButtonState == AState) return;
  vi->CloseButtonState = AState;
  InvalidateArea(vi->CloseButtonRect);
}

// The frame is a window: it moves to R in place, and stays when R is where it is already, since
// a window shown or hidden under the mouse brings a mouse move (and that move a new frame).
void TuiCustomEditPopupWindow::DrawSizingFrame(const TRect& R) {
  const bool shows = gState.Sizing && !IsRectEmpty(&R);
  if (shows && EqualRect(&R, &gState.FrameOnScreen)) return;
  if (!shows) {
    if (!IsRectEmpty(&gState.FrameOnScreen) && FSizingFrame) FSizingFrame->HideFrame();
    gState.FrameOnScreen = TRect{};
    return;
  }
  const Integer n = std::max<Integer>(2, EditViewInfo()->GetBorderWidth(false));
  TRect d = R;
  if (GetShadow()) {
    d.right -= uiContainerShadowWidth;
    d.bottom -= uiContainerShadowWidth;
  }
  if (!FSizingFrame) FSizingFrame = std::make_unique<TuiSizingFrame>();
  FSizingFrame->ShowFrame(d, n);
  gState.FrameOnScreen = R;
  gState.LastFrame = R;
}

void TuiCustomEditPopupWindow::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TuiCustomPopupWindow::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  TuiCustomEditPopupWindowViewInfo* vi = EditViewInfo();
  const TPoint p{X, Y};
  if (PtInRect(&vi->CloseButtonRect, p) && vi->CloseButtonState != uiCloseButtonPressed) {
    SetCloseButtonState(uiCloseButtonPressed);
    return;
  }
  TPoint d;
  if (!HasOwnCapture() || !vi->GetSizingHitTest(X, Y, d) || (d.x == 0 && d.y == 0)) return;
  gState.Popup = this;
  gState.Directions = d;
  gState.Grab = TPoint{d.x == -1 ? X : GetWidth() - X, d.y == -1 ? Y : GetHeight() - Y};
  gState.Sizing = true;
  gState.LastFrame = TRect{};
  ShowPointer(SizingCursor(d));
  DrawSizingFrame(BoundsRect());
}

// The pointer changes with the property at once: the window layer asks a window for its cursor
// before the mouse move that changes the property, and not at all while the mouse is captured.
void TuiCustomEditPopupWindow::ShowPointer(TCursor ACursor) {
  SetCursor(ACursor);
  if (Screen != nullptr && Screen->Cursor() == crDefault) ::SetCursor(Screen->Cursors(ACursor));
}

void TuiCustomEditPopupWindow::ShowSizingCursor(Integer X, Integer Y) {
  TPoint d;
  if (EditViewInfo()->GetSizingHitTest(X, Y, d)) {
    ShowPointer(SizingCursor(d));
    gState.CursorShown = true;
  } else if (gState.CursorShown) {
    ShowPointer(crDefault);
    gState.CursorShown = false;
  }
}

void TuiCustomEditPopupWindow::MouseMove(TShiftState Shift, int X, int Y) {
  TuiCustomPopupWindow::MouseMove(Shift, X, Y);
  TuiCustomEditPopupWindowViewInfo* vi = EditViewInfo();
  if (!gState.Sizing || gState.Popup != this) {
    if (!IsRectEmpty(&vi->CloseButtonRect)) {
      const bool over = PtInRect(&vi->CloseButtonRect, TPoint{X, Y});
      if (!over && vi->CloseButtonState != uiCloseButtonNormal) SetCloseButtonState(uiCloseButtonNormal);
      else if (over && Shift.Empty() && vi->CloseButtonState == uiCloseButtonNormal) SetCloseButtonState(uiCloseButtonHot);
    }
    ShowSizingCursor(X, Y);
    return;
  }
  const TPoint d = gState.Directions;
  const Integer width = GetWidth(), height = GetHeight();
  const TPoint g{d.x == -1 ? gState.Grab.x : width - gState.Grab.x, d.y == -1 ? gState.Grab.y : height - gState.Grab.y};
  Integer dx = X - g.x, dy = Y - g.y;
  const TRect& grip = vi->SizeGripHitRect;
  if (!IsRectEmpty(&grip)) {
    // Inside the window only a press on the grip follows the mouse outwards; the frame waits for
    // the mouse to pass the window's edge.
    const bool onGrip = PtInRect(&grip, g);
    if (d.x == 1 && dx > 0 && X <= width && !(onGrip && X >= grip.left && X < grip.right)) dx = 0;
    if (d.y == 1 && dy > 0 && Y <= height && !(onGrip && Y >= grip.top && Y < grip.bottom)) dy = 0;
  }
  TRect r = BoundsRect();
  if (d.x == -1) r.left += dx;
  else if (d.x == 1) r.right += dx;
  if (d.y == -1) r.top += dy;
  else if (d.y == 1) r.bottom += dy;
  Integer w = r.right - r.left, h = r.bottom - r.top;
  if (!CanResize(w, h) || (w == width && h == height)) return;
  r = BoundsRect();
  if (IsLeftGripCorner(vi->SizeGripCorner)) r.left = r.right - w;
  else r.right = r.left + w;
  if (IsTopGripCorner(vi->SizeGripCorner)) r.top = r.bottom - h;
  else r.bottom = r.top + h;
  // At least one pixel of the popup stays beside the editor.
  const TRect o = OwnerScreenBounds();
  r.left = std::min(r.left, o.right - 1);
  r.right = std::max(r.right, o.left + 1);
  const TRect wa = GetWorkAreaAtPoint(ClientToScreen(TPoint{X, Y}));
  r.left = std::max(r.left, wa.left);
  r.top = std::max(r.top, wa.top);
  r.right = std::min(r.right, wa.right);
  r.bottom = std::min(r.bottom, wa.bottom);
  const TRect bounds = BoundsRect();
  if (!EqualRect(&r, &bounds)) {
    FEdit->SetPopupSizeStored(true);
    FEdit->SetPopupResized(true);
    DrawSizingFrame(r);
  }
}

void TuiCustomEditPopupWindow::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TuiCustomPopupWindow::MouseUp(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  TuiCustomEditPopupWindowViewInfo* vi = EditViewInfo();
  if (gState.Sizing && gState.Popup == this) {
    if (HasOwnCapture()) ReleaseCapture();
    gState.Sizing = false;
    DrawSizingFrame(TRect{});
    const TRect r = gState.LastFrame;
    if (!IsRectEmpty(&r)) SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
    Rebuild();
    ShowSizingCursor(X, Y);
    return;
  }
  if (vi->CloseButtonState != uiCloseButtonPressed) return;
  if (!PtInRect(&vi->CloseButtonRect, TPoint{X, Y})) {
    SetCloseButtonState(uiCloseButtonNormal);
    return;
  }
  if (CloseQuery()) {
    FEdit->CloseUp(pcrOther);
    if (!GetVisible()) {
      // Closed: the next opening shows the button at rest, not pressed.
      vi->CloseButtonState = uiCloseButtonNormal;
      return;
    }
  }
  SetCloseButtonState(uiCloseButtonHot);
}

// Escape gives the mouse capture up (the base): a sizing under way ends there, its frame erased and
// its size dropped, so that no frame waits on the screen for a release that does not come.
// The form sees its controls' keys first: the editor's toggle keys act before a control (a list
// would take Alt+Up as Up). Enter and Escape wait for CM_DIALOGKEY, which comes only when the
// focused control does not want them itself.
void TuiCustomEditPopupWindow::KeyDown(Word& Key, TShiftState Shift) {
  if (Key == VK_ESCAPE && gState.Sizing && gState.Popup == this) {
    gState.Sizing = false;
    gState.LastFrame = TRect{};
    DrawSizingFrame(TRect{});
  }
  TuiCustomPopupWindow::KeyDown(Key, Shift);
  if (Key != 0 && Key != VK_RETURN && Key != VK_ESCAPE && PopupIsShown(this)) FEdit->ProcessPopupKey(Key, Shift);
}

// A default or cancel button of the hosted control comes first. While the popup holds the mouse
// capture, Escape only gives it up (KeyDown). Enter then goes to the focused control's own key
// handling (a list taking its highlighted item), and closes the popup only when that leaves it; the
// control has seen the key then, so it does not come to it a second time.
void TuiCustomEditPopupWindow::CMDialogKey(TMessage& M) {
  Inherited(TuiCustomEditPopupWindow::StaticClass(), M);
  Word key = static_cast<Word>(M.WParam);
  if (M.Result != 0 || (key != VK_RETURN && key != VK_ESCAPE) || !PopupIsShown(this) || HasOwnCapture()) return;
  const TShiftState shift = KeyDataToShiftState(M.LParam);
  if (key == VK_RETURN) {
    TWinControl* focused = FindControl(GetFocus());
    if (focused != nullptr && focused != this && IsWindowWithin(this, focused->WindowHandle())) {
      M.Result = 1;
      TControlKeyDown::Run(focused, key, shift);
      if (key == 0 || !PopupIsShown(this)) return;
    }
  }
  FEdit->ProcessPopupKey(key, shift);
  if (key == 0) M.Result = 1;
}

void TuiCustomEditPopupWindow::MouseLeave(TControl* AControl) {
  TuiCustomPopupWindow::MouseLeave(AControl);
  if (AControl != this) return;
  SetCloseButtonState(uiCloseButtonNormal);
  if (!gState.Sizing) {
    SetCursor(crDefault);
    gState.CursorShown = false;
  }
}

// ---- the popup edit's window ----

TuiPopupEditPopupWindow::TuiPopupEditPopupWindow(TWinControl* AOwnerControl)
    : TuiCustomEditPopupWindow(AOwnerControl, new TuiPopupEditPopupWindowViewInfo()) {}
