// A form's popup mode: the window that owns the form's window, so that the form stays above it
// and goes with it.
#include "platform/forms/Forms.h"

void TCustomForm::SetPopupMode(TPopupMode Value) {
  if (FPopupMode == Value) return;
  FPopupMode = Value;
  // A form on its way out keeps the window it has until it goes.
  if (HandleAllocated() && !ComponentState().Contains(TComponentStateFlag::csDestroying)) RecreateWnd();
}

void TCustomForm::SetPopupParent(TCustomForm* Value) {
  if (Value == this) Value = nullptr;
  if (FPopupParent == Value) return;
  if (FPopupParent) FPopupParent->RemoveFreeNotification(this);
  FPopupParent = Value;
  if (FPopupParent) {
    FPopupParent->FreeNotification(this);
    FPopupMode = TPopupMode::pmExplicit;
  }
  if (HandleAllocated()) RecreateWnd();
}

HWND TCustomForm::PopupOwnerWindow() {
  TCustomForm* owner = nullptr;
  if (FPopupMode == TPopupMode::pmExplicit) owner = FPopupParent;
  else if (FPopupMode == TPopupMode::pmAuto && Screen != nullptr) owner = Screen->ActiveForm();
  if (owner == nullptr || owner == this) return nullptr;
  return owner->Handle();
}
