#pragma once
// The text editor's filter-edit helper: a filter editor that selects its whole text on entry.
#include "controls/editors/filter/FilterEditHelper.h"

class TuiFilterTextEditHelper : public TuiCustomFilterEditHelper {
  DECLARE_METACLASS(TuiFilterTextEditHelper, TuiCustomFilterEditHelper)
 public:
  static const TuiFilterTextEditHelper* Instance();
  void SetupFilterProperties(TuiCustomEditProperties* AProperties, TuiCustomEditProperties* AEditProperties,
                             bool AHasButtons) const override;

 protected:
  TuiFilterTextEditHelper() = default;
};
