#include "controls/editors/base/EditChangeEventsCatcher.h"

#include "controls/framework/base/RegisteredClasses.h"

DEFINE_METACLASS(TuiEditChangeEventsCatcher)

TuiEditChangeEventsCatcher::TuiEditChangeEventsCatcher(TComponent* AEdit)
    : FEditComponent(AEdit), FEdit(RequireEditHost(AEdit, "A change events catcher")) {}

void TuiEditChangeEventsCatcher::Lock(bool ALock, bool AInvokeOnUnlock) {
  if (ALock) {
    if (FLockCount == 0) FChangePending = FEditValueChangedPending = false;
    ++FLockCount;
    return;
  }
  if (FLockCount == 0) return;
  if (--FLockCount > 0 || !AInvokeOnUnlock) return;
  const TComponentState state = FEditComponent->ComponentState();
  if (state.Contains(TComponentStateFlag::csLoading) || state.Contains(TComponentStateFlag::csDestroying)) return;
  // Taken before firing: a handler that holds the events again starts a fresh record, which must
  // not swallow the edit-value change still to fire here.
  const bool change = FChangePending, editValueChanged = FEditValueChangedPending;
  FChangePending = FEditValueChangedPending = false;
  auto assigned = [this](TNotifyEvent TuiCustomEditProperties::*AEvent) {
    TuiCustomEditProperties* own = FEdit->OwnProperties();
    TuiCustomEditProperties* effective = FEdit->EffectiveProperties();
    return (own != nullptr && own->*AEvent) || (effective != nullptr && effective->*AEvent);
  };
  // OnChange may free the editor, and this catcher with it.
  const TuiObjectLinkGuard link(FEditComponent);
  if (change && assigned(&TuiCustomEditProperties::OnChange)) FEdit->FireChange();
  if (!link.Alive()) return;
  if (editValueChanged && assigned(&TuiCustomEditProperties::OnEditValueChanged)) FEdit->FireEditValueChanged();
}
