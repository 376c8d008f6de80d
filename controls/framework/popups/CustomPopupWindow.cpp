/*
 * Runs popup windows that hang from an anchor control: sizes, places and shows them, gives them
 * the focus or leaves it alone, and closes them again. Popup enters the window in a shared list of
 * shown popups and may then run its own message loop; ClosePopup takes it off the list and hides
 * it. That list, not the window's visibility, decides whether a popup counts as shown, and
 * Deactivate and the window tests at the end walk it. Anchor and focused control are watched
 * through free notifications, since either can go before the popup.
 */
#include "controls/framework/popups/CustomPopupWindow.h"

#include "controls/framework/containers/ContainerUnit.h"
#include "controls/framework/base/ControlSupport.h"
#include "platform/forms/Forms.h"
#include "platform/ui/WinUser.h"

DEFINE_METACLASS(TuiCustomPopupWindow)

BEGIN_MESSAGE_TABLE(TuiCustomPopupWindow)
  MESSAGE_HANDLER(WM_ACTIVATEAPP, &TuiCustomPopupWindow::WMActivateApp)
  MESSAGE_HANDLER(WM_ERASEBKGND, &TuiCustomPopupWindow::WMEraseBkgnd)
  MESSAGE_HANDLER(UIM_POPUPCLOSE, &TuiCustomPopupWindow::UIMPopupClose)
  MESSAGE_HANDLER(UIM_POPUPAGAIN, &TuiCustomPopupWindow::UIMPopupAgain)
  MESSAGE_HANDLER(CM_MOUSEENTER, &TuiCustomPopupWindow::CMMouseEnter)
  MESSAGE_HANDLER(CM_MOUSELEAVE, &TuiCustomPopupWindow::CMMouseLeave)
END_MESSAGE_TABLE

