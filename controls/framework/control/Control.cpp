/*
 * Gives windowed controls a common base for painting, focus, borders, context menus, mouse capture
 * and dragging. A button press passes through WndProc to MouseDown, which takes the focus and may
 * prepare a drag; MouseMove starts it once the pointer leaves the start zone, and MouseUp, Escape
 * or WM_CANCELMODE ends it. FDragAndDropState records the stage: ddsNone, ddsStarting or
 * ddsInProcess. Event handlers may destroy the control, so methods that go on after such calls
 * hold a TLinkGuard and stop when it is no longer alive.
 */
#include "controls/framework/control/Control.h"

#include <algorithm>

#include "controls/framework/base/FormDesigner.h"
#include "controls/framework/painters/CustomPainter.h"
#include "controls/framework/control/DragAndDrop.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Menus.h"
#include "platform/ui/VirtualKeys.h"

DEFINE_METACLASS(TuiControl)

BEGIN_MESSAGE_TABLE(TuiControl)
  MESSAGE_HANDLER(WM_PAINT, &TuiControl::WMPaint)
  MESSAGE_HANDLER(WM_ERASEBKGND, &TuiControl::WMEraseBkgnd)
  MESSAGE_HANDLER(WM_NCCALCSIZE, &TuiControl::WMNCCalcSize)
  MESSAGE_HANDLER(WM_SETCURSOR, &TuiControl::WMSetCursor)
  MESSAGE_HANDLER(WM_CONTEXTMENU, &TuiControl::WMContextMenu)
  MESSAGE_HANDLER(WM_CANCELMODE, &TuiControl::WMCancelMode)
  MESSAGE_HANDLER(WM_GETDLGCODE, &TuiControl::WMGetDlgCode)
  MESSAGE_HANDLER(CN_KEYDOWN, &TuiControl::CNKeyDown)
  MESSAGE_HANDLER(CN_SYSKEYDOWN, &TuiControl::CNSysKeyDown)
  MESSAGE_HANDLER(CM_COLORCHANGED, &TuiControl::CMColorChanged)
  MESSAGE_HANDLER(CM_CURSORCHANGED, &TuiControl::CMCursorChanged)
  MESSAGE_HANDLER(CM_FONTCHANGED, &TuiControl::CMFontChanged)
  MESSAGE_HANDLER(CM_MOUSEENTER, &TuiControl::CMMouseEnter)
  MESSAGE_HANDLER(CM_MOUSELEAVE, &TuiControl::CMMouseLeave)
  MESSAGE_HANDLER(CM_TEXTCHANGED, &TuiControl::CMTextChanged)
  MESSAGE_HANDLER(CM_VISIBLECHANGED, &TuiControl::CMVisibleChanged)
  MESSAGE_HANDLER(CM_DESIGNHITTEST, &TuiControl::CMDesignHitTest)
  MESSAGE_HANDLER(UIM_METRICSCHANGED, &TuiControl::UIMMetricsChanged)
END_MESSAGE_TABLE

namespace {

using TLinkGuard = TuiObjectLinkGuard;

// LParam names the control the mouse entered or left; zero stands for the receiver itself.
TControl* ControlOfMessage(TuiControl* ASelf, const TMessage& M) {
  return M.LParam != 0 ? reinterpret_cast<TControl*>(M.LParam) : ASelf;
}

}  // namespace

TuiControl::TuiControl(TComponent* AOwner) : TCustomControl(AOwner) {
  FCanvas = std::make_unique<TuiCanvas>(Canvas());
  FDefaultCursor = GetCursor();
  FLookAndFeel = std::make_unique<TuiLookAndFeel>(this);
  FLookAndFeel->OnChanged = [this](TuiLookAndFeel* Sender, TuiLookAndFeelValues AChangedValues) {
    LookAndFeelChangeHandler(Sender, AChangedValues);
  };
  // Set before CreateScrollBars, so that the bars are made with the style already known.
  FScrollBars = ssBoth;
  CreateScrollBars();
  SetTabStop(MayFocus());
  // Both start equal, so the first WM_PAINT does not report a change of the parent background.
  FLastParentBackground = true;
  FParentBackground = true;
}

