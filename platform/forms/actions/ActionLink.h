#pragma once
// The link of a client that shows an action's caption, check mark and enabled state. A property
// is linked while the action is a TCustomAction (descendants add: and the client still shows the
// action's value); the setters pass a new value of the action on to a linked client.
#include "platform/rtl/BasicAction.h"

class TCustomAction;

class TActionLink : public TBasicActionLink {
  DECLARE_METACLASS(TActionLink, TBasicActionLink)
 public:
  using TBasicActionLink::TBasicActionLink;

  virtual bool IsCaptionLinked();
  virtual bool IsCheckedLinked();
  virtual bool IsEnabledLinked();
  virtual void SetCaption(const AnsiString& Value) {}
  virtual void SetChecked(bool Value) {}
  virtual void SetEnabled(bool Value) {}

 protected:
  // The action as a TCustomAction, or null.
  TCustomAction* CustomAction() const;
};
