#include "controls/editors/buttons/EditButtons.h"

DEFINE_METACLASS(TuiEditButton)
DEFINE_METACLASS(TuiEditButtons)

void TuiEditButton::Assign(TPersistent* Source) {
  if (dynamic_cast<TuiEditButton*>(Source) == nullptr) TCollectionItem::Assign(Source);
}

void TuiEditButtons::Update(TCollectionItem*) {
  if (OnChange) OnChange(this);
}
