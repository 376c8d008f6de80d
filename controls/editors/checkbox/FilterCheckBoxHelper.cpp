/*
 * Translates between the index of a two-item list and the value a check box column is filtered by.
 * SetupFilterProperties adds the checked text first and the unchecked text second, and
 * ReadFilterValue and WriteFilterValue depend on that order through the literal indexes 0 and 1,
 * so the three must change together. The helper keeps no state of its own: the editor and the
 * Properties come in with each call.
 */
#include "controls/editors/checkbox/FilterCheckBoxHelper.h"

#include "controls/editors/EditErrors.h"
#include "controls/editors/checkbox/CheckBoxProperties.h"
#include "controls/editors/combo/ComboBoxProperties.h"
#include "controls/editors/text/TextEdit.h"
#include "platform/rtl/CodePage.h"

DEFINE_METACLASS(TuiFilterCheckBoxHelper)

namespace {

// Accepts any text editor, not just a combo box; a null AEdit fails the cast too and ends in the
// same exception.
TuiCustomTextEdit* ListEditOf(TComponent* AEdit) {
  auto* edit = dynamic_cast<TuiCustomTextEdit*>(AEdit);
  if (edit == nullptr) throw EuiEditError("The check box's filter helper needs a combo box");
  return edit;
}

TuiCustomCheckBoxProperties* CheckPropertiesOf(TuiCustomEditProperties* AProperties) {
  auto* check = dynamic_cast<TuiCustomCheckBoxProperties*>(AProperties);
  if (check == nullptr) throw EuiEditError("The check box's filter helper needs check box properties");
  return check;
}

AnsiString DisplayTextOf(TuiCustomCheckBoxProperties* AProperties, const Variant& AValue) {
  WideString text;
  AProperties->BuildDisplayText(AValue, false, false, text);
  return WideToAnsi(text);
}

}  // namespace

const TuiFilterCheckBoxHelper* TuiFilterCheckBoxHelper::Instance() {
  static const TuiFilterCheckBoxHelper helper;
  return &helper;
}

void TuiFilterCheckBoxHelper::ReadFilterValue(TComponent* AEdit, TuiCustomEditProperties* AEditProperties,
                                              Variant& AValue, AnsiString& ADisplayText) const {
  TuiCustomCheckBoxProperties* check = CheckPropertiesOf(AEditProperties);
  // Both casts are checked before an output is written, so a throw leaves AValue and ADisplayText
  // as they were.
  switch (ListEditOf(AEdit)->ItemIndex()) {
    case 0:
      AValue = check->GetValueChecked();
      break;
    case 1:
      AValue = check->GetValueUnchecked();
      break;
    default:
      AValue = Null();
      ADisplayText.clear();
      return;
  }
  ADisplayText = DisplayTextOf(check, AValue);
}

TuiFilterOperators TuiFilterCheckBoxHelper::FilterOperators(TuiCustomEditProperties*, TuiValueTypeClass,
                                                            bool) const {
  // Equal, not equal, blank and not blank.
  return TuiFilterOperators(0x0606);
}

void TuiFilterCheckBoxHelper::SetupFilterProperties(TuiCustomEditProperties* AProperties,
                                                    TuiCustomEditProperties* AEditProperties, bool) const {
  TuiCustomCheckBoxProperties* check = CheckPropertiesOf(AEditProperties);
  if (auto* combo = dynamic_cast<TuiCustomComboBoxProperties*>(AProperties)) {
    TStringList* items = combo->GetLookupItems();
    // Without this a second set-up would leave four items, and only the first two indexes have a
    // meaning.
    items->Clear();
    items->Add(DisplayTextOf(check, check->GetValueChecked()));
    items->Add(DisplayTextOf(check, check->GetValueUnchecked()));
    combo->SetDropDownListStyle(lsFixedList);
  }
  // These last two steps run for Properties of any class, not only a combo box's.
  AProperties->SetValuesProvider(nullptr);
  DetachEvents(AProperties);
}

void TuiFilterCheckBoxHelper::WriteFilterValue(TComponent* AEdit, TuiCustomEditProperties* AEditProperties,
                                               const Variant& AValue) const {
  TuiCustomTextEdit* edit = ListEditOf(AEdit);
  Variant state;
  CheckPropertiesOf(AEditProperties)->DeriveDisplayValue(AValue, state, edit->Focused());
  switch (static_cast<TuiCheckBoxState>(VarToInteger(state))) {
    case TuiCheckBoxState::cbsChecked:
      edit->SetItemIndex(0);
      break;
    case TuiCheckBoxState::cbsUnchecked:
      edit->SetItemIndex(1);
      break;
    default:
      // Any other state selects no item, which ReadFilterValue turns back into Null.
      edit->SetItemIndex(-1);
  }
}
