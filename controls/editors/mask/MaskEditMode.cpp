/*
 * Behaviour the mask modes share: pasting, letter case, beeps and refreshing the inner text. A
 * paste takes two calls: BeforePaste computes the new text, and PasteDone places the caret once
 * that text is in, with FPastedCaret carrying the position between them.
 */
#include "controls/editors/mask/MaskEditMode.h"

#include "controls/editors/text/EditCharCase.h"
#include "platform/ui/SystemMetrics.h"

bool IsBlankEditMask(const AnsiString& AMask) {
  for (char c : AMask) {
    if (c != 0 && c != 9 && c != 10 && c != 12 && c != 13 && c != 32) return false;
  }
  return true;
}

void TuiMaskEditCustomMode::ErrorBeep() {
  IuiMaskModeProperties* properties = ModeProperties();
  if (properties != nullptr && properties->MaskBeepOnError()) MessageBeep(0);
}

bool TuiMaskEditCustomMode::BeforePaste(const AnsiString& AText, AnsiString& ANewText) {
  Integer caret = 0;
  if (!Paste(AText, ANewText, caret)) {
    // -1 means no caret is pending, so PasteDone after a refused paste moves nothing.
    FPastedCaret = -1;
    return false;
  }
  FPastedCaret = caret;
  return true;
}

void TuiMaskEditCustomMode::PasteDone() {
  if (FPastedCaret < 0) return;
  const Integer caret = FPastedCaret;
  FPastedCaret = -1;
  if (FEdit != nullptr) FEdit->MaskSetSelStart(caret);
}

bool TuiMaskEditCustomMode::HasLiveEdit() { return FEdit != nullptr && FEdit->MaskEditLive(); }

IuiMaskModeProperties* TuiMaskEditCustomMode::ModeProperties() {
  // The editor's active properties win; the mode's own serve when it has no editor.
  if (FEdit != nullptr) {
    if (IuiMaskModeProperties* active = FEdit->MaskActiveProperties()) return active;
  }
  return FProperties;
}

AnsiString TuiMaskEditCustomMode::InCharCase(const AnsiString& AText) {
  IuiMaskModeProperties* properties = ModeProperties();
  return InEditCharCase(AText, properties != nullptr ? properties->MaskCharCase() : ecNormal);
}

char TuiMaskEditCustomMode::InCharCase(char AChar) { return InCharCase(AnsiString(1, AChar))[0]; }

void TuiMaskEditCustomMode::ResyncWithEditValue() {
  if (!HasLiveEdit()) return;
  // Unvalidated text is reformatted from the inner edit itself, since reloading the edit value
  // would discard what the user typed.
  if (FEdit->MaskShowsUserText()) {
    FEdit->MaskSetInnerText(FormatText(FEdit->MaskInnerText(), true));
    return;
  }
  Variant editValue;
  FEdit->MaskGetEditValue(editValue);
  Variant displayValue;
  ModeProperties()->PrepareDisplayValue(editValue, displayValue, FEdit->MaskFocused());
  FEdit->MaskSetInnerText(VarToStr(displayValue));
}
