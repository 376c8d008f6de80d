#pragma once
// The editor's user-change flag set for a scope and given back as it was however the scope ends:
// what the user does through a command counts as the user's change. A change handler on the way
// may free the editor: the flag is then left alone.
#include "controls/editors/control/CustomEdit.h"
#include "controls/framework/base/RegisteredClasses.h"

class TUserValueChangeScope {
 public:
  explicit TUserValueChangeScope(TuiCustomEdit* AEdit, bool AValue = true)
      : FEdit(AEdit), FLink(AEdit), FWas(AEdit->UserValueChange()) {
    FEdit->SetUserValueChange(AValue);
  }
  ~TUserValueChangeScope() {
    if (FLink.Alive()) FEdit->SetUserValueChange(FWas);
  }
  TUserValueChangeScope(const TUserValueChangeScope&) = delete;
  TUserValueChangeScope& operator=(const TUserValueChangeScope&) = delete;
  // Whether the editor is still there.
  bool EditAlive() const { return FLink.Alive(); }

 private:
  TuiCustomEdit* FEdit;
  TuiObjectLinkGuard FLink;
  bool FWas;
};
