#pragma once
// Maps each editor Properties class to the filter-edit helper of its editor kind. A pair is stored
// under the parent of the Properties class it is registered with, so that every class of the
// kind's family finds it. The one controller lives while it holds a pair.
#include "controls/framework/base/RegisteredClasses.h"

class TuiFilterEditsController : public TuiRegisteredClassList {
  DECLARE_METACLASS(TuiFilterEditsController, TuiRegisteredClassList)
 public:
  void Register(TClass AItemClass, TClass ARegisteredClass) override;
  // Frees the controller when it is left empty: the caller must not touch it afterwards.
  void Unregister(TClass AItemClass, TClass ARegisteredClass) override;
};

// The controller, made when there is none.
TuiFilterEditsController* FilterEditsController();
// Whether the controller exists now.
bool FilterEditsControllerExists();
