/*
 * Runs a radio button whose checked state is held in FChecked and mirrored to the native button.
 * Clicks, accelerator keys and arriving focus all lead to SetChecked, which unchecks the siblings
 * and then raises Click. Alignment is a window style, so changing it recreates the window.
 */
#include "platform/forms/RadioButton.h"

#include "platform/forms/ControlGuard.h"
#include "platform/forms/Label.h"  // IsAccel
#include "platform/rtl/PropInfo.h"

DEFINE_METACLASS(TRadioButton)

BEGIN_MESSAGE_TABLE(TRadioButton)
  MESSAGE_HANDLER(CN_COMMAND, &TRadioButton::CNCommand)
  MESSAGE_HANDLER(CM_DIALOGCHAR, &TRadioButton::CMDialogChar)
  MESSAGE_HANDLER(CM_ENTER, &TRadioButton::CMEnter)
END_MESSAGE_TABLE

BEGIN_PUBLISHED_TABLE(TRadioButton)
  Prop("Alignment", &Self::GetAlignment, &Self::SetAlignment).Default(taRightJustify),
  Prop("Caption", &Self::Caption, &Self::SetCaption).Stored(&Self::IsCaptionStored),
  Prop("Checked", &Self::GetChecked, &Self::SetChecked).Default(false),
END_PUBLISHED_TABLE

TRadioButton::TRadioButton(TComponent* AOwner) : TWinControl(AOwner) {
  ControlStyle = TControlStyle{csSetCaption, csDoubleClicks};
  SetBounds(0, 0, 113, 17);
}

void TRadioButton::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  CreateSubClass(Params, WC_BUTTON);
  // This is the non-automatic style: the native button does not check itself on a click, it only
  // notifies, and CNCommand does the checking.
  Params.Style |= BS_RADIOBUTTON;
  if (FAlignment == taLeftJustify) Params.Style |= BS_LEFTTEXT;
}

void TRadioButton::CreateWnd() {
  TWinControl::CreateWnd();
  // A new native button starts unchecked, so the kept state is sent to it.
  SendMessage(WindowHandle(), BM_SETCHECK, FChecked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TRadioButton::SetAlignment(TAlignment Value) {
  if (FAlignment == Value) return;
  FAlignment = Value;
  RecreateWnd();
}

void TRadioButton::SetChecked(bool Value) {
  // Besides saving work, this ends the recursion among siblings and keeps a click on an already
  // checked button from raising Click again.
  if (FChecked == Value) return;
  FChecked = Value;
  // Only the checked button of a group is a tab stop.
  SetTabStop(Value);
  if (HandleAllocated()) SendMessage(WindowHandle(), BM_SETCHECK, Value ? BST_CHECKED : BST_UNCHECKED, 0);
  // Unchecking stops here: it neither touches the siblings nor raises Click.
  if (!Value) return;
  if (FParent != nullptr) {
    for (Integer i = 0; i < FParent->ControlCount(); ++i) {
      auto* other = dynamic_cast<TRadioButton*>(FParent->Controls(i));
      if (other != nullptr && other != this) other->SetChecked(false);
    }
  }
  // Click waits until the whole group is settled, so a handler sees one checked button; reading a
  // form description raises none.
  if (!FComponentState.Contains(TComponentStateFlag::csLoading)) Click();
}

void TRadioButton::CNCommand(TMessage& M) {
  if (HIWORD(static_cast<DWORD>(M.WParam)) == BN_CLICKED) SetChecked(true);
}

void TRadioButton::CMDialogChar(TMessage& M) {
  if (IsAccel(static_cast<Word>(M.WParam), Caption()) && CanFocus()) {
    SetFocus();
    // Checked only if the focus really arrived. The key counts as handled either way.
    if (Focused()) SetChecked(true);
    M.Result = 1;
  }
}

// Arrow keys move the focus between the buttons of a group; the focused one becomes checked.
void TRadioButton::CMEnter(TMessage& M) {
  // Checking it runs OnClick, which may free it.
  const TControlGuard guard(this);
  // When the focus comes from a mouse press, the check is left to the click notification on
  // release.
  if (!ControlState.Contains(csLButtonDown)) SetChecked(true);
  if (guard.Alive()) Inherited(TRadioButton::StaticClass(), M);
}
