/*
 * Enters the text editor's settings class in the registry of edit properties and, paired with its
 * helper class, in the filter editors' controller, and removes both entries at shutdown in reverse
 * order.
 */
#include "controls/editors/text/TextEditUnit.h"

#include "controls/editors/filter/FilterEditsController.h"
#include "controls/editors/filter/FilterTextEditHelper.h"
#include "controls/editors/text/TextEditProperties.h"
#include "controls/editors/text/TextEditTexts.h"

void InitTextEditUnit() {
  EditPropertiesRegistry()->Register(TuiTextEditProperties::StaticClass(), uiEditorText(sEditTextEditDescription));
  FilterEditsController()->Register(TuiTextEditProperties::StaticClass(), TuiFilterTextEditHelper::StaticClass());
}

void DoneTextEditUnit() {
  // Must name the same pair of classes as the registration above.
  FilterEditsController()->Unregister(TuiTextEditProperties::StaticClass(), TuiFilterTextEditHelper::StaticClass());
  // The registry itself goes with the editor base, which shuts down after this unit.
  EditPropertiesRegistry()->Unregister(TuiTextEditProperties::StaticClass());
}

const TUnitStep uiTextEditUnit{"controls/editors: text editor", &InitTextEditUnit, &DoneTextEditUnit};
