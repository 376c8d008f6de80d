/*
 * Runs the file dialog as a modal form and takes its outcome back into the component. Execute
 * writes the file name, the file list and the two result flags only when the form closes with OK
 * and a non-empty name; otherwise it leaves them alone.
 */
#include <memory>

#include "platform/forms/FileDialogForm.h"
#include "platform/forms/FileDialogs.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/PropInfo.h"
#include "platform/rtl/StrUtils.h"

DEFINE_METACLASS(TOpenDialog)

BEGIN_PUBLISHED_TABLE(TOpenDialog)
  Prop("DefaultExt", &Self::DefaultExt, &Self::SetDefaultExt),
  Prop("FileName", &Self::FileName, &Self::SetFileName),
  Prop("Filter", &Self::Filter, &Self::SetFilter),
  Prop("FilterIndex", &Self::FilterIndex, &Self::SetFilterIndex).Default(Integer(1)),
  Prop("InitialDir", &Self::InitialDir, &Self::SetInitialDir),
  Prop("Options", &Self::Options, &Self::SetOptions).Default(DefaultOpenOptions),
  Prop("Title", &Self::Title, &Self::SetTitle),
  Prop("OnFolderChange", &Self::OnFolderChange),
  Prop("OnSelectionChange", &Self::OnSelectionChange),
  Prop("OnTypeChange", &Self::OnTypeChange),
END_PUBLISHED_TABLE

DEFINE_METACLASS(TSaveDialog)

TOpenDialog::TOpenDialog(TComponent* AOwner) : TCommonDialog(AOwner), FFiles(std::make_unique<TStringList>()) {}

TOpenDialog::~TOpenDialog() = default;

void TOpenDialog::SetDefaultExt(const AnsiString& Value) { FDefaultExt = Value; }

bool TOpenDialog::Execute() {
  std::unique_ptr<TFileDialogForm> form(new TFileDialogForm(Application, *this));
  form->OnShow = [this](TObject*) { DoShow(); };
  const bool ok = form->ShowModal() == mrOk && !form->ChosenName().empty();
  if (ok) {
    FFileName = form->ChosenName();
    FFiles->Clear();
    FFiles->Add(FFileName);
    if (form->ReadOnlyChecked()) FOptions.Include(ofReadOnly);
    else FOptions.Exclude(ofReadOnly);
    AnsiString ext = ExtractFileExt(FFileName);
    // ExtractFileExt keeps the dot, so it is cut off here and from the default extension below. A
    // file "a.TXT" then matches a DefaultExt of "txt" or ".txt", as the comparison ignores case.
    if (!ext.empty()) ext.erase(0, 1);
    AnsiString wanted = FDefaultExt;
    while (!wanted.empty() && wanted[0] == '.') wanted.erase(0, 1);
    // Without a default extension nothing can differ, so the flag is cleared.
    if (!wanted.empty() && !AnsiSameText(ext, wanted)) FOptions.Include(ofExtensionDifferent);
    else FOptions.Exclude(ofExtensionDifferent);
  }
  // The form is destroyed before DoClose, which therefore runs with the results already stored.
  form.reset();
  DoClose();
  return ok;
}

void RegisterFileDialogs() { RegisterClasses({TOpenDialog::StaticClass(), TSaveDialog::StaticClass()}); }
