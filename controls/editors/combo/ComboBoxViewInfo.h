#pragma once
// The combo box's calculated look: the text editor's, with the text area drawn by the editor's
// item drawing (the item ItemIndex) when a fixed list draws its items itself.
#include "controls/editors/text/TextEditViewInfo.h"

class TuiCustomComboBoxViewInfo : public TuiCustomTextEditViewInfo {
  DECLARE_METACLASS(TuiCustomComboBoxViewInfo, TuiCustomTextEditViewInfo)
 public:
  TuiCustomComboBoxViewInfo();

  // Draws item ItemIndex into R as the text area shows it.
  void DrawItemText(TuiCanvas* ACanvas, const TRect& R);

  // The item whose drawing fills the text area, -1 for none.
  Integer ItemIndex = -1;
};
