#pragma once
// The drop-down editors' filter-edit helper: a filter editor made for a drop-down editor keeps its
// buttons.
#include "controls/editors/mask/FilterMaskEditHelper.h"

class TuiFilterDropDownEditHelper : public TuiFilterMaskEditHelper {
  DECLARE_METACLASS(TuiFilterDropDownEditHelper, TuiFilterMaskEditHelper)
 public:
  static const TuiFilterDropDownEditHelper* Instance();
  bool KeepsButtons() const override { return true; }

 protected:
  TuiFilterDropDownEditHelper() = default;
};
