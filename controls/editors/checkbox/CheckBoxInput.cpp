// The check box editor's triggers: the box released under the mouse, the space key pressed and
// released, a space character in place, and the caption's accelerator.
#include "controls/editors/checkbox/CheckBox.h"
#include "platform/forms/Label.h"
#include "platform/forms/Messages.h"

BEGIN_MESSAGE_TABLE(TuiCustomCheckBox)
  MESSAGE_HANDLER(WM_LBUTTONUP, &TuiCustomCheckBox::WMLButtonUp)
  MESSAGE_HANDLER(CM_DIALOGCHAR, &TuiCustomCheckBox::CMDialogChar)
  MESSAGE_HANDLER(CM_PARENTCOLORCHANGED, &TuiCustomCheckBox::CMParentColorChanged)
END_MESSAGE_TABLE

void TuiCustomCheckBox::ProcessButtonStateChange(TuiCustomEditViewInfo* AOldViewInfo) {
  // Released over the box: the press turned back into hot tracking. The edit buttons play no part.
  auto* old = static_cast<TuiCustomCheckBoxViewInfo*>(AOldViewInfo);
  if (old->BoxButtonState == cbbsPressed && CheckViewInfo()->BoxButtonState == cbbsHot) CycleState();
}

void TuiCustomCheckBox::WMLButtonUp(TMessage& M) {
  // The cycle clicks; the framework's own click on release would be a second one.
  ControlState.Exclude(csClicked);
  Inherited(TuiCustomCheckBox::StaticClass(), M);
}

void TuiCustomCheckBox::ProcessKeyDown(Word& Key, TShiftState Shift) {
  // Tab's OnExit on the way may free the box.
  TuiObjectLinkGuard link(this);
  TuiCustomEdit::ProcessKeyDown(Key, Shift);
  if (!link.Alive()) return;
  const Byte state = CheckViewInfo()->BoxButtonState;
  if (Key == VK_SPACE && (state == cbbsNormal || state == cbbsHot)) {
    FSpaceHeld = true;
    CheckViewInfo()->BoxButtonState = cbbsPressed;
    QuickRecalcContainer(false);
    Key = 0;
  }
}

void TuiCustomCheckBox::ProcessKeyUp(Word& Key, TShiftState Shift) {
  TuiCustomEdit::ProcessKeyUp(Key, Shift);
  if (Key == VK_SPACE && CheckViewInfo()->BoxButtonState == cbbsPressed) {
    FSpaceHeld = false;
    CheckViewInfo()->BoxButtonState = cbbsNormal;
    InvalidateBox();
    CycleState();
  }
}

void TuiCustomCheckBox::ProcessKeyPress(char& Key) {
  TuiCustomEdit::ProcessKeyPress(Key);
  if (IsInPlaceEditor() && Key == ' ' && CheckViewInfo()->BoxButtonState == cbbsNormal) {
    CycleState();
    Key = 0;
  }
}

void TuiCustomCheckBox::DoExit() {
  // Leaving with the space key down lets the box up without a change.
  FSpaceHeld = false;
  TuiCustomEdit::DoExit();
}

void TuiCustomCheckBox::CMDialogChar(TMessage& M) {
  if (IsAccel(static_cast<Word>(M.WParam), GetText()) && CanFocus()) {
    SetFocus();
    if (Focused()) CycleState();
    M.Result = 1;
    return;
  }
  Inherited(TuiCustomCheckBox::StaticClass(), M);
}

void TuiCustomCheckBox::CMParentColorChanged(TMessage& M) {
  Inherited(TuiCustomCheckBox::StaticClass(), M);
  if (ViewInfo()->NativeStyle && GetParentBackground()) Invalidate();
}
