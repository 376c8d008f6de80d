/*
 * Turns combo box properties into those of a filter edit: the base helper's setup runs first, then
 * the settings of the list are overwritten with fixed values.
 */
#include "controls/editors/combo/FilterComboBoxHelper.h"

#include "controls/editors/combo/ComboBoxProperties.h"

DEFINE_METACLASS(TuiFilterComboBoxHelper)

const TuiFilterComboBoxHelper* TuiFilterComboBoxHelper::Instance() {
  // One constant helper, made at the first call and shared by later ones.
  static const TuiFilterComboBoxHelper helper;
  return &helper;
}

void TuiFilterComboBoxHelper::SetupFilterProperties(TuiCustomEditProperties* AProperties,
                                                    TuiCustomEditProperties* AEditProperties, bool AHasButtons) const {
  TuiFilterDropDownEditHelper::SetupFilterProperties(AProperties, AEditProperties, AHasButtons);
  auto* filter = dynamic_cast<TuiCustomComboBoxProperties*>(AProperties);
  // Properties of another kind keep just the base setup.
  if (filter == nullptr) return;
  filter->SetButtonGlyph(nullptr);
  filter->SetDropDownRows(8);
  filter->SetDropDownListStyle(lsEditList);
  filter->SetImmediateDropDown(false);
  filter->SetPopupAlignment(taLeftJustify);
  filter->SetRevertable(false);
}
