#pragma once
// The radio button over BUTTON: checking one unchecks the other radio buttons of its parent.
#include "platform/forms/CheckBox.h"

class TRadioButton : public TWinControl {
  DECLARE_CLASS(TRadioButton, TWinControl)
  BEGIN_MESSAGE_MAP(TRadioButton)
    MESSAGE_HANDLER(CN_COMMAND, &TRadioButton::CNCommand)
    MESSAGE_HANDLER(CM_DIALOGCHAR, &TRadioButton::CMDialogChar)
    MESSAGE_HANDLER(CM_ENTER, &TRadioButton::CMEnter)
  END_MESSAGE_MAP
  BEGIN_PUBLISHED(TRadioButton)
    Prop("Alignment", &Self::GetAlignment, &Self::SetAlignment).Default(taRightJustify),
    Prop("Caption", &Self::Caption, &Self::SetCaption),
    Prop("Checked", &Self::GetChecked, &Self::SetChecked).Default(false),
  END_PUBLISHED
 public:
  explicit TRadioButton(TComponent* AOwner);
  TAlignment GetAlignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  bool GetChecked() const { return FChecked; }
  void SetChecked(bool Value);

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;

 private:
  void CNCommand(TMessage& M);
  void CMDialogChar(TMessage& M);
  void CMEnter(TMessage& M);
  TAlignment FAlignment = taRightJustify;
  bool FChecked = false;
};
