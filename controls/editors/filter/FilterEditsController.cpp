/*
 * Keeps one shared registry, made on demand, and shifts each pair to the parent of the class it is
 * given. When the last pair goes the registry is destroyed, and a later request builds a new one.
 */
#include "controls/editors/filter/FilterEditsController.h"

#include <memory>

DEFINE_METACLASS(TuiFilterEditsController)

namespace {
std::unique_ptr<TuiFilterEditsController>& Controller() {
  static std::unique_ptr<TuiFilterEditsController> controller;
  return controller;
}
}  // namespace

TuiFilterEditsController* FilterEditsController() {
  if (!Controller()) Controller() = std::make_unique<TuiFilterEditsController>();
  return Controller().get();
}

bool FilterEditsControllerExists() { return Controller() != nullptr; }

void TuiFilterEditsController::Register(TClass AItemClass, TClass ARegisteredClass) {
  TuiRegisteredClassList::Register(AItemClass->Parent, ARegisteredClass);
}

void TuiFilterEditsController::Unregister(TClass AItemClass, TClass ARegisteredClass) {
  TuiRegisteredClassList::Unregister(AItemClass->Parent, ARegisteredClass);
  // The identity test keeps a separately made controller from freeing the shared one.
  if (GetCount() == 0 && Controller().get() == this) Controller().reset();
}
