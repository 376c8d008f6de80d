/*
 * Registers the published popup edit Properties class with its description text, and unregisters
 * it again, through one start-up step that carries both functions.
 */
#include "controls/editors/popupedit/PopupEditUnit.h"

#include "controls/editors/base/EditorTexts.h"
#include "controls/editors/popupedit/PopupEditProperties.h"

void InitPopupEditUnit() {
  EditPropertiesRegistry()->Register(TuiPopupEditProperties::StaticClass(), uiEditorText(sEditPopupEditDescription));
}

void DonePopupEditUnit() { EditPropertiesRegistry()->Unregister(TuiPopupEditProperties::StaticClass()); }

const TUnitStep uiPopupEditUnit{"controls/editors: popup edit", &InitPopupEditUnit, &DonePopupEditUnit};
