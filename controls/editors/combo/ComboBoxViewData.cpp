/*
 * Works out which list item, if any, is drawn in place of the text when a fixed list has an item
 * drawing handler. With a list host as editor, the index is the current key of its lookup data,
 * read during the view calculation. Without one, it is looked up from the display text when a
 * value is prepared for drawing. Both ways end in SetItemIndex.
 */
#include "controls/editors/combo/ComboBoxViewData.h"

#include "controls/editors/combo/ComboBoxListHost.h"
#include "controls/editors/combo/ComboBoxProperties.h"

DEFINE_METACLASS(TuiCustomComboBoxViewData)

namespace {
// Index -1 also switches the custom drawing off, so a view info that is used again keeps no item
// from an earlier value.
void SetItemIndex(TuiCustomEditViewInfo* AViewInfo, Integer AIndex) {
  auto* vi = static_cast<TuiCustomComboBoxViewInfo*>(AViewInfo);
  vi->ItemIndex = AIndex;
  vi->CustomDrawn = AIndex != -1;
}
}  // namespace

void TuiCustomComboBoxViewData::CalculateEditViewInfo(TuiCanvas* ACanvas, const TRect& ABounds, const TPoint& P,
                                                      TuiEditMouseButton AButton, TShiftState AShift,
                                                      TuiCustomEditViewInfo* AViewInfo, bool AIsMouseEvent) {
  TuiCustomDropDownEditViewData::CalculateEditViewInfo(ACanvas, ABounds, P, AButton, AShift, AViewInfo,
                                                       AIsMouseEvent);
  auto* host = dynamic_cast<IuiComboBoxListHost*>(Edit);
  if (host == nullptr) return;
  auto* props = static_cast<TuiCustomComboBoxProperties*>(Properties());
  Integer index = -1;
  if (props->GetDropDownListStyle() == lsFixedList && host->IsOnDrawItemAssigned() && host->ComboLookupData()) {
    Variant key;
    host->ComboLookupData()->ReadCurrentKey(key);
    index = VarToInteger(key);
  }
  SetItemIndex(AViewInfo, index);
}

void TuiCustomComboBoxViewData::EditValueToDrawValue(TuiCanvas* ACanvas, const Variant& AValue,
                                                     TuiCustomEditViewInfo* AViewInfo) {
  TuiCustomDropDownEditViewData::EditValueToDrawValue(ACanvas, AValue, AViewInfo);
  // With a list host the index is left to CalculateEditViewInfo.
  if (dynamic_cast<IuiComboBoxListHost*>(Edit) != nullptr) return;
  // A value painted without an editor: the item of its text.
  auto* props = static_cast<TuiCustomComboBoxProperties*>(Properties());
  auto* vi = static_cast<TuiCustomComboBoxViewInfo*>(AViewInfo);
  Integer index = -1;
  if (props->GetDropDownListStyle() == lsFixedList && props->OnDrawItem)
    index = props->GetLookupItems()->IndexOf(vi->DisplayText);
  SetItemIndex(AViewInfo, index);
}
