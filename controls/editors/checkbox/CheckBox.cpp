// The check box editor's value and state, its creation and loading, and its outward settings.
#include "controls/editors/checkbox/CheckBox.h"

#include "controls/editors/checkbox/CheckBoxActionLink.h"
#include "controls/editors/control/EditFinally.h"
#include "controls/framework/base/RegisteredClasses.h"
#include "platform/forms/actions/CustomAction.h"
#include "platform/forms/Messages.h"
#include "platform/rtl/PropInfo.h"

DEFINE_METACLASS(TuiCustomCheckBox)
DEFINE_METACLASS(TuiCheckBox)

TClass TuiCustomCheckBoxProperties::ContainerClass() { return TuiCheckBox::StaticClass(); }

// Checked is left out of the stored form because State carries the same value, and can also say
// grayed, which a Boolean cannot.
BEGIN_PUBLISHED_TABLE(TuiCheckBox)
  Prop("AutoSize", &Self::GetAutoSize, &Self::SetAutoSize).Default(true),
  Prop("Caption", &Self::Caption, &Self::SetCaption).Stored(&Self::IsCaptionStored),
  Prop("Checked", &Self::GetChecked, &Self::SetChecked).Stored(false),
  Prop("DragCursor", &Self::DragCursor).Default(crDrag).WithIdents(CursorIdents()),
  Prop("DragMode", &Self::GetDragMode, &Self::SetDragMode).Default(dmManual),
  Prop("Properties", &Self::GetProperties, &Self::SetProperties),
  Prop("State", &Self::GetState, &Self::SetState).Default(TuiCheckBoxState::cbsUnchecked).Stored(&Self::IsStateStored),
  Prop("Style", &Self::GetStyle, &Self::SetStyle),
  Prop("StyleDisabled", &Self::GetStyleDisabled, &Self::SetStyleDisabled),
  Prop("StyleFocused", &Self::GetStyleFocused, &Self::SetStyleFocused),
  Prop("StyleHot", &Self::GetStyleHot, &Self::SetStyleHot),
  Prop("Transparent", &Self::GetTransparent, &Self::SetTransparent).Default(false),
  Prop("OnContextPopup", &Self::OnContextPopup),
  Prop("OnDragDrop", &Self::OnDragDrop),
  Prop("OnDragOver", &Self::OnDragOver),
  Prop("OnEditing", &Self::OnEditing),
  Prop("OnEndDrag", &Self::OnEndDrag),
  Prop("OnMouseEnter", &Self::OnMouseEnter),
  Prop("OnMouseLeave", &Self::OnMouseLeave),
  Prop("OnStartDrag", &Self::OnStartDrag),
END_PUBLISHED_TABLE

TuiCustomEditClasses TuiCustomCheckBox::ClassesFor(TClass APropertiesClass) {
  // Runs while the base constructor's arguments are being built, so it must not rely on the
  // object's fields.
  TuiCustomEditClasses c;
  c.Properties = APropertiesClass;
  c.DataBinding = TuiEditDataBinding::StaticClass();
  return c;
}

TuiCustomCheckBox::TuiCustomCheckBox(TComponent* AOwner, bool AIsInplace)
    : TuiCustomCheckBox(AOwner, AIsInplace, TuiCustomCheckBoxProperties::StaticClass()) {}

TuiCustomCheckBox::TuiCustomCheckBox(TComponent* AOwner, bool AIsInplace, TClass APropertiesClass)
    : TuiCustomEdit(AOwner, AIsInplace, ClassesFor(APropertiesClass)) {
  // Must follow the base constructor, since it uses the style, the Properties and the view info.
  SetupCheckBox();
}

// The base's part set-up has run by now; this is the check box's own share of it.
void TuiCustomCheckBox::SetupCheckBox() {
  // The container asked before this class could answer: a box shows its parent's colour.
  SetParentColor(UsesParentColorByDefault() && !IsInPlaceEditor() && !Style()->ValueIsAssigned(csvColor));
  // Without this flag the second press of a double click arrives as an ordinary click, so fast
  // clicking still counts each press.
  ControlStyle.Exclude(csDoubleClicks);
  SetWidth(121);
  Variant v;
  DisplayToEditValue(Variant(static_cast<Integer>(TuiCheckBoxState::cbsUnchecked)), v, false);
  // The base version is called by name to skip this class's override, whose Click and HandleChange
  // must not run during construction. The box state is therefore set by hand below.
  TuiCustomEdit::ApplyEditValue(v);
  CheckViewInfo()->BoxCheckState = GetState();
}

// ---- value and state ----

TuiCheckBoxState TuiCustomCheckBox::GetState() {
  // The state is not kept in a field but worked out from the edit value by the Properties. A
  // change of the Properties can thus change the state while the value stays the same.
  Variant v;
  GetEditValue(v);
  return CheckProperties()->CheckStateOf(v);
}

