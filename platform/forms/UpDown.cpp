/*
 * Wraps the native up-down arrows and keeps an associated control, the buddy, showing the position
 * as a number. The fields are replayed into each new window by CreateWnd, which then takes the
 * buddy; DestroyWnd saves the position for the next one. Writing to the buddy can run its
 * handlers, and those may free the up-down, so the setters that write there hold a guard and ask
 * it before touching members again.
 */
#include "platform/forms/UpDown.h"

#include <algorithm>

#include "platform/forms/ControlGuard.h"
#include "platform/rtl/PropInfo.h"

DEFINE_METACLASS(TUpDown)

BEGIN_MESSAGE_TABLE(TUpDown)
  MESSAGE_HANDLER(CN_HSCROLL, &TUpDown::CNScroll)
  MESSAGE_HANDLER(CN_VSCROLL, &TUpDown::CNScroll)
END_MESSAGE_TABLE

BEGIN_PUBLISHED_TABLE(TUpDown)
  Prop("Associate", &Self::GetAssociate, &Self::SetAssociate),
  Prop("Max", &Self::GetMax, &Self::SetMax).Default(100),
  Prop("Min", &Self::GetMin, &Self::SetMin).Default(0),
  Prop("Orientation", &Self::GetOrientation, &Self::SetOrientation).Default(udVertical),
  Prop("Position", &Self::GetPosition, &Self::SetPosition).Default(0),
  Prop("Wrap", &Self::GetWrap, &Self::SetWrap).Default(false),
  Prop("OnClick", &Self::OnClick),
END_PUBLISHED_TABLE

TUpDown::TUpDown(TComponent* AOwner) : TWinControl(AOwner) { SetBounds(0, 0, 17, 25); }

void TUpDown::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  CreateSubClass(Params, UPDOWN_CLASS);
  // The window writes the number into the buddy itself, without thousands separators, which
  // matches the plain digits of std::to_string in SetPosition.
  Params.Style |= UDS_ARROWKEYS | UDS_SETBUDDYINT | UDS_NOTHOUSANDS;
  if (FWrap) Params.Style |= UDS_WRAP;
  if (FOrientation == udHorizontal) Params.Style |= UDS_HORZ;
}

void TUpDown::CreateWnd() {
  TWinControl::CreateWnd();
  // Range, then position, then buddy: once the window has a buddy to write to, it already holds
  // the stored values.
  SendMessage(WindowHandle(), UDM_SETRANGE32, static_cast<WPARAM>(FMin), FMax);
  SendMessage(WindowHandle(), UDM_SETPOS32, 0, FPosition);
  if (FAssociate != nullptr) TakeBuddy();
}

// The window takes the buddy and sits against its right edge, as high as the buddy: an up-down
// associated before it had a parent, or before its form showed, moves there once it has a window.
void TUpDown::TakeBuddy() {
  TWinControl* buddyParent = FAssociate->Parent();
  if (buddyParent != nullptr) {
    const TRect b = FAssociate->BoundsRect();
    TPoint at{b.right, b.top};
    // Bounds count from the up-down's own parent, so the corner of a buddy on another parent is
    // mapped by way of the screen. On the same parent, a buddy at 10, 20 sized 100 by 21 puts the
    // up-down at 110, 20, 21 high.
    if (buddyParent != Parent()) at = Parent()->ScreenToClient(buddyParent->ClientToScreen(at));
    SetBounds(at.x, at.y, GetWidth(), b.bottom - b.top);
  }
  SendMessage(WindowHandle(), UDM_SETBUDDY, reinterpret_cast<WPARAM>(FAssociate->Handle()), 0);
}

void TUpDown::DestroyWnd() {
  FPosition = GetPosition();
  TWinControl::DestroyWnd();
}

void TUpDown::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FAssociate) {
    // Forgotten here, so that no later SetPosition writes to a freed buddy.
    FAssociate = nullptr;
    if (HandleAllocated()) SendMessage(WindowHandle(), UDM_SETBUDDY, 0, 0);
  }
}

void TUpDown::SetAssociate(TWinControl* Value) {
  if (FAssociate != nullptr) FAssociate->RemoveFreeNotification(this);
  FAssociate = Value;
  if (Value == nullptr) {
    if (HandleAllocated()) SendMessage(WindowHandle(), UDM_SETBUDDY, 0, 0);
    return;
  }
  Value->FreeNotification(this);
  const TControlGuard guard(this);  // the buddy's OnChange may free this up-down
  if (HandleAllocated()) TakeBuddy();
  // The buddy shows the position at once.
  if (guard.Alive() && !FComponentState.Contains(TComponentStateFlag::csLoading))
    Value->SetText(std::to_string(GetPosition()));
}

void TUpDown::SetMin(Integer Value) {
  FMin = Value;
  if (HandleAllocated()) SendMessage(WindowHandle(), UDM_SETRANGE32, static_cast<WPARAM>(FMin), FMax);
}

void TUpDown::SetMax(Integer Value) {
  FMax = Value;
  if (HandleAllocated()) SendMessage(WindowHandle(), UDM_SETRANGE32, static_cast<WPARAM>(FMin), FMax);
}

Integer TUpDown::GetPosition() const {
  return FHandle != nullptr ? static_cast<Integer>(SendMessage(FHandle, UDM_GETPOS32, 0, 0)) : FPosition;
}

void TUpDown::SetPosition(Integer Value) {
  // Min may lie above Max, which std::clamp does not allow, so the two are put in order first: a
  // range of 10 to 0 takes 4 as it is and cuts 12 to 10.
  FPosition = std::clamp(Value, std::min(FMin, FMax), std::max(FMin, FMax));
  const TControlGuard guard(this);  // the buddy's OnChange may free this up-down
  if (HandleAllocated()) SendMessage(WindowHandle(), UDM_SETPOS32, 0, FPosition);
  if (guard.Alive() && FAssociate != nullptr && !FComponentState.Contains(TComponentStateFlag::csLoading))
    FAssociate->SetText(std::to_string(FPosition));
}

void TUpDown::SetWrap(bool Value) {
  if (FWrap == Value) return;
  FWrap = Value;
  // Wrapping is a style given in CreateParams, so it takes a new window.
  RecreateWnd();
}

void TUpDown::SetOrientation(TUDOrientation Value) {
  if (FOrientation == Value) return;
  FOrientation = Value;
  RecreateWnd();
}

void TUpDown::CNScroll(TMessage& M) {
  const Integer pos = GetPosition();
  // Worked out before FPosition is overwritten: from 5 to 6 gives btNext, from 6 to 5 btPrev.
  const TUDBtnType button = pos >= FPosition ? btNext : btPrev;
  const bool moved = pos != FPosition;
  FPosition = pos;
  // The closing SB_ENDSCROLL is no click of its own. OnClick comes last, as its handler may free
  // this up-down.
  if (moved && LOWORD(static_cast<DWORD>(M.WParam)) != SB_ENDSCROLL && OnClick) OnClick(this, button);
}
