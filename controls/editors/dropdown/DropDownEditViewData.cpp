/*
 * Works the popup's state into the look of a drop-down editor. The inherited view data does the
 * general calculation; the overrides here adjust the selection bar, the drop-down button's hot and
 * pressed states and the native state, according to PopupShown and HotWhileOpen.
 */
#include "controls/editors/dropdown/DropDownEditViewData.h"

#include "controls/framework/base/Theme.h"

DEFINE_METACLASS(TuiCustomDropDownEditViewData)

bool TuiCustomDropDownEditViewData::IsDropDownButton(TuiCustomEditViewInfo* AViewInfo, Integer AIndex) {
  // AIndex counts the view info's buttons, while ButtonIndex refers to the Properties' collection,
  // so the two may differ; an index out of range answers false.
  return AIndex >= 0 && AIndex < AViewInfo->ButtonCount() &&
         AViewInfo->ButtonInfos[AIndex]->ButtonIndex == DropDownProperties()->DropDownButtonIndex();
}

void TuiCustomDropDownEditViewData::CalculateEditViewInfo(TuiCanvas* ACanvas, const TRect& ABounds, const TPoint& P,
                                                          TuiEditMouseButton AButton, TShiftState AShift,
                                                          TuiCustomEditViewInfo* AViewInfo, bool AIsMouseEvent) {
  const bool composited = NativeStyle && CompositionActive();
  // Set before the inherited calculation, so that IsButtonPressedByCode finds the current value.
  // Native style under composition keeps the button down whatever the property says.
  KeepButtonDown = DropDownProperties()->GetKeepButtonDownWhileOpen() || composited;
  TuiCustomTextEditViewData::CalculateEditViewInfo(ACanvas, ABounds, P, AButton, AShift, AViewInfo, AIsMouseEvent);
  auto* vi = static_cast<TuiCustomTextEditViewInfo*>(AViewInfo);
  vi->PopupShown = PopupShown;
  TuiCustomDropDownEditProperties* props = DropDownProperties();
  // The bar marks a focused, stand-alone fixed list with its popup closed; it gives way when
  // FindSelection is set and the properties ask for the fixed list highlight.
  vi->SelectionBar = props->GetEditingStyle() == tekFixedList && Focused && !IsInplace() && !vi->Transparent &&
                     !PopupShown && !composited && !(props->GetFixedListHighlight() && FindSelection);
}

void TuiCustomDropDownEditViewData::CalculateButtonsViewInfo(TuiCanvas* ACanvas, const TPoint& P,
                                                             TuiEditMouseButton AButton, TShiftState AShift,
                                                             TuiCustomEditViewInfo* AViewInfo, bool AIsMouseEvent) {
  TuiCustomTextEditViewData::CalculateButtonsViewInfo(ACanvas, P, AButton, AShift, AViewInfo, AIsMouseEvent);
  if (!HotWhileOpen) return;
  // The mouse over an editor whose popup is open does not light the button that closes it.
  for (Integer i = 0; i < AViewInfo->ButtonCount(); ++i) {
    TuiEditButtonViewInfo* b = AViewInfo->ButtonInfos[i].get();
    if (!IsDropDownButton(AViewInfo, i) || b->State != ebsHot) continue;
    b->State = ebsNormal;
    if (AViewInfo->HotButtonIndex == i) AViewInfo->HotButtonIndex = -1;
    // Called after the state change so that the native info follows ebsNormal rather than ebsHot.
    CalculateButtonNativeInfo(b);
  }
}

bool TuiCustomDropDownEditViewData::IsButtonPressedByCode(TuiCustomEditViewInfo* AViewInfo, Integer AIndex) {
  if (TuiCustomTextEditViewData::IsButtonPressedByCode(AViewInfo, AIndex)) return true;
  return KeepButtonDown && (PopupShown || HotWhileOpen) && IsDropDownButton(AViewInfo, AIndex);
}

bool TuiCustomDropDownEditViewData::CanPressButton(TuiCustomEditViewInfo* AViewInfo, Integer AIndex) {
  // While HotWhileOpen is set the drop-down button takes no new press; other buttons follow the
  // inherited rule.
  if (HotWhileOpen && IsDropDownButton(AViewInfo, AIndex)) return false;
  return TuiCustomTextEditViewData::CanPressButton(AViewInfo, AIndex);
}

// For such a list, state 3 becomes 2 when hot-tracked and 1 otherwise; in other cases the
// inherited answer passes unchanged.
Integer TuiCustomDropDownEditViewData::NativeStateOf() {
  const Integer state = TuiCustomTextEditViewData::NativeStateOf();
  // A closed fixed list under composition looks like a button, not like a focused edit.
  if (state == 3 && CompositionActive() && !PopupShown && DropDownProperties()->GetEditingStyle() == tekFixedList)
    return ContainerState.Contains(uicsHotTrack) ? 2 : 1;
  return state;
}