TuiControl::~TuiControl() {
  // A framework drag of the control ends while the control is still whole: its images go away
  // with it and OnEndDrag sees the control it was set on.
  EndDrag(false);
  // Nothing may run on the control any more: handlers up the stack see their link cleared.
  ResetObjectLinks(this);
  // A drag still open is ended as not accepted, and the capture is released next, so that no mouse
  // message is sent to a control being taken apart.
  FinishDragAndDrop(false);
  if (GetCaptureControl() == this) SetCaptureControl(nullptr);
  DestroyScrollBars();
  FFontListeners.clear();
  delete FDragImages;
  FDragImages = nullptr;
  FLookAndFeel.reset();
  FCanvas.reset();
}

void TuiControl::BeforeDestruction() {
  // The test keeps Destroying from running twice when the control has already been marked, for
  // example by its owner.
  if (!ComponentState().Contains(TComponentStateFlag::csDestroying)) Destroying();
}

void TuiControl::SetBorderStyle(TuiBorderStyle Value) {
  if (FBorderStyle == Value) return;
  FBorderStyle = Value;
  BoundsChanged();
}

void TuiControl::SetScrollBars(TScrollStyle Value) {
  if (FScrollBars == Value) return;
  FScrollBars = Value;
  BoundsChanged();
}

// Takes a TPopupMenu or an object with IuiPopupMenu; a component of another kind counts as null
// and clears the menu. The free notification moves from the old menu to the new one, and
// Notification uses it to drop a menu that is freed first.
void TuiControl::SetPopupMenu(TComponent* Value) {
  if (Value != nullptr && dynamic_cast<TPopupMenu*>(Value) == nullptr && dynamic_cast<IuiPopupMenu*>(Value) == nullptr)
    Value = nullptr;
  if (GetPopupMenu() == Value) return;
  if (GetPopupMenu() != nullptr) GetPopupMenu()->RemoveFreeNotification(this);
  TControl::SetPopupMenu(Value);
  if (Value != nullptr) Value->FreeNotification(this);
}

// A listener is kept once however often it is added, so one RemoveFontListener is enough.
// Listeners are not owned and have to remove themselves before they go away.
void TuiControl::AddFontListener(IuiFontListener* AListener) {
  if (std::find(FFontListeners.begin(), FFontListeners.end(), AListener) == FFontListeners.end())
    FFontListeners.push_back(AListener);
}

void TuiControl::RemoveFontListener(IuiFontListener* AListener) { std::erase(FFontListeners, AListener); }

// Makes AObject the part of the control that holds the mouse, or ends that with null. The old
// holder is told through DoCancelMode while it is still the current one. With null, the capture is
// released only if this control had it, so another control's capture is left alone.
void TuiControl::SetMouseCaptureObject(TObject* AObject) {
  if (FMouseCaptureObject == AObject) return;
  if (auto* old = dynamic_cast<IuiMouseCaptureObject*>(FMouseCaptureObject)) old->DoCancelMode();
  const bool hadCapture = GetCaptureControl() == this;
  FMouseCaptureObject = AObject;
  if (AObject != nullptr) SetCaptureControl(this);
  else if (hadCapture) SetCaptureControl(nullptr);
  // A drag that is only starting cannot go on without the capture. WM_CANCELMODE ends it through
  // WMCancelMode, whose own call with null returns at once because the field is already null.
  if (hadCapture && GetCaptureControl() != this && FDragAndDropState == ddsStarting) Perform(WM_CANCELMODE, 0, 0);
}

