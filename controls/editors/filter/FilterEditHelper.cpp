/*
 * Turns an editor into a place to type a filter value: the column's settings are copied into it,
 * what does not suit a filter is overridden, and the value is later read back with its display
 * text. PrepareFilterEdit passes the editor's effective properties to the virtual
 * SetupFilterProperties, so derived helpers change the outcome by overriding that step or the
 * queries it uses.
 */
#include "controls/editors/filter/FilterEditHelper.h"

#include "controls/editors/base/EditHost.h"
#include "platform/rtl/CodePage.h"

DEFINE_METACLASS(TuiCustomFilterEditHelper)

const TuiCustomFilterEditHelper* TuiCustomFilterEditHelper::Instance() {
  static const TuiCustomFilterEditHelper helper;
  return &helper;
}

void TuiCustomFilterEditHelper::DetachEvents(TuiCustomEditProperties* AProperties) const {
  if (AProperties == nullptr) return;
  AProperties->OnEditButtonClick = nullptr;
  AProperties->OnChange = nullptr;
  AProperties->OnEditValueChanged = nullptr;
  AProperties->OnValidate = nullptr;
}

void TuiCustomFilterEditHelper::PrepareFilterEdit(TComponent* AEdit, TuiCustomEditProperties* AEditProperties) const {
  SetupFilterProperties(RequireEditHost(AEdit, "filter edit helper")->EffectiveProperties(), AEditProperties,
                        KeepsButtons());
}

void TuiCustomFilterEditHelper::ReadFilterValue(TComponent* AEdit, TuiCustomEditProperties* AEditProperties,
                                                Variant& AValue, AnsiString& ADisplayText) const {
  RequireEditHost(AEdit, "filter edit helper")->GetEditValue(AValue);
  WideString text;
  AEditProperties->BuildDisplayText(AValue, false, true, text);
  ADisplayText = WideToAnsi(text);
}

TuiFilterOperators TuiCustomFilterEditHelper::FilterOperators(TuiCustomEditProperties*, TuiValueTypeClass AValueTypeClass,
                                                              bool AExtended) const {
  TuiFilterOperators result;
  for (std::size_t kind = 1; kind <= (AExtended ? 14u : 10u); ++kind) result.set(kind);
  // A missing value type counts as non-text, so the plain set then ends as 1 to 6, 9 and 10.
  if (AValueTypeClass == nullptr || !AValueTypeClass->IsText()) {
    result.reset(7);
    result.reset(8);
  }
  return result;
}

void TuiCustomFilterEditHelper::SetupFilterProperties(TuiCustomEditProperties* AProperties,
                                                      TuiCustomEditProperties* AEditProperties, bool AHasButtons) const {
  // Assign must come first, as it would overwrite the settings below; it also brings the column's
  // event handlers, which DetachEvents takes off again at the end.
  AProperties->Assign(AEditProperties);
  AProperties->GetAlignment()->SetHorz(taLeftJustify);
  AProperties->GetAlignment()->SetVert(taTopJustify);
  AProperties->BeepOnError = false;
  if (!AHasButtons) AProperties->Buttons()->Clear();
  AProperties->SetReadOnly(false);
  AProperties->ValidateOnEnter = true;
  if (!KeepsValuesProvider(AEditProperties)) AProperties->SetValuesProvider(nullptr);
  DetachEvents(AProperties);
}

bool TuiCustomFilterEditHelper::AcceptsFilterValue(TuiValueTypeClass AValueTypeClass, Variant& AValue) const {
  return AValueTypeClass == nullptr || AValueTypeClass->IsValidValue(AValue);
}
