#pragma once
// Holds an editor's change events back while it is locked (leaving the editor, for one): the
// editor records a change or an edit-value change instead of firing it, and the outermost unlock
// fires each recorded event once, OnChange first.
#include "controls/editors/base/EditHost.h"

class TuiEditChangeEventsCatcher : public TObject {
  DECLARE_METACLASS(TuiEditChangeEventsCatcher, TObject)
 public:
  // AEdit is the editor; raises EuiEditError for a component that is no editor.
  explicit TuiEditChangeEventsCatcher(TComponent* AEdit);

  // Lock(true) holds the events; Lock(false, true) releases one hold and, at the last one, fires
  // what was recorded unless the editor is loading or being destroyed.
  void Lock(bool ALock, bool AInvokeOnUnlock = true);
  bool IsLocked() const { return FLockCount > 0; }

  void RecordChange() { FChangePending = true; }
  void RecordEditValueChanged() { FEditValueChangedPending = true; }
  bool ChangePending() const { return FChangePending; }
  bool EditValueChangedPending() const { return FEditValueChangedPending; }

 private:
  TComponent* FEditComponent;
  IuiEditHost* FEdit;
  Integer FLockCount = 0;
  bool FChangePending = false;
  bool FEditValueChangedPending = false;
};