void TuiCustomCheckBox::SetState(TuiCheckBoxState Value) {
  if (IsLoading()) {
    // While loading, the Properties that translate states into values may not be read yet. The
    // last state given is remembered and Loaded applies it.
    FPendingState = {true, Value};
    return;
  }
  if (Value == GetState()) return;
  Variant v;
  // The edit value is whatever the Properties assign to the state, not the state's number.
  DisplayToEditValue(Variant(static_cast<Integer>(Value)), v, IsValueEditFocused());
  TrySetEditValue(v);
}

void TuiCustomCheckBox::DisplayToEditValue(const Variant& ADisplayValue, Variant& AEditValue, bool AEditFocused) {
  TuiCustomCheckBoxProperties* p = CheckProperties();
  // Something that is no ordinal, such as a text, becomes -1 and ends as Unassigned. With a
  // checked value of "Y", display value 1 gives "Y", while display value 5 gives Unassigned.
  const Integer state = VarIsOrdinal(ADisplayValue) ? VarToInteger(ADisplayValue) : -1;
  switch (state) {
    case 0:
      AEditValue = p->GetValueUnchecked();
      break;
    case 1:
      AEditValue = p->GetValueChecked();
      break;
    case 2:
      AEditValue = p->GetValueGrayed();
      break;
    default:
      AEditValue = Unassigned();
  }
}

bool TuiCustomCheckBox::StoresValueInSource() { return DataBinding()->GetValuesProvider()->ValueLivesInSource(); }

bool TuiCustomCheckBox::IsStateStored() {
  auto* action = dynamic_cast<TCustomAction*>(Action());
  if (action == nullptr) return true;
  // An action knows just checked and unchecked, so a grayed box always differs from it and is
  // stored. A state equal to the action's is left out, as the action supplies it again.
  const TuiCheckBoxState given = action->GetChecked() ? TuiCheckBoxState::cbsChecked : TuiCheckBoxState::cbsUnchecked;
  return given != GetState();
}

void TuiCustomCheckBox::ApplyActionChecked(bool Value) {
  // The change comes from the action, so the box must not answer with a click of its own. Change
  // events are held as well and let go without firing.
  HoldClick(true);
  HoldChangeEvents(true, true);
  WithFinally([&] { SetChecked(Value); },
              [&] {
                HoldChangeEvents(false, false);
                HoldClick(false);
              });
}

void TuiCustomCheckBox::CycleState() {
  // OnChange, fired as the events are let go, may free the box.
  const TuiObjectLinkGuard link(this);
  // Held so that the events fire after the new state is fully in place, not in the middle of
  // SetState.
  HoldChangeEvents(true, true);
  SetUserValueChange(true);
  WithFinally(
      [&] {
        // With grayed allowed the order is unchecked, grayed, checked, unchecked; otherwise the
        // box alternates between unchecked and checked. A grayed box moves to checked even when
        // grayed is not allowed.
        switch (GetState()) {
          case TuiCheckBoxState::cbsUnchecked:
            SetState(CheckProperties()->GetAllowGrayed() ? TuiCheckBoxState::cbsGrayed : TuiCheckBoxState::cbsChecked);
            break;
          case TuiCheckBoxState::cbsChecked:
            SetState(TuiCheckBoxState::cbsUnchecked);
            break;
          case TuiCheckBoxState::cbsGrayed:
            SetState(TuiCheckBoxState::cbsChecked);
            break;
        }
      },
      [&] {
        // Cleared before the events are let go, so handlers run outside the user's change.
        SetUserValueChange(false);
        HoldChangeEvents(false, true);
      });
  // Nothing of the box may be touched past this point if a handler freed it.
  if (!link.Alive()) return;
  // The conditions run in order: the pending value is validated only if it is to be posted at once
  // and can be, and written only if it passes.
  if (CheckProperties()->ImmediatePost && CanPostEditValue() && ValidatePendingValue(true)) WriteEditValue(false);
}

void TuiCustomCheckBox::ApplyEditValue(const Variant& V) {
  // Read before the base stores the new value, because GetState works from the stored value.
  const TuiCheckBoxState before = GetState();
  TuiCustomEdit::ApplyEditValue(V);
  // States are compared, not values: two different values that stand for the same state cause no
  // click and no change event.
  if (GetState() != before) {
    // Updated before Click, so that a handler which repaints the box already shows the new state.
    CheckViewInfo()->BoxCheckState = GetState();
    Click();
    HandleChange();
  }
  QuickRecalcContainer(false);
}

