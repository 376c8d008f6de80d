/*
 * Announces the check box to the editor and filter registries at start-up, builds the check-mark
 * mask, and undoes the three in reverse order at shutdown. Both functions are reached through the
 * step record at the end, so a registration added to one needs its counterpart in the other.
 */
#include "controls/editors/checkbox/CheckBoxUnit.h"

#include "controls/editors/base/EditorTexts.h"
#include "controls/editors/checkbox/CheckBoxPainting.h"
#include "controls/editors/checkbox/CheckBoxProperties.h"
#include "controls/editors/checkbox/FilterCheckBoxHelper.h"
#include "controls/editors/filter/FilterEditsController.h"

void InitCheckBoxUnit() {
  EditPropertiesRegistry()->Register(TuiCheckBoxProperties::StaticClass(), uiEditorText(sEditCheckBoxDescription));
  FilterEditsController()->Register(TuiCheckBoxProperties::StaticClass(), TuiFilterCheckBoxHelper::StaticClass());
  BuildCheckMarkMask();
}

void DoneCheckBoxUnit() {
  FreeCheckMarkMask();
  FilterEditsController()->Unregister(TuiCheckBoxProperties::StaticClass(), TuiFilterCheckBoxHelper::StaticClass());
  // The registry itself goes with the editor base, which shuts down after this unit.
  EditPropertiesRegistry()->Unregister(TuiCheckBoxProperties::StaticClass());
}

const TUnitStep uiCheckBoxUnit{"controls/editors: check box", &InitCheckBoxUnit, &DoneCheckBoxUnit};