// Asks this control's popup menu first, then those of its parents, nearest first. Parents that are
// not TuiControl are passed over, but the walk goes on above them.
bool TuiControl::IsMenuShortCut(TWMKey& Key) {
  if (InDesignMode()) return false;
  for (TControl* control = this; control != nullptr; control = control->Parent()) {
    if (auto* ui = dynamic_cast<TuiControl*>(control); ui != nullptr && IsPopupMenuShortCut(ui->GetPopupMenu(), Key))
      return true;
  }
  return false;
}

void TuiControl::InvalidateRect(const TRect& R, bool AEraseBackground) {
  if (HandleAllocated()) ::InvalidateRect(WindowHandle(), &R, AEraseBackground);
}

bool TuiControl::BeingLoaded() const { return ComponentState().Contains(TComponentStateFlag::csLoading); }

// ---- virtual operations ----

bool TuiControl::ShowContextMenuAt(TComponent* AMenu, Integer X, Integer Y) {
  // An IuiPopupMenu is shown whatever its settings, a TPopupMenu only when AutoPopup is on. A null
  // menu fails both casts and gives false, so the caller can let the message pass on.
  if (auto* menu = dynamic_cast<IuiPopupMenu*>(AMenu)) {
    menu->ShowPopupAt(X, Y);
    return true;
  }
  if (auto* popup = dynamic_cast<TPopupMenu*>(AMenu); popup != nullptr && popup->AutoPopup()) {
    popup->PopupComponent = this;
    popup->Popup(X, Y);
    return true;
  }
  return false;
}

void TuiControl::AfterButtonDownMessage(TuiMouseButtonIndex AButton, Integer X, Integer Y) {
  // DetectDrag stands last because it waits on the mouse; the cheaper tests keep an ordinary click
  // from reaching it.
  if (GetDragMode() == dmAutomatic && AButton == uiLeftButton && GetCaptureControl() == this &&
      (!InDesignMode() || DesignTimeAutoDragAllowed(X, Y, {})) && CanDrag(X, Y) && DetectDrag(Handle()) == 1)
    BeginDrag(true);
  if (AButton == uiMiddleButton) ScrollContentWithMouse();
}

void TuiControl::EndMouseOperations() {
  // The drag is ended before the capture is given up, because SetMouseCaptureObject sends
  // WM_CANCELMODE when the capture goes while the state is still ddsStarting.
  FinishDragAndDrop(true);
  SetMouseCaptureObject(nullptr);
}

void TuiControl::NotifyDesignerOfChange() {
  if (!InDesignMode()) return;
  // A parent that is loading, writing or being destroyed also changes its children; such changes
  // are not the user's edits and must not mark the design as modified.
  for (TControl* c = this; c != nullptr; c = c->Parent())
    if (c->ComponentState().Contains(TComponentStateFlag::csLoading) ||
        c->ComponentState().Contains(TComponentStateFlag::csWriting) ||
        c->ComponentState().Contains(TComponentStateFlag::csDestroying))
      return;
  NotifyDesignerModified(this);
}

bool TuiControl::ClickMayFocus() { return !InDesignMode() && FFocusOnClick && MayFocus() && CanFocus(); }

Integer TuiControl::GetBorderSize() { return FBorderStyle == cbsNone ? 0 : PainterBorderThickness(); }

// The first source that applies wins: ExplicitBounds when not empty, then the client area, then
// the plain size. A control of 120 by 40 without a window gives {0, 0, 120, 40}.
void TuiControl::GetBounds(TRect& R) {
  if (!IsRectEmpty(&ExplicitBounds)) R = ExplicitBounds;
  else if (HandleAllocated()) R = GetClientRect();
  else R = TRect{0, 0, GetWidth(), GetHeight()};
}

Integer TuiControl::WheelScrollKind() { return VertScrollBarShown() ? 2 : 0; }

bool TuiControl::CanTakeFocus() {
  if (!CanFocus()) return false;
  TCustomForm* form = GetParentForm(this);
  // A control without a form is judged by its own CanFocus alone.
  return form == nullptr || (form->CanFocus() && form->GetEnabled() && form->GetVisible());
}

