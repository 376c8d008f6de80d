#pragma once
// The push button over the window layer's BUTTON class. Enter presses the default button and
// Escape the cancel button from anywhere on the form, Alt with the caption's '&' letter the button
// itself; a click sets the form's ModalResult.
#include "platform/forms/ControlTypes.h"
#include "platform/forms/Controls.h"

class TButton : public TWinControl {
  DECLARE_METACLASS(TButton, TWinControl)
  DECLARE_MESSAGE_TABLE
  DECLARE_PUBLISHED_TABLE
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
  void CMDialogChar(TMessage& M);
  void CMFocusChanged(TMessage& M);
  bool FDefault = false;
  bool FCancel = false;
  bool FActive = false;
  TModalResult FModalResult = mrNone;
};
