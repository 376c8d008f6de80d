/*
 * Hands a combo box's text area to the owner's item drawing: the constructor installs the handler,
 * which sets the brush and font and then calls the list host or, without one, the properties'
 * OnDrawItem.
 */
#include "controls/editors/combo/ComboBoxViewInfo.h"

#include "controls/editors/combo/ComboBoxListHost.h"
#include "controls/editors/combo/ComboBoxProperties.h"

DEFINE_METACLASS(TuiCustomComboBoxViewInfo)

TuiCustomComboBoxViewInfo::TuiCustomComboBoxViewInfo() {
  CustomDrawHandler = [this](TuiCanvas* ACanvas, TRect& R) { DrawItemText(ACanvas, R); };
}

void TuiCustomComboBoxViewInfo::DrawItemText(TuiCanvas* ACanvas, const TRect& R) {
  const TOwnerDrawState state =
      Focused ? TOwnerDrawState{odSelected, odFocused, odComboBoxEdit} : TOwnerDrawState{odComboBoxEdit};
  // The colours are set before the call, so that the drawing code can use the canvas as it finds
  // it.
  ACanvas->Brush()->SetColor(SelectionBar ? clHighlight : BackgroundColor());
  if (Font) ACanvas->Font()->Assign(Font);
  ACanvas->Font()->SetColor(SelectionBar ? clHighlightText : TextColor);
  if (auto* host = dynamic_cast<IuiComboBoxListHost*>(Edit)) {
    host->DoDrawItem(ACanvas, ItemIndex, state, R);
    return;
  }
  auto* properties = dynamic_cast<TuiCustomComboBoxProperties*>(Properties);
  if (properties && properties->OnDrawItem) properties->OnDrawItem(nullptr, ACanvas, ItemIndex, R, state);
}