// Measured from FMouseDownPos, which MouseDown records; MouseMove begins the drag once this turns
// false.
bool TuiControl::InDragStartZone(Integer X, Integer Y) { return IsInDragThreshold(FMouseDownPos, X, Y); }

// ---- dynamic operations ----

void TuiControl::CancelMouseOperations() {
  FMouseButtonPressed = false;
  SetMouseCaptureObject(nullptr);
}

void TuiControl::DoFontChanged() {
  // The loop uses an index and reads the size again on each pass, because a listener may add
  // another from Changed and so move the vector's storage.
  for (std::size_t i = 0; i < FFontListeners.size(); ++i) FFontListeners[i]->Changed(this, Font());
  Invalidate();
}

bool TuiControl::GetDesignHitTest(Integer X, Integer Y, TShiftState Shift) {
  // While a drag or a press is going on the control keeps the mouse at design time, wherever the
  // pointer is; the arguments do not matter here.
  return FDragAndDropState != ddsNone || FMouseButtonPressed;
}

// ---- framework overrides ----

void TuiControl::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  // Keeps the control's own painting out of its child windows, the scroll bars among them.
  Params.Style |= WS_CLIPCHILDREN;
}

void TuiControl::CreateWnd() {
  // The flag is on only while the window is being built, and the catch block clears it when
  // creation fails, so a later attempt does not start with it set.
  FCreatingWindow = true;
  try {
    // Asked here rather than in the constructor, where the virtual call would reach only this class.
    if (HasDragPictures()) ControlStyle.Include(csDisplayDragImage);
    TCustomControl::CreateWnd();
    CheckScrollBarsCreation();
    SetUpScrollBars();
  } catch (...) {
    FCreatingWindow = false;
    throw;
  }
  FCreatingWindow = false;
}

void TuiControl::DestroyWindowHandle() {
  TCustomControl::DestroyWindowHandle();
  // The window cannot receive the button release any more, so a click begun on it is forgotten.
  ControlState.Exclude(csClicked);
}

void TuiControl::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == GetPopupMenu()) SetPopupMenu(nullptr);
}

// Replaces the inherited handling of a left press when automatic drag is on or the designer lets
// the control have the mouse. The steps after it react to what the message did and are skipped if
// a handler destroyed the control.
void TuiControl::WndProc(TMessage& Message) {
  TLinkGuard link(this);
  if ((Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK) && !Dragging() &&
      ((InDesignMode() && GetDesignHitTest(XPos(Message), YPos(Message), TShiftState{ssLeft})) ||
       (!InDesignMode() && GetDragMode() == dmAutomatic))) {
    // The press goes to the control's own handlers (the drag starts only after DetectDrag), unless
    // it lands on a graphic child, which gets it as usual.
    if (!IsControlMouseMsg(Message)) {
      // These steps stand in for the inherited ones that are bypassed: take the capture, mark the
      // button as down, dispatch. Without them the control would miss the moves and the release
      // that follow.
      if (ControlStyle.Contains(csCaptureMouse)) SetCaptureControl(this);
      ControlState.Include(csLButtonDown);
      Dispatch(&Message);
      if (link.Alive()) ControlState.Exclude(csLButtonDown);
    }
  } else {
    TCustomControl::WndProc(Message);
  }
  if (!link.Alive()) return;
  switch (Message.Msg) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      FocusChanged();
      break;
    case WM_PAINT:
      // A changed background setting is noticed only after painting; the new value is stored first
      // so that the next WM_PAINT does not report it again.
      if (FParentBackground != FLastParentBackground) {
        FLastParentBackground = FParentBackground;
        ParentBackgroundChanged();
      }
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
      TPoint p{XPos(Message), YPos(Message)};
      // The message carries 16-bit coordinates: a wider control asks where the cursor really is.
      if (GetWidth() > 32768 || GetHeight() > 32768) {
        GetCursorPos(&p);
        p = ScreenToClient(p);
      }
      const TuiMouseButtonIndex button = Message.Msg == WM_LBUTTONDOWN   ? uiLeftButton
                                         : Message.Msg == WM_RBUTTONDOWN ? uiRightButton
                                                                         : uiMiddleButton;
      AfterButtonDownMessage(button, p.x, p.y);
      break;
    }
    default:
      break;
  }
}

