#pragma once
// The links of controls: a control follows its action's caption and enabled state for as long as
// it still shows the action's value (a caption or state the program gave the control itself ends
// that). Windowed controls take TWinControlActionLink, the base of their own links.
#include "platform/forms/actions/ActionLink.h"

class TControl;
class TWinControl;

class TControlActionLink : public TActionLink {
  DECLARE_METACLASS(TControlActionLink, TActionLink)
 public:
  using TActionLink::TActionLink;

  bool IsCaptionLinked() override;
  bool IsEnabledLinked() override;
  void SetCaption(const AnsiString& Value) override;
  void SetEnabled(bool Value) override;

 protected:
  // Raises EInvalidCast for a client that is no control.
  void AssignClient(TObject* AClient) override;

  TControl* FClient = nullptr;
};

class TWinControlActionLink : public TControlActionLink {
  DECLARE_METACLASS(TWinControlActionLink, TControlActionLink)
 public:
  using TControlActionLink::TControlActionLink;

 protected:
  // Raises EInvalidCast for a client that is no windowed control.
  void AssignClient(TObject* AClient) override;

  TWinControl* FWinClient = nullptr;
};
