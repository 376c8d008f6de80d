#pragma once
// The base of the standard dialogs (open, save, font, colour): a component that shows its modal
// window in Execute and tells whether the user confirmed it.
#include "platform/forms/Controls.h"

class TCommonDialog : public TComponent {
  DECLARE_METACLASS(TCommonDialog, TComponent)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TCommonDialog(TComponent* AOwner) : TComponent(AOwner) {}

  // Shows the dialog modally; True when the user confirmed it. OnShow fires once the window is
  // up, OnClose once it is gone, whatever the answer.
  virtual bool Execute() = 0;

  bool Ctl3D() const { return FCtl3D; }
  void SetCtl3D(bool Value) { FCtl3D = Value; }
  Integer HelpContext() const { return FHelpContext; }
  void SetHelpContext(Integer Value) { FHelpContext = Value; }

  TNotifyEvent OnShow;
  TNotifyEvent OnClose;

 protected:
  void DoShow() {
    if (OnShow) OnShow(this);
  }
  void DoClose() {
    if (OnClose) OnClose(this);
  }

 private:
  bool FCtl3D = true;
  Integer FHelpContext = 0;
};
