#pragma once
// An action with the caption, check mark and enabled state its clients show. A change reaches
// each client's link (SetCaption and so on, while the action still holds the old value, so that
// a link can tell whether its client still followed it) and then every client's OnChange.
#include "platform/rtl/BasicAction.h"

class TCustomAction : public TBasicAction {
  DECLARE_METACLASS(TCustomAction, TBasicAction)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TCustomAction(TComponent* AOwner);

  // Brings the state up to date (OnUpdate) and runs OnExecute only while enabled.
  bool Execute() override;

  const AnsiString& Caption() const { return FCaption; }
  void SetCaption(const AnsiString& Value);
  bool GetChecked() const { return FChecked; }
  void SetChecked(bool Value);
  bool GetEnabled() const { return FEnabled; }
  void SetEnabled(bool Value);

 private:
  AnsiString FCaption;
  bool FChecked = false;
  bool FEnabled = true;
};