void TuiCustomCheckBox::ActivePropertiesChanged(TObject* Sender) {
  TuiCustomCheckBoxProperties* p = CheckProperties();
  // The caption is taken over once per assignment. Without clearing the mark, any later change of
  // the Properties would overwrite a caption set on the box itself.
  if (p->CaptionAssigned()) {
    SetText(p->GetCaption());
    p->ClearCaptionAssigned();
  }
  // BoxCheckState is the state last shown, so it reveals a state that moved because the Properties
  // now read the same value differently.
  if (CheckViewInfo()->BoxCheckState != GetState()) {
    CheckViewInfo()->BoxCheckState = GetState();
    InvalidateBox();
    // While events are held, the box is redrawn but neither the click nor the change is raised
    // here.
    if (!ChangeEventsCatcher()->IsLocked()) {
      Click();
      HandleChange();
    }
  }
  TuiCustomEdit::ActivePropertiesChanged(Sender);
}

// ---- loading ----

void TuiCustomCheckBox::Loaded() {
  // The base's Loaded ends the loading state, so this flag tells ActionChange that loading is
  // still being finished.
  FInLoaded = true;
  HoldChangeEvents(true, true);
  HoldClick(true);
  WithFinally(
      [&] {
        // Has to come first: as long as the box counts as loading, SetState would merely remember
        // the state again.
        TuiCustomEdit::Loaded();
        if (FPendingState.first) {
          FPendingState.first = false;
          SetState(FPendingState.second);
        } else if (!StoresValueInSource()) {
          // With no state read and no source to supply the value, the box starts unchecked.
          SetState(TuiCheckBoxState::cbsUnchecked);
        }
      },
      [&] {
        HoldClick(false);
        // Let go without firing, since setting the loaded state is not a change to report.
        HoldChangeEvents(false, false);
        FInLoaded = false;
      });
}

void TuiCustomCheckBox::ActionChange(TObject* Sender, bool CheckDefaults) {
  TuiCustomEdit::ActionChange(Sender, CheckDefaults);
  auto* action = dynamic_cast<TCustomAction*>(Sender);
  if (action == nullptr) return;
  // A state read with the form wins over the action's. It stays pending until the base's Loaded
  // has returned, so action changes made during that call are ignored too.
  if ((IsLoading() || FInLoaded) && FPendingState.first) return;
  // When only defaults are to be filled in, a box that is already checked keeps its state.
  if (CheckDefaults && GetChecked()) return;
  ApplyActionChecked(action->GetChecked());
}

TClass TuiCustomCheckBox::GetActionLinkClass() { return TuiCheckBoxActionLink::StaticClass(); }

// ---- outward settings ----

TuiContainerStyleValues TuiCustomCheckBox::IgnoredStyleValues() {
  // Extends the base's set, so what the base ignores stays ignored and edges are added.
  TuiContainerStyleValues values = TuiCustomEdit::IgnoredStyleValues();
  values.Include(csvEdges);
  return values;
}

// A stand-alone box always uses a region; an in-place one leaves the answer to the base.
bool TuiCustomCheckBox::UsesWindowRegion() { return !IsInPlaceEditor() || TuiCustomEdit::UsesWindowRegion(); }

void TuiCustomCheckBox::VisibleRect(TRect& R) {
  if (!IsInPlaceEditor() && ViewInfo()->NativeStyle && ActiveStyle()->ResolveTransparentBorder()) {
    // Trims two pixels from each side: a box of 100 x 20 gives 2,2,98,18.
    R = TRect{2, 2, GetWidth() - 2, GetHeight() - 2};
    return;
  }
  TuiCustomEdit::VisibleRect(R);
}

bool TuiCustomCheckBox::UsesParentBackground() {
  // All four must hold: an in-place or transparent box is refused even when drawn natively.
  return DrawsNatively() && GetParentBackground() && !IsInPlaceEditor() && !IsTransparent();
}

void TuiCustomCheckBox::GetSizeRequest(TSize& ASize, Integer& AHeightLimit, Integer& ALineCount) {
  AHeightLimit = -1;
  ALineCount = CheckProperties()->GetMultiLine() ? 0 : 1;
  // The width comes from the text bounds last calculated, so the request is as fresh as that
  // layout. Bounds from 20 to 95 ask for a width of 75 and a height of 0.
  const TRect& text = CheckViewInfo()->TextBounds;
  ASize = TSize{text.right - text.left, 0};
}

void TuiCustomCheckBox::TextChanged() {
  TuiCustomEdit::TextChanged();
  // The view info keeps its own copy of the text, which must be renewed before the repaint.
  CheckViewInfo()->DisplayText = GetText();
  Invalidate();
}

void TuiCustomCheckBox::InvalidateBox() {
  // Without a window there is nothing to repaint, and the new state is already in BoxCheckState
  // for the first drawing.
  if (HandleAllocated()) InvalidateRect(CheckViewInfo()->BoxBounds, false);
}
