// The editor's value life cycle: modification rights, applying values, validation, posting,
// entering and leaving, focus changes and change events.
#include "controls/editors/EditErrors.h"
#include "controls/editors/control/CustomEdit.h"
#include "controls/editors/control/EditFinally.h"
#include "controls/editors/values/VariantRoutines.h"
#include "controls/framework/base/RegisteredClasses.h"
#include "platform/forms/Forms.h"
#include "platform/ui/SystemMetrics.h"

// ---- modified flags ----

void TuiCustomEdit::SetValueModified(bool Value) {
  // A new modification makes any earlier validation worthless. Clearing the flag leaves
  // FChangedSinceEnter alone, so the editor still knows it was changed during this visit.
  FValueModified = Value;
  if (Value) {
    FValueValidated = false;
    FChangedSinceEnter = true;
  }
}

void TuiCustomEdit::SetChangedSinceEnter(bool Value) {
  FChangedSinceEnter = Value;
  // A value unchanged since entry cannot be modified, so both flags fall together. Setting true
  // does not touch FValueModified.
  if (!Value) FValueModified = false;
}

// The pairs form a stack, so nested callers must pop in reverse order. FValueValidated is not
// saved.
void TuiCustomEdit::PushModifiedFlags() { FModifiedFlags.emplace_back(FChangedSinceEnter, FValueModified); }

void TuiCustomEdit::PopModifiedFlags() {
  if (FModifiedFlags.empty()) return;
  FChangedSinceEnter = FModifiedFlags.back().first;
  // The plain setter is needed: SetValueModified(true) would also clear FValueValidated and set
  // FChangedSinceEnter, spoiling the pair just restored.
  SetPlainValueModified(FModifiedFlags.back().second);
  FModifiedFlags.pop_back();
}

void TuiCustomEdit::SetModifiedByUser() {
  SetValueModified(true);
  if (FClickLock == 0) Click();
}

// ---- modification rights ----

bool TuiCustomEdit::CanEditValue() {
  TuiCustomEditProperties* p = EffectiveProperties();
  // In place the properties decide alone. Otherwise an explicitly assigned ReadOnly outranks the
  // data binding's provider, which must agree on both questions.
  if (IsInPlaceEditor()) return p->CanModifyValue();
  if (p->AssignedValues()->ReadOnly()) return !p->GetReadOnly();
  IuiEditDefaultValuesProvider* provider = FDataBinding->GetValuesProvider();
  return provider->EditableDefault() && provider->MayEnterEditState();
}

bool TuiCustomEdit::StartEditing() {
  if (!CanStartEditing()) return false;
  // Once the binding is modified, permission was given and OnEditing is not asked again.
  if (FDataBinding->IsModified()) return true;
  bool canEdit = CanEditValue();
  // The former value is restored at the end, so a nested call does not clear the flag for the
  // outer one.
  const bool wasStarting = FEditingStart;
  FEditingStart = true;
  bool result = false;
  WithFinally(
      [&] {
        if (IsInPlaceEditor()) {
          // While the lock is held, ChangeEditValue and TrySetEditValue return at once, so an
          // OnEditing handler cannot replace the value through them.
          HoldValueSetting(true);
          WithFinally([&] { if (canEdit && OnEditing) TuiEditEditingEvent(this->OnEditing)(this, canEdit); },
                      [&] { HoldValueSetting(false); });
          result = canEdit;
        } else if (FDataBinding->IsValueInEditState()) {
          FDataBinding->EditWhileUnfocused();
          result = canEdit;
        } else {
          // The handler can veto by setting canEdit to false; EnterEditState is then not called.
          if (canEdit && OnEditing) TuiEditEditingEvent(this->OnEditing)(this, canEdit);
          if (canEdit) {
            HoldValueSetting(true);
            WithFinally([&] { result = FDataBinding->EnterEditState(); }, [&] { HoldValueSetting(false); });
          }
        }
      },
      [&] { FEditingStart = wasStarting; });
  return result;
}

// ---- values ----

void TuiCustomEdit::ApplyEditValue(const Variant& V) {
  // Changes made by code need no permission; those made for the user do, and are dropped when it
  // is refused.
  if (FUserValueChange && !StartEditing()) return;
  bool changed = false;
  // The types must match as well: an integer 1 and a string "1" count as different. Without
  // compare support changed stays false, and no event is fired from here.
  if (EffectiveProperties()->SupportsValueCompare())
    changed = !(VarType(FEditValue) == VarType(V) && VariantsEqual(FEditValue, V));
  FEditValue = V;
  RebuildDisplayValue();
  // A user's value becomes modified and awaits validation. A value set by code becomes the new
  // unmodified state.
  if (FUserValueChange) SetValueModified(true);
  else SetChangedSinceEnter(false);
  if (changed) {
    HandleEditValueChanged();
    if (!EffectiveProperties()->UsesInnerEditChange()) HandleChange();
  }
}

