#pragma once
// A drop-down editor's view: its drop-down button looks pressed while the popup is open (when the
// properties or the composited theme keep it down) and is not hot-tracked while the mouse is over
// an editor whose popup is open; a focused fixed list shows its text as a selected bar only while
// its popup is closed.
#include "controls/editors/dropdown/DropDownEditProperties.h"
#include "controls/editors/text/TextEditViewData.h"

class TuiCustomDropDownEditViewData : public TuiCustomTextEditViewData {
  DECLARE_METACLASS(TuiCustomDropDownEditViewData, TuiCustomTextEditViewData)
 public:
  using TuiCustomTextEditViewData::TuiCustomTextEditViewData;

  void CalculateEditViewInfo(TuiCanvas* ACanvas, const TRect& ABounds, const TPoint& P, TuiEditMouseButton AButton,
                             TShiftState AShift, TuiCustomEditViewInfo* AViewInfo, bool AIsMouseEvent) override;
  void CalculateButtonsViewInfo(TuiCanvas* ACanvas, const TPoint& P, TuiEditMouseButton AButton, TShiftState AShift,
                                TuiCustomEditViewInfo* AViewInfo, bool AIsMouseEvent) override;
  bool IsButtonPressedByCode(TuiCustomEditViewInfo* AViewInfo, Integer AIndex) override;
  // A press on the drop-down button of an editor whose popup was open as the mouse came closes
  // the popup; it does not press the button and open it again.
  bool CanPressButton(TuiCustomEditViewInfo* AViewInfo, Integer AIndex) override;
  Integer NativeStateOf() override;

  TuiCustomDropDownEditProperties* DropDownProperties() const {
    return static_cast<TuiCustomDropDownEditProperties*>(Properties());
  }

  // Set by the editor before each calculation.
  bool PopupShown = false;
  bool HotWhileOpen = false;
  // The editor's text is a lookup text completed from a typed prefix.
  bool FindSelection = false;
  // Computed at each calculation.
  bool KeepButtonDown = false;

 private:
  bool IsDropDownButton(TuiCustomEditViewInfo* AViewInfo, Integer AIndex);
};
