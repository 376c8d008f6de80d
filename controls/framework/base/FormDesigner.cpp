/*
 * Keeps a process-wide table from root component to designer, and passes change notices to the
 * designer found for a component's root.
 */
#include "controls/framework/base/FormDesigner.h"

#include <map>

#include "platform/forms/Forms.h"

namespace {
// Both pointers are borrowed: an entry stays until SetFormDesigner is called with null, so remove
// it before either object is freed.
std::map<TComponent*, IuiFormDesigner*>& Designers() {
  static std::map<TComponent*, IuiFormDesigner*> d;
  return d;
}

// The result must be the very pointer that was given to SetFormDesigner, or the lookup finds
// nothing.
TComponent* RootOf(TComponent* AComponent) {
  if (auto* control = dynamic_cast<TControl*>(AComponent))
    if (TCustomForm* form = GetParentForm(control)) return form;
  // The first form among the owners (a form itself belongs to the application), else the top owner.
  TComponent* root = AComponent;
  while (dynamic_cast<TCustomForm*>(root) == nullptr && root->Owner() != nullptr) root = root->Owner();
  return root;
}
}  // namespace

void SetFormDesigner(TComponent* ARoot, IuiFormDesigner* ADesigner) {
  if (ADesigner != nullptr) Designers()[ARoot] = ADesigner;
  else Designers().erase(ARoot);
}

IuiFormDesigner* FormDesignerOf(TComponent* ARoot) {
  auto it = Designers().find(ARoot);
  return it == Designers().end() ? nullptr : it->second;
}

void NotifyDesignerModified(TComponent* AComponent) {
  if (AComponent == nullptr || !AComponent->ComponentState().Contains(TComponentStateFlag::csDesigning)) return;
  if (IuiFormDesigner* designer = FormDesignerOf(RootOf(AComponent))) designer->Modified();
}
