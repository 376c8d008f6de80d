/*
 * Links one activation's data to its editor, passes a clearing on to the editor, and forgets the
 * editor when it is freed.
 */
#include "controls/editors/base/EditData.h"

DEFINE_METACLASS(TuiCustomEditData)

TuiCustomEditData::TuiCustomEditData(TComponent* AEdit)
    : FEditComponent(AEdit), FEdit(AEdit != nullptr ? RequireEditHost(AEdit, "Edit data") : nullptr) {
  FFreeNotificator = std::make_unique<TuiFreeNotificator>(nullptr);
  FFreeNotificator->OnComponentFreed = [this](TObject*, TComponent* AComponent) { EditorFreed(AComponent); };
  FFreeNotificator->WatchComponent(FEditComponent);
  Clear();
}

// Ends the watch first, so that EditorFreed cannot reach a half-destroyed object.
TuiCustomEditData::~TuiCustomEditData() { FFreeNotificator.reset(); }

void TuiCustomEditData::EditorFreed(TComponent* AComponent) {
  if (AComponent != FEditComponent) return;
  FEditComponent = nullptr;
  FEdit = nullptr;
}

void TuiCustomEditData::Clear() {
  FCleared = true;
  if (FEdit != nullptr && FEdit->CurrentEditData() == this) {
    // The mark is still set during this call and is dropped after it returns.
    FEdit->EditDataCleared();
    FCleared = false;
  }
}
