#pragma once
// The mask editor's filter-edit helper: text comparisons only without a mask, and a regular
// expression typed with its forced characters.
#include "controls/editors/filter/FilterTextEditHelper.h"

class TuiFilterMaskEditHelper : public TuiFilterTextEditHelper {
  DECLARE_METACLASS(TuiFilterMaskEditHelper, TuiFilterTextEditHelper)
 public:
  static const TuiFilterMaskEditHelper* Instance();
  // The mask editor.
  TClass FilterEditClass() const override;
  TuiFilterOperators FilterOperators(TuiCustomEditProperties* AEditProperties, TuiValueTypeClass AValueTypeClass,
                                     bool AExtended) const override;
  void SetupFilterProperties(TuiCustomEditProperties* AProperties, TuiCustomEditProperties* AEditProperties,
                             bool AHasButtons) const override;

 protected:
  TuiFilterMaskEditHelper() = default;
};
