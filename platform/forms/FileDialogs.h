#pragma once
// The open and save dialogs: a modal window of this framework's controls that browses folders,
// lists the files of the chosen type and gives back the full name of the file the user chose.
// FileName, Files and InitialDir are host (UTF-8) file names, like every file name in the
// system; Filter, DefaultExt and Title are texts of the system's code page.
#include <memory>

#include "platform/forms/CommonDialog.h"
#include "platform/rtl/StringList.h"

enum TOpenOption {
  ofReadOnly, ofOverwritePrompt, ofHideReadOnly, ofNoChangeDir, ofShowHelp, ofNoValidate, ofAllowMultiSelect,
  ofExtensionDifferent, ofPathMustExist, ofFileMustExist, ofCreatePrompt, ofShareAware, ofNoReadOnlyReturn,
  ofNoTestFileCreate, ofNoNetworkButton, ofNoLongNames, ofOldStyleDialog, ofNoDereferenceLinks,
  ofEnableIncludeNotify, ofEnableSizing, ofDontAddToRecent, ofForceShowHidden
};
DECLARE_ENUM_NAMES(TOpenOption, "ofReadOnly", "ofOverwritePrompt", "ofHideReadOnly", "ofNoChangeDir", "ofShowHelp",
                   "ofNoValidate", "ofAllowMultiSelect", "ofExtensionDifferent", "ofPathMustExist",
                   "ofFileMustExist", "ofCreatePrompt", "ofShareAware", "ofNoReadOnlyReturn", "ofNoTestFileCreate",
                   "ofNoNetworkButton", "ofNoLongNames", "ofOldStyleDialog", "ofNoDereferenceLinks",
                   "ofEnableIncludeNotify", "ofEnableSizing", "ofDontAddToRecent", "ofForceShowHidden")
using TOpenOptions = Set<TOpenOption>;
inline const TOpenOptions DefaultOpenOptions{ofHideReadOnly, ofEnableSizing};

class TOpenDialog : public TCommonDialog {
  DECLARE_METACLASS(TOpenDialog, TCommonDialog)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TOpenDialog(TComponent* AOwner);
  ~TOpenDialog() override;

  // Shows the dialog; True with the chosen file's full name in FileName (and Files) when the user
  // confirmed it. A cancelled dialog leaves FileName as it was.
  bool Execute() override;

  AnsiString DefaultExt() const { return FDefaultExt; }
  void SetDefaultExt(const AnsiString& Value);
  AnsiString FileName() const { return FFileName; }
  void SetFileName(const AnsiString& Value) { FFileName = Value; }
  TStrings* Files() const { return FFiles.get(); }
  AnsiString Filter() const { return FFilter; }
  void SetFilter(const AnsiString& Value) { FFilter = Value; }
  // 1-based; follows the user's choice of file type while the dialog is up.
  Integer FilterIndex() const { return FFilterIndex; }
  void SetFilterIndex(Integer Value) { FFilterIndex = Value; }
  AnsiString InitialDir() const { return FInitialDir; }
  void SetInitialDir(const AnsiString& Value) { FInitialDir = Value; }
  TOpenOptions Options() const { return FOptions; }
  void SetOptions(TOpenOptions Value) { FOptions = Value; }
  AnsiString Title() const { return FTitle; }
  void SetTitle(const AnsiString& Value) { FTitle = Value; }

  // Whether this is the save dialog (a Save button, the overwrite prompt).
  virtual bool IsSaveDialog() const { return false; }

  TNotifyEvent OnFolderChange;
  TNotifyEvent OnSelectionChange;
  TNotifyEvent OnTypeChange;

  // For the dialog's window.
  void DoFolderChange() {
    if (OnFolderChange) OnFolderChange(this);
  }
  void DoSelectionChange() {
    if (OnSelectionChange) OnSelectionChange(this);
  }
  void DoTypeChange() {
    if (OnTypeChange) OnTypeChange(this);
  }

 private:
  AnsiString FDefaultExt;
  AnsiString FFileName;
  std::unique_ptr<TStringList> FFiles;
  AnsiString FFilter;
  Integer FFilterIndex = 1;
  AnsiString FInitialDir;
  TOpenOptions FOptions = DefaultOpenOptions;
  AnsiString FTitle;
};

class TSaveDialog : public TOpenDialog {
  DECLARE_METACLASS(TSaveDialog, TOpenDialog)
 public:
  explicit TSaveDialog(TComponent* AOwner) : TOpenDialog(AOwner) {}
  bool IsSaveDialog() const override { return true; }
};

// Registers the dialog classes by name, for form descriptions.
void RegisterFileDialogs();
