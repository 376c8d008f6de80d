#include "controls/editors/checkbox/CheckBoxUnit.h"

#include "controls/editors/base/EditorTexts.h"
#include "controls/editors/checkbox/CheckBoxPainting.h"
#include "controls/editors/checkbox/CheckBoxProperties.h"

void InitCheckBoxUnit() {
  EditPropertiesRegistry()->Register(TuiCheckBoxProperties::StaticClass(), uiEditorText(sEditCheckBoxDescription));
  BuildCheckMarkMask();
}

void DoneCheckBoxUnit() {
  FreeCheckMarkMask();
  // The registry itself goes with the editor base, which shuts down after this unit.
  EditPropertiesRegistry()->Unregister(TuiCheckBoxProperties::StaticClass());
}

const TUnitStep uiCheckBoxUnit{"controls/editors: check box", &InitCheckBoxUnit, &DoneCheckBoxUnit};