void TuiCustomEdit::ApplyDisplayValue(const Variant& V) {
  // Storing the display value can disturb the flags, and it must not decide whether the value
  // counts as modified.
  PushModifiedFlags();
  WithFinally([&] { StoreDisplayValue(V); }, [&] { PopModifiedFlags(); });
}

void TuiCustomEdit::ChangeEditValue(const Variant& V) {
  if (FValueSettingLock > 0) return;
  // Unlike TrySetEditValue, this holds Click back while the value is being set.
  HoldClick(true);
  WithFinally(
      [&] {
        if (!FUserValueChange || StartEditing()) ApplyEditValue(V);
      },
      [&] { HoldClick(false); });
}

void TuiCustomEdit::TrySetEditValue(const Variant& V) {
  if (FValueSettingLock > 0) return;
  if (!FUserValueChange || StartEditing()) ApplyEditValue(V);
}

void TuiCustomEdit::ClearValue() {
  Variant v;
  GetClearValue(v);
  ChangeEditValue(v);
}

void TuiCustomEdit::GetCurrentValue(Variant& V) {
  // While the user is typing, FEditValue may lag behind, so the value is taken from
  // GetModifiedValue until it is validated.
  if (Focused() && !FValueValidated && FValueModified) GetModifiedValue(V);
  else GetEditValue(V);
}

AnsiString TuiCustomEdit::InnerEditText() {
  AnsiString s;
  ReadInnerEditText(s);
  return s;
}

void TuiCustomEdit::InnerEditChanged() {
  if (Focused()) SetValueModified(true);
  else if (EffectiveProperties()->ChangedEventDepth() == 0) FDataBinding->EditWhileUnfocused();
  HandleChange();
}

// ---- change events ----

void TuiCustomEdit::HandleChange() {
  if (IsLoading() || IsBeingDestroyed()) return;
  TuiCustomEditProperties* p = EffectiveProperties();
  if (FProperties->OnChange || p->OnChange) {
    // A locked catcher records the event instead of firing it. In place, the handler sees both
    // flags as true, and the former pair returns even if it throws.
    if (FChangeEventsCatcher->IsLocked()) {
      FChangeEventsCatcher->RecordChange();
    } else if (IsInPlaceEditor()) {
      PushModifiedFlags();
      FChangedSinceEnter = true;
      FValueModified = true;
      WithFinally([&] { FireChange(); }, [&] { PopModifiedFlags(); });
    } else {
      FireChange();
    }
  }
  // Editors without value comparison have no other moment to report an edit value change, so it is
  // reported with each change, even when no OnChange is assigned.
  if (!p->UsesInnerEditChange() && !p->SupportsValueCompare()) HandleEditValueChanged();
}

void TuiCustomEdit::HandleEditValueChanged() {
  if (IsLoading() || IsBeingDestroyed()) return;
  TuiCustomEditProperties* p = EffectiveProperties();
  if (!FProperties->OnEditValueChanged && !p->OnEditValueChanged) return;
  if (FChangeEventsCatcher->IsLocked()) {
    FChangeEventsCatcher->RecordEditValueChanged();
  } else if (IsInPlaceEditor()) {
    PushModifiedFlags();
    FChangedSinceEnter = true;
    FValueModified = true;
    WithFinally([&] { FireEditValueChanged(); }, [&] { PopModifiedFlags(); });
  } else {
    FireEditValueChanged();
  }
}

// ---- validation and posting ----

bool TuiCustomEdit::ValidatePendingValue(bool ARaiseOnError) {
  // Nothing is pending when the value is unmodified or already validated, so repeated calls cost
  // nothing.
  if (!FValueModified || FValueValidated) return true;
  FValidating = true;
  bool result = true;
  WithFinally(
      [&] {
        Variant display(InnerEditText());
        bool error = false;
        AnsiString errorText;
        TuiCustomEditProperties* p = EffectiveProperties();
        if (p->CanValidate()) p->ValidateDisplayValue(display, errorText, error, this);
        result = !error;
        if (error) {
          // ValidateDisplayValue may have altered the text; it goes back into the inner edit just
          // when it differs from what is there.
          auto pushBack = [&] {
            if (InnerEditText() != VarToStr(display)) {
              PushValueToInnerEdit(display);
              if (GetVisible()) {
                SelectWholeValue();
                if (!InnerEditShown()) RefreshDrawnValue();
              }
            }
          };
          // Run as the final step because ReportValidationError normally throws, and the text must
          // be put back regardless.
          if (ARaiseOnError) WithFinally([&] { ReportValidationError(errorText, true); }, pushBack);
          else pushBack();
          return;
        }
        if (FUserValueChange && !StartEditing()) return;
        ApplyDisplayValue(display);
        if (!IsInPlaceEditor() && !Focused()) SetValueModified(false);
        FValueValidated = true;
      },
      [&] { FValidating = false; });
  return result;
}

