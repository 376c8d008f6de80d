#pragma once
// What a host keeps of one in-place activation of an editor. The editor may go before the data
// does: a free notification then leaves the data with no editor.
#include <memory>

#include "controls/editors/base/EditHost.h"

class TuiCustomEditData : public TObject {
  DECLARE_METACLASS(TuiCustomEditData, TObject)
 public:
  using TFactoryArg = TComponent;
  // AEdit is the editor, or null; raises EuiEditError for a component that is no editor.
  explicit TuiCustomEditData(TComponent* AEdit);
  ~TuiCustomEditData() override;

  // Marks the data cleared; the editor whose current data this is reacts at once and takes the
  // mark back.
  void Clear();
  bool Cleared() const { return FCleared; }
  void SetCleared(bool Value) { FCleared = Value; }
  // The editor, null once it is freed.
  TComponent* EditComponent() const { return FEditComponent; }

 private:
  void EditorFreed(TComponent* AComponent);
  bool FCleared = false;
  TComponent* FEditComponent;
  IuiEditHost* FEdit;
  std::unique_ptr<TuiFreeNotificator> FFreeNotificator;
};
