/*
 * Runs the dialog that collects the measurement's options. Loading the description fills the
 * component pointers, the two check box handlers then keep each list in step with its box, and the
 * two Read methods copy the controls' state out, as list indexes for the measurement and as texts
 * for the report. The unit's steps register the class before the form is created and remove it at
 * the end.
 */
#include "app/Form8.h"

#include "app/AppResources.h"
#include "app/BindComponent.h"
#include "app/measure/Measurement.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/GroupBox.h"
#include "platform/forms/Label.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/PropInfo.h"


DEFINE_METACLASS(TForm8)

TForm8* Form8 = nullptr;

// The description names its handlers by these strings, so renaming one here means renaming it
// there.
BEGIN_PUBLISHED_TABLE(TForm8)
PUBLISHED_METHODS
  Method("BackgroundFilteringClick", &Self::BackgroundFilteringClick),
  Method("MetaCorrectionClick", &Self::MetaCorrectionClick),
END_PUBLISHED_TABLE

namespace {
// The selected item's caption; empty when nothing is selected.
AnsiString SelectedText(const TComboBox& List) {
  // The index is negative when nothing is selected, so it is tested before it reaches Strings.
  const Integer i = List.GetItemIndex();
  return i >= 0 && i < List.Items()->Count() ? List.Items()->Strings(i) : AnsiString();
}
}  // namespace

void TForm8::Loaded() {
  TForm::Loaded();
  // A missing component throws here, so the methods below use the pointers without a null test.
  BindComponent(*this, BOk, "BOk");
  BindComponent(*this, BNo, "BNo");
  BindComponent(*this, GroupBox1, "GroupBox1");
  BindComponent(*this, Label12, "Label12");
  BindComponent(*this, ObolSize, "ObolSize");
  BindComponent(*this, GroupBox2, "GroupBox2");
  BindComponent(*this, Label1, "Label1");
  BindComponent(*this, MetaSize, "MetaSize");
  BindComponent(*this, MetaCorrection, "MetaCorrection");
  BindComponent(*this, GroupBox3, "GroupBox3");
  BindComponent(*this, Label2, "Label2");
  BindComponent(*this, BackSize, "BackSize");
  BindComponent(*this, BackgroundFiltering, "BackgroundFiltering");
}

void TForm8::DoShow() {
  // Cleared before the inherited call, so that the showing does not begin with the control left
  // active last time.
  SetActiveControl(nullptr);
  TForm::DoShow();
}

void TForm8::BackgroundFilteringClick(TObject*) {
  BackSize->SetEnabled(BackgroundFiltering->GetChecked());
  Label2->SetEnabled(BackgroundFiltering->GetChecked());
}

void TForm8::MetaCorrectionClick(TObject*) {
  MetaSize->SetEnabled(MetaCorrection->GetChecked());
  Label1->SetEnabled(MetaCorrection->GetChecked());
}

void TForm8::ReadMeasureSettings(TMeasureSettings& Settings) const {
  // Sizes are copied even when their check box is off: a disabled list keeps its selection, and
  // the flag has to be read with it.
  Settings.BackgroundFiltering = BackgroundFiltering->GetChecked();
  Settings.BackSize = BackSize->GetItemIndex();
  Settings.ObolSize = ObolSize->GetItemIndex();
  Settings.MetaCorrection = MetaCorrection->GetChecked();
  Settings.MetaSize = MetaSize->GetItemIndex();
}

void TForm8::ReadReportSettings(TReportSettings& Settings) const {
  Settings.BackgroundFiltering = BackgroundFiltering->GetChecked();
  Settings.BackSize = SelectedText(*BackSize);
  Settings.ObolSize = SelectedText(*ObolSize);
  Settings.MetaCorrection = MetaCorrection->GetChecked();
  Settings.MetaSize = SelectedText(*MetaSize);
}

namespace {
void InitForm8Unit() {
  EnsureAppResources();
  RegisterClass(TForm8::StaticClass());
}
// The embedded descriptions stay registered, being shared with the main window.
void DoneForm8Unit() { UnRegisterClass(TForm8::StaticClass()); }
}  // namespace

const TUnitStep Form8Unit{"app: parameters dialog", &InitForm8Unit, &DoneForm8Unit};
