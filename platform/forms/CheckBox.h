#pragma once
// The check box over a three-state BUTTON: a click cycles unchecked, checked and (with
// AllowGrayed) grayed; the control keeps the state and shows it on the window.
#include "platform/forms/ControlTypes.h"
#include "platform/forms/Controls.h"

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };
DECLARE_ENUM_NAMES(TCheckBoxState, "cbUnchecked", "cbChecked", "cbGrayed")

class TCheckBox : public TWinControl {
  DECLARE_METACLASS(TCheckBox, TWinControl)
  DECLARE_MESSAGE_TABLE
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TCheckBox(TComponent* AOwner);
  // taRightJustify puts the text right of the box; taLeftJustify left of it.
  TAlignment GetAlignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  bool GetAllowGrayed() const { return FAllowGrayed; }
  void SetAllowGrayed(bool Value) { FAllowGrayed = Value; }
  bool GetChecked() const { return FState == cbChecked; }
  void SetChecked(bool Value) { SetState(Value ? cbChecked : cbUnchecked); }
  TCheckBoxState GetState() const { return FState; }
  // Setting the state by code runs OnClick, as the framework's check box does.
  void SetState(TCheckBoxState Value);
  virtual void Toggle();

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;

 private:
  void CNCommand(TMessage& M);
  void CMDialogChar(TMessage& M);
  TAlignment FAlignment = taRightJustify;
  bool FAllowGrayed = false;
  TCheckBoxState FState = cbUnchecked;
};
