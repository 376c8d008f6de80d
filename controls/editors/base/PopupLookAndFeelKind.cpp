/*
 * Maps button styles to looks and picks the popup's look, which is the standard one for a
 * stand-alone editor without buttons.
 */
#include "controls/editors/base/PopupLookAndFeelKind.h"

TuiLookAndFeelKind LookAndFeelKindOfButtonStyle(TuiEditButtonStyle AStyle) {
  switch (AStyle) {
    case btsFlat: case btsSimple: case btsHotFlat: return lfFlat;
    case btsUltraFlat: return lfUltraFlat;
    case btsOffice11: return lfOffice11;
    default: return lfStandard;
  }
}

TuiLookAndFeelKind GetPopupLookAndFeelKind(IuiEditHost* AEdit) {
  if (AEdit->IsInPlaceEditor()) return AEdit->EditStyle()->GetLookAndFeel()->GetKind();
  if (AEdit->CalculatedButtonCount() == 0) return lfStandard;
  // The first button decides, even when later ones are styled differently.
  return LookAndFeelKindOfButtonStyle(AEdit->CalculatedButtonStyle(0));
}
