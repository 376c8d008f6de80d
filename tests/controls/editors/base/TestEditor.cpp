/*
 * Builds the test editor's own Properties and styles and passes its change events on to the
 * handlers of both Properties.
 */
#include "base/TestEditor.h"

TTestEditor::TTestEditor(TComponent* AOwner)
    : TComponent(AOwner),
      FOwnProperties(std::make_unique<TuiCustomEditProperties>(this)),
      FStyles(std::make_unique<TuiContainerStyles>(this, TuiEditStyle::Factory())) {}

TTestEditor::~TTestEditor() = default;

// The log entry comes before any handler runs. The own Properties' handler is called first, then
// the item's, both with the editor as sender.
void TTestEditor::FireChange() {
  Log("change");
  if (FOwnProperties->OnChange) FOwnProperties->OnChange(this);
  if (ItemProperties != nullptr && ItemProperties->OnChange) ItemProperties->OnChange(this);
}

void TTestEditor::FireEditValueChanged() {
  Log("edit value changed");
  if (FOwnProperties->OnEditValueChanged) FOwnProperties->OnEditValueChanged(this);
  if (ItemProperties != nullptr && ItemProperties->OnEditValueChanged) ItemProperties->OnEditValueChanged(this);
}

// The cast relies on the constructor creating the styles with the TuiEditStyle factory.
TuiCustomEditStyle* TTestEditor::EditStyle() { return static_cast<TuiCustomEditStyle*>(FStyles->Style()); }

void TTestEditor::SetState(TComponentStateFlag AFlag, bool AOn) {
  if (AOn) FComponentState.Include(AFlag);
  else FComponentState.Exclude(AFlag);
}
