/*
 * Passes an action's check mark to its check box only while the two agree, so a box that has moved
 * to another state keeps it.
 */
#include "controls/editors/checkbox/CheckBoxActionLink.h"

#include "controls/editors/checkbox/CheckBox.h"
#include "platform/forms/actions/CustomAction.h"

DEFINE_METACLASS(TuiCheckBoxActionLink)

void TuiCheckBoxActionLink::AssignClient(TObject* AClient) {
  TWinControlActionLink::AssignClient(AClient);
  FCheckClient = dynamic_cast<TuiCustomCheckBox*>(AClient);
  if (FCheckClient == nullptr)
    throw EInvalidCast("The action link of %s needs a check box", {AnsiString(AClient->ClassName())});
}

bool TuiCheckBoxActionLink::IsCheckedLinked() {
  // A grayed box also answers false to GetChecked, so without the state test it would count as
  // agreeing with an unchecked action.
  return TWinControlActionLink::IsCheckedLinked() && FCheckClient->GetState() != TuiCheckBoxState::cbsGrayed &&
         FCheckClient->GetChecked() == CustomAction()->GetChecked();
}

void TuiCheckBoxActionLink::SetChecked(bool Value) {
  if (IsCheckedLinked()) FCheckClient->ApplyActionChecked(Value);
}
