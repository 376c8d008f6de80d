#pragma once
// The check box's filter-edit helper: a filter value is picked from a fixed two-item list, the
// checked and the unchecked display texts; no item filters for Null.
#include "controls/editors/combo/FilterComboBoxHelper.h"

class TuiFilterCheckBoxHelper : public TuiFilterComboBoxHelper {
  DECLARE_METACLASS(TuiFilterCheckBoxHelper, TuiFilterComboBoxHelper)
 public:
  static const TuiFilterCheckBoxHelper* Instance();
  // AEdit is a text editor with a list (the combo box); its ItemIndex picks the value.
  void ReadFilterValue(TComponent* AEdit, TuiCustomEditProperties* AEditProperties, Variant& AValue,
                       AnsiString& ADisplayText) const override;
  TuiFilterOperators FilterOperators(TuiCustomEditProperties* AEditProperties, TuiValueTypeClass AValueTypeClass,
                                     bool AExtended) const override;
  // Sets the filter list up from the check box's Properties alone: neither the combo box's set-up
  // nor the base's copy of the Properties runs.
  void SetupFilterProperties(TuiCustomEditProperties* AProperties, TuiCustomEditProperties* AEditProperties,
                             bool AHasButtons) const override;
  void WriteFilterValue(TComponent* AEdit, TuiCustomEditProperties* AEditProperties,
                        const Variant& AValue) const override;
  bool HasFixedFilterValues() const override { return true; }

 protected:
  TuiFilterCheckBoxHelper() = default;
};