// Works in a fixed order: focus, drag preparation, MouseDownFinished, then the inherited method,
// which runs the user's handler. Each step can destroy the control, so the link is tested between
// them.
void TuiControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  FMouseDownPos = TPoint{X, Y};
  FMouseDownRefused = false;
  TLinkGuard link(this);
  if (ClickMayFocusAt(X, Y) && !Shift.Contains(ssDouble)) {
    const TRect before = BoundsRect();
    SetFocus();
    if (!link.Alive()) return;
    // The form may already count the control as active although its window lacks the focus;
    // SetFocus then changes nothing and the window is focused directly.
    if (TCustomForm* form = GetParentForm(this); form != nullptr && form->GetActiveControl() == this && !Focused())
      ::SetFocus(Handle());
    // When the focus was refused, for example by another control that would not let it go, the
    // press is dropped and FMouseDownRefused records it.
    if (!Focused() && !AllowMouseDownWithoutFocus()) {
      FMouseDownRefused = true;
      if (GetCaptureControl() == this) SetCaptureControl(nullptr);
      return;
    }
    // Taking the focus can move the control, as when a parent scrolls it into view. If Left went
    // from 100 to 80, X 5 becomes 25, the same point on the screen.
    X += before.left - GetLeft();
    Y += before.top - GetTop();
  }
  if (Button == mbLeft && !Shift.Contains(ssDouble) && StartDragAndDrop(TPoint{X, Y})) {
    // With immediate start the drag runs from the press; otherwise it waits in ddsStarting until
    // MouseMove sees the pointer leave the start zone.
    if (GetDragAndDropObject()->GetImmediateStart()) BeginDragAndDrop();
    else SetDragAndDropState(ddsStarting);
  } else {
    FinishDragAndDrop(false);
  }
  if (!link.Alive()) return;
  MouseDownFinished(Button, Shift, X, Y);
  if (!link.Alive()) return;
  TCustomControl::MouseDown(Button, Shift, X, Y);
  // A handler may have given the capture away; the release would then not arrive here and the flag
  // would stay on.
  if (link.Alive() && GetCaptureControl() == this) FMouseButtonPressed = true;
}

void TuiControl::MouseMove(TShiftState Shift, int X, int Y) {
  const TCursor keep = FDefaultCursor;
  SetCursor(GetCurrentCursor(X, Y));
  // SetCursor is used for the cursor at this point only, so the default is put back in case it was
  // overwritten.
  FDefaultCursor = keep;
  TLinkGuard link(this);
  TCustomControl::MouseMove(Shift, X, Y);
  if (!link.Alive()) return;
  if (FDragAndDropState == ddsStarting && !InDragStartZone(X, Y)) BeginDragAndDrop();
  // Tested separately from the start above, so the move that begins a drag is also its first step.
  if (FDragAndDropState == ddsInProcess) {
    bool accepted = false;
    DragAndDrop(TPoint{X, Y}, accepted);
  }
}

void TuiControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  FMouseButtonPressed = false;
  TLinkGuard link(this);
  // Ends the drag as accepted before the inherited method runs the user's handler, which therefore
  // sees the control without a drag in progress.
  EndMouseOperations();
  if (link.Alive()) TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TuiControl::Paint() {
  if (FBorderStyle == cbsSingle) {
    TRect r;
    GetBounds(r);
    PaintPainterBorder(r);
    GetClientBounds(r);
    // After the border is drawn, painting is limited to the area inside it, so the contents cannot
    // cover it.
    FCanvas->IntersectClipRect(r);
  }
  TCustomControl::Paint();
  RefreshOwnScrollPartsState();
}

