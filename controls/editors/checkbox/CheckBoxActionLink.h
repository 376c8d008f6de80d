#pragma once
// The check box's action link: Checked follows the action's check mark for as long as the box
// still shows the action's value.
#include "platform/forms/actions/ControlActionLink.h"

class TuiCustomCheckBox;

class TuiCheckBoxActionLink : public TWinControlActionLink {
  DECLARE_METACLASS(TuiCheckBoxActionLink, TWinControlActionLink)
 public:
  using TWinControlActionLink::TWinControlActionLink;

  // Linked only while the box is not grayed and shows the action's check mark.
  bool IsCheckedLinked() override;
  void SetChecked(bool Value) override;

 protected:
  // Raises EInvalidCast for a client that is no check box.
  void AssignClient(TObject* AClient) override;

  TuiCustomCheckBox* FCheckClient = nullptr;
};