namespace {

// Raises the popup-operation counter for a scope.
struct TPopupOperation {
  // The destructor lowers the counter again, so the pair stays balanced even when an exception
  // leaves the scope.
  TPopupOperation() { uiBeginPopupOperation(); }
  ~TPopupOperation() { uiEndPopupOperation(); }
};

bool IsTopMostWindow(HWND AWnd) { return (GetWindowLongPtr(AWnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

// The first tab-stop control of AParent in tab order, at any depth.
TWinControl* FirstTabStop(TWinControl* AParent) {
  for (TWinControl* c : AParent->GetTabOrderList())
    if (c->GetTabStop() && c->CanFocus()) return c;
  // With nothing focusable inside, Popup falls back to focusing the popup itself.
  return nullptr;
}

}  // namespace

TuiCustomPopupWindow::TuiCustomPopupWindow(TWinControl* AOwnerControl)
    : TuiCustomPopupWindow(AOwnerControl, TuiContainerStyle::Factory(), new TuiContainerViewInfo()) {}

// The popup takes over AViewInfo and releases it in its destructor, so the caller must not delete
// it or share it with another popup.
TuiCustomPopupWindow::TuiCustomPopupWindow(TWinControl* AOwnerControl, const TuiContainerStyleFactory& AStyleClass,
                                           TuiContainerViewInfo* AViewInfo)
    : TuiPopupWindow(), FAnchorControl(AOwnerControl), FViewInfo(AViewInfo) {
  SetFormStyle(fsNormal);
  SetVisible(false);
  FStyle.reset(AStyleClass(this, false, nullptr, 0));
  FStyle->OnChanged = [this](TObject* Sender) { StyleChanged(Sender); };
  KeyPreview = true;
  // The anchor may go first (a form freed while its editor's popup lives on): the popup forgets it.
  if (FAnchorControl) FAnchorControl->FreeNotification(this);
}

// Two separate tests rather than an else, because one control can be both the anchor and the
// focused control and then both pointers must be cleared.
void TuiCustomPopupWindow::Notification(TComponent* AComponent, TOperation Operation) {
  TuiPopupWindow::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FAnchorControl) FAnchorControl = nullptr;
  if (AComponent == FFocusedControl) FFocusedControl = nullptr;
}

TuiCustomPopupWindow::~TuiCustomPopupWindow() {
  // Flagged first: the hooks pass over a popup that is going, and its window is not made again for
  // the mode it leaves.
  Destroying();
  SetPopupMode(TPopupMode::pmNone);
  // Deactivate and IsWindowWithin dereference the entries of the list, so a dying popup must not
  // stay on it.
  uiUnlistPopup(this);
  FViewInfo.reset();
  // Unhooked before the style is released, so that the style cannot call StyleChanged on a popup
  // being torn down.
  FStyle->OnChanged = nullptr;
  FStyle.reset();
}

// Means listed, not visible: true from just before showing until the start of closing, and also
// for a moment while CreateWnd makes the window.
bool PopupIsShown(TuiCustomPopupWindow* AWindow) { return uiPopupListed(AWindow); }

// Posts instead of sending, so the caller's handler finishes before UIMPopupClose closes the
// popup. A null popup or one without a window is passed over.
void PostPopupCloseRequest(TuiCustomPopupWindow* APopup) {
  if (APopup && APopup->HandleAllocated()) PostMessage(APopup->WindowHandle(), UIM_POPUPCLOSE, 0, 0);
}

void TuiCustomPopupWindow::SetPopupFocusedControl(TWinControl* AControl) {
  FFocusedControl = AControl;
  if (FFocusedControl && FFocusedControl != this) FFocusedControl->FreeNotification(this);
}

// IsWindowVisible also looks at the parent windows, so an anchor on a hidden page or form counts
// as not shown and Popup refuses to open.
bool TuiCustomPopupWindow::OwnerControlShown() {
  return FAnchorControl && FAnchorControl->HandleAllocated() && IsWindowVisible(FAnchorControl->WindowHandle());
}

bool TuiCustomPopupWindow::HasOwnCapture() { return HandleAllocated() && GetCapture() == WindowHandle(); }

// Locks nest: after two locks and one unlock the popup is still locked. A surplus unlock is
// ignored, so the count does not drop below zero.
void TuiCustomPopupWindow::LockDeactivate(bool ALock) {
  if (ALock) ++FDeactivateLock;
  else if (FDeactivateLock > 0) --FDeactivateLock;
}

// AnchorBounds is in the parent's client coordinates when the anchor is a child window, and is
// returned unchanged otherwise. With the parent's client origin at (100, 200), the bounds (10, 10,
// 60, 30) become (110, 210, 160, 230).
void TuiCustomPopupWindow::GetOwnerScreenBounds(TRect& R) {
  R = AnchorBounds;
  if (!FAnchorControl || !FAnchorControl->HandleAllocated() || !HasChildWindowStyle(FAnchorControl->WindowHandle()))
    return;
  if (TWinControl* parent = FAnchorControl->Parent()) {
    const TPoint tl = parent->ClientToScreen(TPoint{R.left, R.top});
    const TPoint br = parent->ClientToScreen(TPoint{R.right, R.bottom});
    R = TRect{tl.x, tl.y, br.x, br.y};
  }
}

// Cuts the popup down to the work area instead of shifting it. With the left edge at 0, an x of
// -20 and a width of 200 become 0 and 180; with the right edge at 1000, an x of 900 leaves a width
// of 100.
void TuiCustomPopupWindow::CorrectBoundsToWorkArea(TPoint& P) {
  if (!LimitsSizeToWorkArea()) return;
  const TRect r = GetWorkAreaAtPoint(P);
  Integer w = GetWidth(), h = GetHeight();
  if (P.x < r.left) {
    w -= r.left - P.x;
    P.x = r.left;
  }
  if (P.y < r.top) {
    h -= r.top - P.y;
    P.y = r.top;
  }
  h = std::min(h, r.bottom - P.y);
  SetWidth(std::min(w, r.right - P.x));
  // The height is read back below because constraints may refuse it. If 50 is wanted, 80 is kept
  // and the work area's top is 0, P.y becomes -30, so the bottom edge still lies at 50.
  SetHeight(h);
  // Constraints kept the height: a popup at the top of the work area moves by what it kept.
  if (GetHeight() != h && P.y == r.top) P.y += h - GetHeight();
}

// Does nothing for a popup already listed or an anchor that is not visible. When the popup takes
// the focus and RunsModal is set, the call returns only after the loop below ends.
void TuiCustomPopupWindow::Popup(TWinControl* AFocusedControl) {
  if (PopupIsShown(this) || !OwnerControlShown()) return;
  InitPopup();
  // The size must be known before the origin is worked out, and the correction that follows may
  // change both.
  CalculateSize();
  TPoint p{};
  ComputePopupOrigin(p);
  CorrectBoundsToWorkArea(p);
  {
    // The flag is dropped by a destructor, so the early return below clears it too. The block ends
    // before the modal loop, which therefore runs with the flag down.
    uiSetPopupShowing(true);
    struct TDone {
      ~TDone() { uiSetPopupShowing(false); }
    } done;
    // Listed before anything is shown, so that handlers run by DoShowing and Show already find the
    // popup shown.
    uiListPopup(this);
    DoShowing();
    SetBounds(p.x, p.y, GetWidth(), GetHeight());
    Show();
    // Showing may have closed it again (the deactivation of the popup it was opened from): a
    // hidden popup is not focused.
    if (!PopupIsShown(this) || !GetVisible()) return;
    // Puts the origin back in case showing moved the window, while reading width and height anew
    // keeps a size changed meanwhile.
    SetBounds(p.x, p.y, GetWidth(), GetHeight());
    // The requested control wins only if it can take the focus and is a tab stop; next comes the
    // first tab stop inside, then the popup itself.
    if (FTakesFocus) {
      if (AFocusedControl && AFocusedControl->CanFocus() && AFocusedControl->GetTabStop())
        FFocusedControl = AFocusedControl;
      else if (TWinControl* first = FirstTabStop(this))
        FFocusedControl = first;
      else
        FFocusedControl = this;
    } else {
      FFocusedControl = AFocusedControl;
    }
    if (FFocusedControl && FFocusedControl != this) FFocusedControl->FreeNotification(this);
    // A popup that does not take the focus and names no control leaves the keyboard where it is:
    // its window is never active, so focus put there would be lost when it hides.
    if (FFocusedControl) FFocusedControl->SetFocus();
    else if (FTakesFocus) SetFocus();
    TCustomForm* ownerForm = FAnchorControl ? GetParentForm(FAnchorControl) : nullptr;
    // A popup that takes no focus always goes topmost; one that does follows its owner form, so it
    // is not hidden behind a topmost form.
    const bool topmost = ownerForm == nullptr || (ownerForm->HandleAllocated() && IsTopMostWindow(ownerForm->WindowHandle())) ||
                         !FTakesFocus;
    SetWindowPos(WindowHandle(), topmost ? HWND_TOPMOST : HWND_TOP, 0, 0, 0, 0,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
  }
  // Cleared before DoShowed: a result left from the last run would end the loop at once, while one
  // set in DoShowed still counts.
  SetModalResult(mrNone);
  DoShowed();
  if (!FTakesFocus || !RunsModal) return;
  TOwnModalLoop loop;
  while (GetVisible() && !Application->Terminated()) {
    MSG msg;
    // Swallows Alt+Enter, Alt and Alt+Space before they are dispatched. The first peek leaves the
    // message queued, so other system keys go through normally.
    if (PeekMessage(&msg, nullptr, WM_SYSKEYDOWN, WM_SYSKEYDOWN, PM_NOREMOVE) &&
        (msg.wParam == VK_RETURN || msg.wParam == VK_MENU || msg.wParam == VK_SPACE))
      PeekMessage(&msg, nullptr, WM_SYSKEYDOWN, WM_SYSKEYDOWN, PM_REMOVE);
    // The program is asked to end: the drop-down closes as its user's Esc would close it.
    const bool quit = loop.QuitAsked() && ModalResult() == mrNone;
    if (quit) SetModalResult(mrCancel);
    if (ModalResult() != mrNone) {
      // CloseQuery may refuse. The result is then reset so the loop goes on, and the loop object
      // is told if it was a request to quit that was refused.
      if (CloseQuery()) {
        ModalCloseUp();
      } else {
        SetModalResult(mrNone);
        if (quit) loop.Refused();
      }
    }
    // ModalCloseUp may just have hidden the popup, and HandleMessage could then wait for a message
    // that has no bearing on it.
    if (!GetVisible()) break;
    Application->HandleMessage();
  }
}

// Unlisting comes before hiding, so a second call made while the window goes, for instance from
// Deactivate, returns at the first test.
void TuiCustomPopupWindow::ClosePopup() {
  if (!PopupIsShown(this)) return;
  TPopupOperation operation;
  uiUnlistPopup(this);
  DoClosing();
  if (HandleAllocated()) ShowWindow(WindowHandle(), SW_HIDE);
  Hide();
  DoClosed();
  // Checked again, since the handlers run above may have destroyed the window. Capture left with
  // the popup or a window within it would keep mouse input away from the rest of the program.
  if (HandleAllocated()) {
    const HWND capture = GetCapture();
    if (capture && (capture == WindowHandle() || IsWindowWithin(this, capture))) ReleaseCapture();
  }
  // The popup may still be recorded as the active form although the focus has moved on; the form
  // that holds the focus is then told which control has it.
  if (Screen != nullptr && Screen->ActiveForm() == this) {
    const HWND focus = GetFocus();
    if (TWinControl* focused = FindControl(focus); focused && focused != this)
      if (TCustomForm* form = GetParentForm(focused); form && form != this) form->SetFocusedControl(focused);
  }
}

// Walks from the newest popup back to the active window and closes what lies after it: with A, B,
// C listed and B active, C closes and the walk stops at B. Then this popup closes itself, which
// does nothing if it is already off the list.
void TuiCustomPopupWindow::Deactivate() {
  if (DeactivateLocked()) return;
  const HWND active = GetActiveWindow();
  if (auto* shown = uiShownPopups()) {
    for (auto i = shown->size(); i-- > 0;) {
      // Closing one popup can take others off the list, so the index is tested against the current
      // size on each turn.
      if (i >= shown->size()) continue;
      TuiCustomPopupWindow* p = (*shown)[i];
      if (p->HandleAllocated() && p->WindowHandle() == active) break;
      if (p->HandleAllocated() && IsWindowEnabled(p->WindowHandle()) && !p->DeactivateLocked()) p->ClosePopup();
    }
    if (!shown->empty()) ClosePopup();
  }
}

// A focus in a nested popup counts as well, through IsWindowWithin. A popup that does not take the
// focus answers false.
bool TuiCustomPopupWindow::Focused() {
  if (!PopupIsShown(this) || !FTakesFocus || !HandleAllocated()) return false;
  const HWND focus = GetFocus();
  return focus == WindowHandle() || IsWindowWithin(this, focus);
}

bool TuiCustomPopupWindow::IsShortCut(TWMKey& Message) {
  if (TuiPopupWindow::IsShortCut(Message)) return true;
  TCustomForm* form = FAnchorControl ? GetParentForm(FAnchorControl) : nullptr;
  // Passes the shortcut on to the anchor's form, so its shortcuts work while the popup is open.
  // The test against this prevents endless recursion when the anchor sits on the popup itself.
  return form != nullptr && form != this && form->IsShortCut(Message);
}

void TuiCustomPopupWindow::KeyDown(Word& Key, TShiftState Shift) {
  // While the popup holds the mouse, Escape only ends the capture; zeroing the key keeps it from
  // also closing the popup.
  if (Key == VK_ESCAPE && PopupIsShown(this) && HasOwnCapture()) {
    ReleaseCapture();
    Key = 0;
    return;
  }
  TuiPopupWindow::KeyDown(Key, Shift);
}

void TuiCustomPopupWindow::Paint() { FViewInfo->PaintAll(UiCanvas()); }

void TuiCustomPopupWindow::VisibleChanged() {
  TuiPopupWindow::VisibleChanged();
  if (!FTakesFocus || !FAnchorControl || !HandleAllocated() || GetVisible()) return;
  TCustomForm* form = GetParentForm(FAnchorControl);
  // Focus goes to the anchor only if it landed on the bare form window, so a control the user has
  // moved to keeps it.
  if (form && form->HandleAllocated() && GetFocus() == form->WindowHandle() && FAnchorControl->CanFocus() &&
      !form->ComponentState().Contains(TComponentStateFlag::csDesigning))
    FAnchorControl->SetFocus();
}

void TuiCustomPopupWindow::CreateParams(TCreateParams& Params) {
  TuiPopupWindow::CreateParams(Params);
  if (FTakesFocus) {
    TCustomForm* form = FAnchorControl ? GetParentForm(FAnchorControl) : nullptr;
    if (form) Params.WndParent = form->Handle();
    // The popup must be able to reach beyond its parent's client area, which a child window
    // cannot.
    if (Params.Style & WS_CHILD) Params.Style = (Params.Style & ~WS_CHILD) | WS_POPUP;
    if (FStaysOnTop && (form == nullptr || IsTopMostWindow(form->Handle()))) Params.ExStyle |= WS_EX_TOPMOST;
  } else {
    // Never activated, by showing or by a click: the keyboard stays with the owner control, and
    // the desktop makes it a menu-like window that takes no input focus either.
    Params.Style = WS_CHILD;
    Params.ExStyle |= WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
    // A child-style window cannot be created without a parent, so the message window stands in
    // until CreateWnd moves the popup to the desktop.
    if (Params.WndParent == nullptr) Params.WndParent = GetMessageWindow()->Handle();
  }
  Params.Style |= WS_CLIPCHILDREN;
}

void TuiCustomPopupWindow::CreateWnd() {
  // Listed while the window is made, so that the hooks treat the new window as a popup.
  const bool listed = uiPopupListed(this);
  if (!listed) uiListPopup(this);
  struct TUnlist {
    TuiCustomPopupWindow* Self;
    bool Listed;
    ~TUnlist() {
      if (!Listed) uiUnlistPopup(Self);
    }
  } unlist{this, listed};
  // Set before the inherited call, which creates the window and its owner relation.
  SetPopupParent(FTakesFocus && FAnchorControl ? GetParentForm(FAnchorControl) : nullptr);
  TuiPopupWindow::CreateWnd();
  if (!FTakesFocus) ::SetParent(WindowHandle(), nullptr);
}

// Focus and topmost choices go into the window's creation parameters, hence the new window. The
// focused control is saved first, and for a modal popup the call to Popup returns only once it
// closes again.
void TuiCustomPopupWindow::Repopup() {
  const bool shown = PopupIsShown(this);
  TWinControl* focused = FFocusedControl;
  if (HandleAllocated()) RecreateWnd();
  if (shown) {
    ClosePopup();
    Popup(focused);
  }
}

void TuiCustomPopupWindow::SetTakesFocus(bool Value) {
  if (FTakesFocus == Value) return;
  FTakesFocus = Value;
  Repopup();
}

void TuiCustomPopupWindow::SetStaysOnTop(bool Value) {
  if (FStaysOnTop == Value) return;
  FStaysOnTop = Value;
  Repopup();
}

void TuiCustomPopupWindow::WMEraseBkgnd(TMessage& M) {
  // A result of 1 tells Windows the background is done, which avoids a flicker before Paint covers
  // it.
  if (ErasesBackground()) Inherited(TuiCustomPopupWindow::StaticClass(), M);
  else M.Result = 1;
}

void TuiCustomPopupWindow::UIMPopupClose(TMessage&) {
  // Locked until the anchor has been notified as well, so a deactivation caused by closing does
  // not start Deactivate's walk over other popups.
  LockDeactivate(true);
  struct TUnlock {
    TuiCustomPopupWindow* Self;
    ~TUnlock() { Self->LockDeactivate(false); }
  } unlock{this};
  ClosePopup();
  if (FAnchorControl && FAnchorControl->HandleAllocated())
    SendMessage(FAnchorControl->WindowHandle(), WM_SETFOCUS, 0, 0);
}

void TuiCustomPopupWindow::CMMouseEnter(TMessage& M) {
  Inherited(TuiCustomPopupWindow::StaticClass(), M);
  // A zero LParam means the mouse entered the popup itself; otherwise it carries the control
  // entered.
  MouseEnter(M.LParam ? reinterpret_cast<TControl*>(M.LParam) : this);
}

void TuiCustomPopupWindow::CMMouseLeave(TMessage& M) {
  Inherited(TuiCustomPopupWindow::StaticClass(), M);
  MouseLeave(M.LParam ? reinterpret_cast<TControl*>(M.LParam) : this);
}

// ---- window tests ----

bool IsWindowWithin(TWinControl* AControl, HWND AWnd) {
  // The control's own window does not count as within it; callers that want it compare handles
  // themselves, as IsControlWindowOrRelated does.
  if (AControl == nullptr || AWnd == nullptr || !AControl->HandleAllocated() || AWnd == AControl->WindowHandle())
    return false;
  if (IsChild(AControl->WindowHandle(), AWnd)) return true;
  // Goes through the child controls too, because a popup anchored to one of them is not a child
  // window that IsChild would find.
  for (Integer i = 0; i < AControl->ControlCount(); ++i)
    if (auto* child = dynamic_cast<TWinControl*>(AControl->Controls(i)))
      if (child->HandleAllocated() && (child->WindowHandle() == AWnd || IsWindowWithin(child, AWnd))) return true;
  auto* shown = uiShownPopups();
  if (shown == nullptr) return false;
  auto popupHolds = [&](TuiCustomPopupWindow* p) {
    return p->HandleAllocated() && (p->WindowHandle() == AWnd || IsWindowWithin(p, AWnd));
  };
  // For a popup, also counts popups whose anchor sits on it, so the drop-down of an editor inside
  // a popup belongs to that popup. The walk uses a copy, which later changes to the list do not
  // disturb.
  if (dynamic_cast<TuiCustomPopupWindow*>(AControl) != nullptr)
    for (TuiCustomPopupWindow* p : std::vector<TuiCustomPopupWindow*>(*shown))
      if (p != AControl && p->AnchorControl() && GetParentForm(p->AnchorControl()) == AControl && popupHolds(p))
        return true;
  for (TuiCustomPopupWindow* p : std::vector<TuiCustomPopupWindow*>(*shown))
    if (p->AnchorControl() == AControl && popupHolds(p)) return true;
  return false;
}

bool IsControlWindowOrRelated(TWinControl* AControl, HWND AWnd, bool AIncludeRelated) {
  if (AControl && AControl->HandleAllocated() && AControl->WindowHandle() == AWnd) return true;
  return AIncludeRelated && IsWindowWithin(AControl, AWnd);
}

bool IsOwnerFormWindow(TWinControl* AOwnerControl, HWND AWnd) {
  TCustomForm* form = AOwnerControl ? GetParentForm(AOwnerControl) : nullptr;
  if (form == nullptr) return false;
  if (IsControlWindowOrRelated(form, AWnd, true)) return true;
  if (form->Parent() != nullptr || !form->HandleAllocated()) return false;
  // A form embedded in other windows: the outermost of them counts.
  HWND outer = form->WindowHandle();
  while (HasChildWindowStyle(outer) && GetParent(outer) != nullptr) outer = GetParent(outer);
  // Climbing nowhere means the form is not embedded, and the test above has already answered for
  // its own windows.
  if (outer == form->WindowHandle()) return false;
  return AWnd == outer || IsChild(outer, AWnd);
}
