#pragma once
// The combo box's filter-edit helper: a filter value is picked from an eight-row list that opens
// only on request, with the drop-down button's own arrow.
#include "controls/editors/dropdown/FilterDropDownEditHelper.h"

class TuiFilterComboBoxHelper : public TuiFilterDropDownEditHelper {
  DECLARE_METACLASS(TuiFilterComboBoxHelper, TuiFilterDropDownEditHelper)
 public:
  static const TuiFilterComboBoxHelper* Instance();
  TClass FilterEditClass() const override;
  void SetupFilterProperties(TuiCustomEditProperties* AProperties, TuiCustomEditProperties* AEditProperties,
                             bool AHasButtons) const override;

 protected:
  TuiFilterComboBoxHelper() = default;
};