bool TuiCustomEdit::CanPostEditValue() {
  return !ComponentState().Contains(TComponentStateFlag::csDesigning) && FDataBinding->CanPostValue();
}

void TuiCustomEdit::WriteEditValue(bool AValidate) {
  if (AValidate) {
    // Switched off so that validating does not ask StartEditing, then restored even on an
    // exception. Validation stands outside the try below, so a rejected value reaches the caller
    // in place too.
    const bool user = FUserValueChange;
    FUserValueChange = false;
    bool valid = false;
    WithFinally([&] { valid = ValidatePendingValue(true); }, [&] { FUserValueChange = user; });
    if (!valid) return;
  }
  try {
    BeginPosting();
    WithFinally(
        [&] {
          if (IsInPlaceEditor()) {
            if (OnPostEditValue) TNotifyEvent(this->OnPostEditValue)(this);
            // Follows the handler, so a failed post leaves the value marked as modified.
            SetChangedSinceEnter(false);
          } else if (FDataBinding->IsModified()) {
            Variant v;
            GetEditValue(v);
            FDataBinding->PutValue(v);
          }
        },
        [&] { EndPosting(); });
  } catch (...) {
    // In place the host's posting failure ends here; the flags keep their values.
    if (IsInPlaceEditor()) return;
    // An empty text and false keep this call from throwing an error of its own; it brings the
    // focus back and selects the value, and then the original exception goes on.
    ReportValidationError(AnsiString(), false);
    throw;
  }
}

void TuiCustomEdit::ReportValidationError(const AnsiString& AErrorText, bool ACanAbort) {
  if (!CanFocus()) {
    // An editor that cannot take the focus gives the user no way to correct the value, so it
    // counts as validated and is not rejected again.
    FValueValidated = true;
  } else if (GetVisible()) {
    if (!Focused()) {
      // DoEnter, ExitEdit and FocusChanged look at this flag and skip their work, so fetching the
      // focus back starts no new visit and no second validation.
      FFocusingForValidation = true;
      WithFinally(
          [&] {
            if (InnerControl() != nullptr && InnerControl()->CanFocus()) InnerControl()->SetFocus();
            else TuiContainer::SetFocus();
          },
          [&] { FFocusingForValidation = false; });
    }
    SelectWholeValue();
  }
  if (EffectiveProperties()->BeepOnError) MessageBeep(0);
  if (!AErrorText.empty()) throw EuiEditValidationError(AErrorText);
  // EAbort stops the operation without a message of its own, for a rejection that has no text.
  if (ACanAbort) throw EAbort("Operation aborted");
}

// ---- entering and leaving ----

void TuiCustomEdit::DoEnter() {
  const TuiObjectLinkGuard link(this);  // OnEnter may free the editor
  if (!IsBeingDestroyed() && !FFocusingForValidation) EnterEdit();
  if (link.Alive()) QuickRecalcContainer(false);
}

void TuiCustomEdit::EnterEdit() {
  const TuiObjectLinkGuard link(this);
  PushModifiedFlags();
  WithFinally(
      [&] {
        TuiContainer::DoEnter();
        if (!link.Alive()) return;
        if (SynchronizeOnFocus()) FDataBinding->SynchronizeEditor();
        // Saved after synchronizing, so a reset returns to the value as it stood on entry and not
        // to an older one.
        if (EffectiveProperties()->CanRestoreValue()) GetEditValue(FSavedEditValue);
        if (SynchronizeOnFocus()) RebuildDisplayValue();
      },
      [&] {
        if (!link.Alive()) return;
        PopModifiedFlags();
        // After the pop, so that a visit starts unmodified whatever was on the stack.
        FValueModified = false;
      });
}

void TuiCustomEdit::DoExit() {
  const bool user = FUserValueChange;
  // Validation and posting on the way out must not count as the user's change, or they would ask
  // for editing rights again.
  FUserValueChange = false;
  // OnExit may free the editor: then nothing of it is touched.
  TuiObjectLinkGuard link(this);
  WithFinally([&] { ExitEdit(true); }, [&] {
    if (link.Alive()) FUserValueChange = user;
  });
}

