#pragma once
// The combo box's view calculation: drawn like a combo box, and the text area of a fixed list
// left to the item drawing when the editor draws its items.
#include "controls/editors/combo/ComboBoxViewInfo.h"
#include "controls/editors/dropdown/DropDownEditViewData.h"

class TuiCustomComboBoxViewData : public TuiCustomDropDownEditViewData {
  DECLARE_METACLASS(TuiCustomComboBoxViewData, TuiCustomDropDownEditViewData)
 public:
  using TuiCustomDropDownEditViewData::TuiCustomDropDownEditViewData;

  bool IsComboLook() override { return true; }
  void CalculateEditViewInfo(TuiCanvas* ACanvas, const TRect& ABounds, const TPoint& P, TuiEditMouseButton AButton,
                             TShiftState AShift, TuiCustomEditViewInfo* AViewInfo, bool AIsMouseEvent) override;
  void EditValueToDrawValue(TuiCanvas* ACanvas, const Variant& AValue, TuiCustomEditViewInfo* AViewInfo) override;
  TuiCustomEditViewInfo* CreateViewInfo() override { return new TuiCustomComboBoxViewInfo(); }
};