void TuiControl::Resize() {
  TCustomControl::Resize();
  BoundsChanged();
}

void TuiControl::KeyDown(Word& Key, TShiftState Shift) {
  // Escape cancels a drag but still goes on to the inherited handler.
  if (Key == VK_ESCAPE) FinishDragAndDrop(false);
  TCustomControl::KeyDown(Key, Shift);
}

void TuiControl::DoContextPopup(const TPoint& MousePos, bool& Handled) {
  if (OnContextPopup) OnContextPopup(this, MousePos, Handled);
  if (Handled) return;
  // The position -1, -1 means that the menu was asked for by keyboard; it then opens at the client
  // area's top left corner.
  const bool keyboard = MousePos.x == -1 && MousePos.y == -1;
  const TPoint p = ClientToScreen(keyboard ? TPoint{0, 0} : MousePos);
  Handled = ShowContextMenuAt(GetPopupMenu(), p.x, p.y);
}

// ---- messages ----

void TuiControl::WMPaint(TMessage& M) {
  // The drag image would be painted over: it is hidden while the control paints.
  TDragObject* drag = CurrentDragObject();
  if (drag != nullptr) drag->HideDragImage();
  Inherited(TuiControl::StaticClass(), M);
  // Painting may have ended the drag, so the object is shown again only if it is still the current
  // one.
  if (drag != nullptr && CurrentDragObject() == drag) drag->ShowDragImage();
}

void TuiControl::WMEraseBkgnd(TMessage& M) {
  if (HasOwnBackground()) Inherited(TuiControl::StaticClass(), M);
  else M.Result = 1;
}

void TuiControl::WMNCCalcSize(TMessage& M) {
  Inherited(TuiControl::StaticClass(), M);
  // Posted, not sent: the new client size takes effect only after this message returns, and
  // UIMMetricsChanged runs later with it in place.
  if (HandleAllocated()) PostMessage(WindowHandle(), UIM_METRICSCHANGED, 0, 0);
}

void TuiControl::WMSetCursor(TMessage& M) {
  if (InDesignMode() && FDragAndDropState == ddsNone) {
    TPoint p;
    GetCursorPos(&p);
    p = ScreenToClient(p);
    if (GetDesignHitTest(p.x, p.y, TShiftState{ssLeft})) {
      ::SetCursor(Screen->Cursors(GetCurrentCursor(p.x, p.y)));
      M.Result = 1;
      return;
    }
  }
  Inherited(TuiControl::StaticClass(), M);
}

void TuiControl::WMContextMenu(TMessage& M) {
  if (M.Result != 0) return;
  if (!InDesignMode()) {
    TPoint p{XPos(M), YPos(M)};
    if (!(p.x == -1 && p.y == -1)) {
      p = ScreenToClient(p);
      const TRect client = GetClientRect();
      // A click on the non-client area, such as a system scroll bar, is left to the inherited
      // handler and does not open the control's menu.
      if (!PtInRect(&client, p)) {
        Inherited(TuiControl::StaticClass(), M);
        return;
      }
    }
    TLinkGuard link(this);
    bool handled = false;
    DoContextPopup(p, handled);
    M.Result = handled ? 1 : 0;
    // Leaves at once if a handler destroyed the control, since the inherited call below would use
    // it.
    if (handled || !link.Alive()) return;
  }
  Inherited(TuiControl::StaticClass(), M);
}

void TuiControl::WMCancelMode(TMessage& M) {
  TLinkGuard link(this);
  Inherited(TuiControl::StaticClass(), M);
  if (!link.Alive()) return;
  FinishDragAndDrop(false);
  CancelMouseOperations();
}

