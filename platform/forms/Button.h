#pragma once
// The push button over the window layer's BUTTON class. Enter presses the default button and
// Escape the cancel button from anywhere on the form; a click sets the form's ModalResult.
#include "platform/forms/Forms.h"

class TButton : public TWinControl {
  DECLARE_CLASS(TButton, TWinControl)
  BEGIN_MESSAGE_MAP(TButton)
    MESSAGE_HANDLER(CN_COMMAND, &TButton::CNCommand)
    MESSAGE_HANDLER(CM_DIALOGKEY, &TButton::CMDialogKey)
    MESSAGE_HANDLER(CM_FOCUSCHANGED, &TButton::CMFocusChanged)
  END_MESSAGE_MAP
  BEGIN_PUBLISHED(TButton)
    Prop("Caption", &Self::Caption, &Self::SetCaption),
    Prop("Cancel", &Self::GetCancel, &Self::SetCancel).Default(false),
    Prop("Default", &Self::GetDefault, &Self::SetDefault).Default(false),
    Prop("ModalResult", &Self::GetModalResult, &Self::SetModalResult).Default(mrNone),
    Prop("TabStop", &Self::GetTabStop, &Self::SetTabStop).Default(true),
  END_PUBLISHED
 public:
  explicit TButton(TComponent* AOwner);
  bool GetDefault() const { return FDefault; }
  void SetDefault(bool Value);
  bool GetCancel() const { return FCancel; }
  void SetCancel(bool Value) { FCancel = Value; }
  TModalResult GetModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult Value) { FModalResult = Value; }
  void Click() override;

 protected:
  void CreateParams(TCreateParams& Params) override;
  // The default look goes to the focused button, or to the Default one when no button has it.
  virtual void SetButtonStyle(bool ADefault);

 private:
  void CNCommand(TMessage& M);
  void CMDialogKey(TMessage& M);
  void CMFocusChanged(TMessage& M);
  bool FDefault = false;
  bool FCancel = false;
  bool FActive = false;
  TModalResult FModalResult = mrNone;
};
