/*
 * Adds the combo box's Properties class to the editor registry and pairs it with its filter helper
 * at start-up, then takes both entries back in the reverse order when the step is undone.
 */
#include "controls/editors/combo/ComboBoxUnit.h"

#include "controls/editors/base/EditorTexts.h"
#include "controls/editors/combo/ComboBoxProperties.h"
#include "controls/editors/combo/FilterComboBoxHelper.h"
#include "controls/editors/filter/FilterEditsController.h"

void InitComboBoxUnit() {
  EditPropertiesRegistry()->Register(TuiComboBoxProperties::StaticClass(), uiEditorText(sEditComboBoxDescription));
  FilterEditsController()->Register(TuiComboBoxProperties::StaticClass(), TuiFilterComboBoxHelper::StaticClass());
}

void DoneComboBoxUnit() {
  // The same pair as in InitComboBoxUnit: a change to one call needs the other changed too.
  FilterEditsController()->Unregister(TuiComboBoxProperties::StaticClass(), TuiFilterComboBoxHelper::StaticClass());
  // As the other editor units do: the registry goes with the editor base, after this unit.
  EditPropertiesRegistry()->Unregister(TuiComboBoxProperties::StaticClass());
}

const TUnitStep uiComboBoxUnit{"controls/editors: combo box", &InitComboBoxUnit, &DoneComboBoxUnit};