void TuiCustomEdit::ExitEdit(bool AFireExit) {
  if (IsBeingDestroyed() || FFocusingForValidation) return;
  PushModifiedFlags();
  HoldChangeEvents(true);
  // These tell the catch block what is still to be undone. Each is cleared before its undo step,
  // so an exception from a change handler during the unlock does not release the lock twice.
  bool eventsHeld = true, flagsPushed = true;
  auto release = [&] {
    if (eventsHeld) {
      eventsHeld = false;
      HoldChangeEvents(false, true);
    }
  };
  try {
    if (!ValidatePendingValue(true)) {
      release();
      flagsPushed = false;
      PopModifiedFlags();
      return;
    }
    // In place, posting is left to the host.
    if (!IsInPlaceEditor() && CanPostEditValue()) WriteEditValue(false);
    // Held events come out after posting but before OnExit, so change handlers run before the exit
    // handler.
    release();
    if (SynchronizeOnFocus()) FDataBinding->SynchronizeEditor();
    RefreshDrawnValue();
    QuickRecalcContainer(false);
    flagsPushed = false;
    PopModifiedFlags();
    if (AFireExit) {
      TuiObjectLinkGuard link(this);
      try {
        TuiContainer::DoExit();
      } catch (...) {
        if (link.Alive()) FValueModified = false;
        throw;
      }
      if (!link.Alive()) return;
    }
    SetValueModified(false);
    PushModifiedFlags();
    PopModifiedFlags();
  } catch (...) {
    release();
    if (flagsPushed) PopModifiedFlags();
    throw;
  }
}

void TuiCustomEdit::FocusChanged() {
  if (IsBeingDestroyed() || FFocusingForValidation) return;
  // While WM_KILLFOCUS is handled, FFocusLeaving overrides what Focused still answers. The
  // comparison with the remembered state then drops repeated notices.
  const bool focused = Focused() && !FFocusLeaving;
  if (focused == FRememberedFocus) return;
  FRememberedFocus = focused;
  TuiContainer::FocusChanged();
  AfterFocusChanged();
}

void TuiCustomEdit::AfterFocusChanged() {
  RefreshDrawnValue();
  // False means no exception: a rejected text is just put back as validation left it.
  if (IsValidationNeededOnFocusLoss()) ValidatePendingValue(false);
}

bool TuiCustomEdit::IsValidationNeededOnFocusLoss() {
  TCustomForm* form = GetParentForm(this);
  if (form == nullptr) return false;
  const TModalResult result = form->ModalResult();
  // A modal form that is already hidden with a result other than cancel is being accepted, so the
  // pending value must be checked now.
  if (!form->GetVisible() && form->Modal() && result != mrNone && result != mrCancel) return true;
  if (FRememberedFocus || !HandleAllocated()) return false;
  // The other case is an editor that is the single control placed directly on its form, when the
  // focus went to a window under the same top-level window.
  auto* parentForm = dynamic_cast<TCustomForm*>(Parent());
  if (parentForm == nullptr || parentForm->ControlCount() != 1) return false;
  // Climbs from child to parent until it meets a window without WS_CHILD, the top-level one.
  auto topOf = [](HWND W) {
    while (W != nullptr && (GetWindowLong(W, GWL_STYLE) & WS_CHILD) != 0) W = ::GetParent(W);
    return W;
  };
  const HWND focus = GetFocus();
  return focus != nullptr && topOf(WindowHandle()) == topOf(focus);
}

// ---- Esc ----

bool TuiCustomEdit::CanRestoreByEscape() {
  return FDataBinding->GetValuesProvider()->ValueLivesInSource() || EffectiveProperties()->CanRestoreValue();
}

void TuiCustomEdit::ResetEditValue() {
  if (!FValueModified || !EffectiveProperties()->CanRestoreValue()) return;
  HoldChangeEvents(true);
  WithFinally(
      [&] {
        FValueModified = false;
        // The value saved on entry is the fallback; a value living in the source is read from
        // there afresh.
        Variant v = FSavedEditValue;
        if (FDataBinding->GetValuesProvider()->ValueLivesInSource()) FDataBinding->GetStoredValue(v);
        TrySetEditValue(v);
        // Needed after the setting, because a value applied by code clears FChangedSinceEnter.
        SetChangedSinceEnter(true);
        SelectWholeValue();
        // Posts within the event lock, so change handlers run when the restored value has already
        // been written.
        if (EffectiveProperties()->ImmediatePost && CanPostEditValue()) WriteEditValue(false);
      },
      [&] { HoldChangeEvents(false, true); });
}
