#pragma once
// The radio button over BUTTON: checking one unchecks the other radio buttons of its parent.
#include "platform/forms/ControlTypes.h"
#include "platform/forms/Controls.h"

class TRadioButton : public TWinControl {
  DECLARE_METACLASS(TRadioButton, TWinControl)
  DECLARE_MESSAGE_TABLE
  DECLARE_PUBLISHED_TABLE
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
