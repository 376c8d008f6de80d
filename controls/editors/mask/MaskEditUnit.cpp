/*
 * Makes the mask editor known at start-up by registering its properties class with a description
 * and then pairing it with its filter helper, and takes both registrations back in reverse order
 * at shutdown.
 */
#include "controls/editors/mask/MaskEditUnit.h"

#include "controls/editors/base/EditorTexts.h"
#include "controls/editors/filter/FilterEditsController.h"
#include "controls/editors/mask/FilterMaskEditHelper.h"
#include "controls/editors/mask/MaskEditProperties.h"

void InitMaskEditUnit() {
  EditPropertiesRegistry()->Register(TuiMaskEditProperties::StaticClass(), uiEditorText(sEditMaskEditDescription));
  FilterEditsController()->Register(TuiMaskEditProperties::StaticClass(), TuiFilterMaskEditHelper::StaticClass());
}

void DoneMaskEditUnit() {
  // Has to name the same two classes that InitMaskEditUnit paired.
  FilterEditsController()->Unregister(TuiMaskEditProperties::StaticClass(), TuiFilterMaskEditHelper::StaticClass());
  // As the text editor's unit does: the registry goes with the editor base, after this unit.
  EditPropertiesRegistry()->Unregister(TuiMaskEditProperties::StaticClass());
}

const TUnitStep uiMaskEditUnit{"controls/editors: mask editor", &InitMaskEditUnit, &DoneMaskEditUnit};