void TuiControl::WMGetDlgCode(TMessage& M) {
  // Built from zero and not from the inherited answer, so FKeys alone decides. The codes are
  // separate bits, each added at most once: arrows and characters give 0x01 + 0x80 = 0x81. Tab is
  // left out while Ctrl is down.
  LRESULT code = 0;
  if (FKeys.Contains(kAll)) code += DLGC_WANTALLKEYS;
  if (FKeys.Contains(kArrows)) code += DLGC_WANTARROWS;
  if (FKeys.Contains(kChars)) code += DLGC_WANTCHARS;
  if (FKeys.Contains(kTab) && GetKeyState(VK_CONTROL) >= 0) code += DLGC_WANTTAB;
  M.Result = code;
}

namespace {
TWMKey KeyOf(const TMessage& M) {
  TWMKey key;
  key.Msg = M.Msg;
  key.CharCode = static_cast<Word>(M.WParam);
  key.KeyData = M.LParam;
  return key;
}
}  // namespace

// Menu shortcuts come first. During a drag the other keys are swallowed, except that Escape is
// passed on as WM_KEYDOWN so that KeyDown can cancel the drag.
void TuiControl::CNKeyDown(TMessage& M) {
  TWMKey key = KeyOf(M);
  if (IsMenuShortCut(key)) {
    M.Result = 1;
    return;
  }
  if (FDragAndDropState != ddsNone) {
    M.Result = 1;
    if (M.WParam == VK_ESCAPE) Perform(WM_KEYDOWN, M.WParam, M.LParam);
    return;
  }
  Inherited(TuiControl::StaticClass(), M);
}

void TuiControl::CNSysKeyDown(TMessage& M) {
  TWMKey key = KeyOf(M);
  if (IsMenuShortCut(key)) {
    M.Result = 1;
    return;
  }
  Inherited(TuiControl::StaticClass(), M);
}

void TuiControl::CMColorChanged(TMessage& M) {
  DoColorChanged();
  Inherited(TuiControl::StaticClass(), M);
}

void TuiControl::CMCursorChanged(TMessage& M) {
  CursorChanged();
  Inherited(TuiControl::StaticClass(), M);
}

void TuiControl::CMFontChanged(TMessage& M) {
  // Runs first so that the inherited handling of the new font is finished when DoFontChanged tells
  // the listeners.
  Inherited(TuiControl::StaticClass(), M);
  DoFontChanged();
}

void TuiControl::CMMouseEnter(TMessage& M) {
  Inherited(TuiControl::StaticClass(), M);
  MouseEnter(ControlOfMessage(this, M));
}

void TuiControl::CMMouseLeave(TMessage& M) {
  Inherited(TuiControl::StaticClass(), M);
  MouseLeave(ControlOfMessage(this, M));
}

void TuiControl::CMTextChanged(TMessage& M) {
  Inherited(TuiControl::StaticClass(), M);
  TextChanged();
}

void TuiControl::CMVisibleChanged(TMessage& M) {
  Inherited(TuiControl::StaticClass(), M);
  VisibleChanged();
}

void TuiControl::CMDesignHitTest(TMessage& M) {
  Inherited(TuiControl::StaticClass(), M);
  // Asked only when the inherited handler did not claim the point; its positive answer is never
  // overruled.
  if (M.Result == 0) M.Result = GetDesignHitTest(XPos(M), YPos(M), KeysToShiftState(M.WParam)) ? 1 : 0;
}

// ---- the painter's border ----

Integer TuiControl::PainterBorderThickness() {
  const auto painter = GetPainter();
  // Without a painter the border takes no room, in line with PaintPainterBorder, which then draws
  // nothing.
  return painter != nullptr ? painter->BorderThickness() : 0;
}

void TuiControl::PaintPainterBorder(const TRect& R) {
  if (const auto painter = GetPainter()) painter->PaintControlBorder(FCanvas.get(), R);
}
