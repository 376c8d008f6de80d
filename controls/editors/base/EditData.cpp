#include "controls/editors/base/EditData.h"

#include "controls/editors/EditErrors.h"

DEFINE_METACLASS(TuiCustomEditData)

TuiCustomEditData::TuiCustomEditData(TComponent* AEdit)
    : FEditComponent(AEdit), FEdit(dynamic_cast<IuiEditHost*>(AEdit)) {
  if (AEdit != nullptr && FEdit == nullptr) throw EuiEditError("Edit data needs an editor");
  FFreeNotificator = std::make_unique<TuiFreeNotificator>(nullptr);
  FFreeNotificator->OnComponentFreed = [this](TObject*, TComponent* AComponent) { EditorFreed(AComponent); };
  FFreeNotificator->WatchComponent(FEditComponent);
  Clear();
}

TuiCustomEditData::~TuiCustomEditData() { FFreeNotificator.reset(); }

void TuiCustomEditData::EditorFreed(TComponent* AComponent) {
  if (AComponent != FEditComponent) return;
  FEditComponent = nullptr;
  FEdit = nullptr;
}

void TuiCustomEditData::Clear() {
  FCleared = true;
  if (FEdit != nullptr && FEdit->CurrentEditData() == this) {
    FEdit->EditDataCleared();
    FCleared = false;
  }
}
