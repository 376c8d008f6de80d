#include "controls/editors/text/TextEditUnit.h"

#include "controls/editors/text/TextEditProperties.h"
#include "controls/editors/text/TextEditTexts.h"

void InitTextEditUnit() {
  EditPropertiesRegistry()->Register(TuiTextEditProperties::StaticClass(), uiEditorText(sEditTextEditDescription));
}

void DoneTextEditUnit() {
  // The registry itself goes with the editor base, which shuts down after this unit.
  EditPropertiesRegistry()->Unregister(TuiTextEditProperties::StaticClass());
}

const TUnitStep uiTextEditUnit{"controls/editors: text editor", &InitTextEditUnit, &DoneTextEditUnit};
