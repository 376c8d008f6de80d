#pragma once
// The window of the open and save dialogs. Its controls carry names ("LookIn", "UpButton",
// "FileList", "FileNameEdit", "FileTypeCombo", "OkButton", "CancelButton", "ReadOnlyCheck") so
// that the dialog's owner and tests can find them.
#include <string>
#include <vector>

#include "platform/forms/FileDialogs.h"
#include "platform/forms/FileFilter.h"
#include "platform/forms/FolderListing.h"
#include "platform/forms/Forms.h"
#include "platform/forms/StdCtrls.h"

class TFileDialogForm : public TForm {
  DECLARE_METACLASS(TFileDialogForm, TForm)
  DECLARE_MESSAGE_TABLE
 public:
  TFileDialogForm(TComponent* AOwner, TOpenDialog& Dialog);

  // The folder listed now (host name).
  const std::string& Folder() const { return FFolder; }
  // The file the user confirmed (host name, full path); empty until then.
  const std::string& ChosenName() const { return FChosen; }
  bool ReadOnlyChecked() const;
  // The listed entries, in the list's order.
  const std::vector<TFolderEntry>& Entries() const { return FEntries; }

 private:
  void BuildControls(bool Save, bool ShowReadOnly);
  void AnchorControls();
  // Lists Folder; on failure tells the user (when Report) and keeps the folder shown now.
  bool ChangeFolder(const std::string& Folder, bool Report = true);
  void Relist();
  void FillList();
  void FillLookIn();
  std::vector<AnsiString> CurrentPatterns() const;
  void OpenEntry(Integer Index);
  void UpOneLevel();
  void OkClick();
  void AcceptText(const AnsiString& Text);
  void AcceptFile(const std::string& FullName);
  // The entry of the current folder the text names (the selected one first), or -1.
  Integer EntryNamed(const AnsiString& Text) const;
  std::string InFolder(const std::string& Name) const;
  void ShowError(const AnsiString& Message);
  bool Confirm(const AnsiString& Message);
  void ListClick(TObject*);
  void WMDrawItem(TMessage& M);

  TOpenDialog& FDialog;
  std::vector<TFileFilterItem> FFilter;
  std::string FFolder;
  std::vector<TFolderEntry> FEntries;
  AnsiString FMask;  // a mask the user typed, in place of the file type's patterns
  std::string FChosen;
  bool FFilling = false;

  TComboBox* FLookIn = nullptr;
  TControl* FUpButton = nullptr;
  TListBox* FList = nullptr;
  TEdit* FNameEdit = nullptr;
  TComboBox* FTypeCombo = nullptr;
  TButton* FOkButton = nullptr;
  TButton* FCancelButton = nullptr;
  TCheckBox* FReadOnlyCheck = nullptr;
  std::vector<TLabel*> FLabels;
};
