#pragma once
// The text editor's filter-edit helper: a filter editor that selects its whole text on entry and
// takes a filter value as its edit value.
#include "controls/editors/filter/FilterEditHelper.h"

class TuiFilterTextEditHelper : public TuiCustomFilterEditHelper {
  DECLARE_METACLASS(TuiFilterTextEditHelper, TuiCustomFilterEditHelper)
 public:
  static const TuiFilterTextEditHelper* Instance();
  // The text editor.
  TClass FilterEditClass() const override;
  void SetupFilterProperties(TuiCustomEditProperties* AProperties, TuiCustomEditProperties* AEditProperties,
                             bool AHasButtons) const override;
  // The filter editor takes AValue as its edit value.
  void WriteFilterValue(TComponent* AEdit, TuiCustomEditProperties* AEditProperties,
                        const Variant& AValue) const override;

 protected:
  TuiFilterTextEditHelper() = default;
};
