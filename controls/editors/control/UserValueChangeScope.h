#pragma once
// The editor's user-change flag set for a scope and given back as it was however the scope ends:
// what the user does through a command counts as the user's change.
#include "controls/editors/control/CustomEdit.h"

class TUserValueChangeScope {
 public:
  explicit TUserValueChangeScope(TuiCustomEdit* AEdit, bool AValue = true)
      : FEdit(AEdit), FWas(AEdit->UserValueChange()) {
    FEdit->SetUserValueChange(AValue);
  }
  ~TUserValueChangeScope() { FEdit->SetUserValueChange(FWas); }
  TUserValueChangeScope(const TUserValueChangeScope&) = delete;
  TUserValueChangeScope& operator=(const TUserValueChangeScope&) = delete;

 private:
  TuiCustomEdit* FEdit;
  bool FWas;
};
