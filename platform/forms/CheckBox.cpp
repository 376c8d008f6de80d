/*
 * Runs a check box whose state is held in FState, with the window merely showing it. Clicks and
 * the caption's letter lead to Toggle, which picks the next state; SetState stores it, updates the
 * window and calls Click.
 */
#include "platform/forms/CheckBox.h"

#include "platform/forms/Label.h"  // IsAccel
#include "platform/rtl/PropInfo.h"

DEFINE_METACLASS(TCheckBox)

BEGIN_MESSAGE_TABLE(TCheckBox)
  MESSAGE_HANDLER(CN_COMMAND, &TCheckBox::CNCommand)
  MESSAGE_HANDLER(CM_DIALOGCHAR, &TCheckBox::CMDialogChar)
END_MESSAGE_TABLE

BEGIN_PUBLISHED_TABLE(TCheckBox)
  Prop("Alignment", &Self::GetAlignment, &Self::SetAlignment).Default(taRightJustify),
  Prop("AllowGrayed", &Self::GetAllowGrayed, &Self::SetAllowGrayed).Default(false),
  Prop("Caption", &Self::Caption, &Self::SetCaption).Stored(&Self::IsCaptionStored),
  Prop("Checked", &Self::GetChecked, &Self::SetChecked).Default(false),
  Prop("State", &Self::GetState, &Self::SetState).Default(cbUnchecked),
  Prop("TabStop", &Self::GetTabStop, &Self::SetTabStop).Default(true),
END_PUBLISHED_TABLE

TCheckBox::TCheckBox(TComponent* AOwner) : TWinControl(AOwner) {
  ControlStyle = TControlStyle{csSetCaption, csDoubleClicks};
  SetBounds(0, 0, 97, 17);
  SetTabStop(true);
}

void TCheckBox::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  CreateSubClass(Params, WC_BUTTON);
  // This style does not change its own check mark on a click, so Toggle has to.
  Params.Style |= BS_3STATE;
  if (FAlignment == taLeftJustify) Params.Style |= BS_LEFTTEXT;
}

void TCheckBox::CreateWnd() {
  TWinControl::CreateWnd();
  // A new window starts unchecked, so the state is sent again, also after SetAlignment recreates
  // it. The enumerators must match the BST_ values.
  SendMessage(WindowHandle(), BM_SETCHECK, static_cast<WPARAM>(FState), 0);
}

void TCheckBox::SetAlignment(TAlignment Value) {
  if (FAlignment == Value) return;
  FAlignment = Value;
  RecreateWnd();
}

void TCheckBox::SetState(TCheckBoxState Value) {
  if (FState == Value) return;
  FState = Value;
  if (HandleAllocated()) SendMessage(WindowHandle(), BM_SETCHECK, static_cast<WPARAM>(FState), 0);
  // Changes made by code count as clicks too, but values read while loading do not.
  if (!FComponentState.Contains(TComponentStateFlag::csLoading)) Click();
}

void TCheckBox::Toggle() {
  switch (FState) {
    // With grey allowed the cycle is unchecked, grey, checked; without it, a grey box goes to
    // checked and toggling does not bring grey back.
    case cbUnchecked: SetState(FAllowGrayed ? cbGrayed : cbChecked); break;
    case cbChecked: SetState(cbUnchecked); break;
    case cbGrayed: SetState(cbChecked); break;
  }
}

void TCheckBox::CNCommand(TMessage& M) {
  if (HIWORD(static_cast<DWORD>(M.WParam)) == BN_CLICKED) Toggle();
}

void TCheckBox::CMDialogChar(TMessage& M) {
  if (IsAccel(static_cast<Word>(M.WParam), Caption()) && CanFocus()) {
    SetFocus();
    // If the focus did not arrive, the state stays, yet the key still counts as handled.
    if (Focused()) Toggle();
    M.Result = 1;
  }
}
