#pragma once
// The check box's view calculation: where the box and caption lie, the box's border and button
// state from the mouse and the space key, the focus rectangle and the size for auto-sizing.
#include "controls/editors/checkbox/CheckBoxViewInfo.h"
#include "controls/editors/viewdata/EditViewData.h"

class TuiCustomCheckBoxViewData : public TuiCustomEditViewData {
  DECLARE_METACLASS(TuiCustomCheckBoxViewData, TuiCustomEditViewData)
 public:
  using TuiCustomEditViewData::TuiCustomEditViewData;

  // Canvas text flags of the caption.
  virtual TuiTextFlags GetCaptionFlags();

  void MeasureButtonsArea(TuiCanvas* ACanvas, TuiCustomEditViewInfo* AViewInfo, TSize& ANonClientSize,
                          TSize& AMinContentSize) override;
  void CalculateEditViewInfo(TuiCanvas* ACanvas, const TRect& ABounds, const TPoint& P, TuiEditMouseButton AButton,
                             TShiftState AShift, TuiCustomEditViewInfo* AViewInfo, bool AIsMouseEvent) override;
  void EditValueToDrawValue(TuiCanvas* ACanvas, const Variant& AValue, TuiCustomEditViewInfo* AViewInfo) override;
  // The editor has no frame of its own: the style's border shapes only the box.
  TuiEditBorderStyle EffectiveBorderStyle() override { return ebsNone; }
  TuiCustomEditViewInfo* CreateViewInfo() override { return new TuiCustomCheckBoxViewInfo(); }

  TuiCustomCheckBoxProperties* CheckProperties() const {
    return static_cast<TuiCustomCheckBoxProperties*>(Properties());
  }
  void LayOutBoxAndText(TuiCustomCheckBoxViewInfo* AViewInfo, const TSize& ABoxSize);
  void ComputeFocusBounds(TuiCanvas* ACanvas, TuiCustomCheckBoxViewInfo* AViewInfo);
  // The caption's height for auto-sizing; AWidthLimit -1 for none.
  Integer MeasureCaptionHeight(TuiCanvas* ACanvas, const AnsiString& AText, Integer AWidthLimit, Integer ALineCount);
};
