#pragma once
// The single-line edit over the window layer's EDIT class. TCustomEdit is also the base of TMemo.
#include "platform/forms/ControlTypes.h"
#include "platform/forms/Controls.h"
#include "platform/forms/ImeMode.h"

enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };
DECLARE_ENUM_NAMES(TEditCharCase, "ecNormal", "ecUpperCase", "ecLowerCase")

class TCustomEdit : public TWinControl {
  DECLARE_METACLASS(TCustomEdit, TWinControl)
  DECLARE_MESSAGE_TABLE
 public:
  explicit TCustomEdit(TComponent* AOwner);

  bool GetAutoSelect() const { return FAutoSelect; }
  void SetAutoSelect(bool Value) { FAutoSelect = Value; }
  // bsNone or bsSingle (a sunken client edge).
  TFormBorderStyle GetBorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle Value);
  TEditCharCase GetCharCase() const { return FCharCase; }
  void SetCharCase(TEditCharCase Value);
  Integer GetMaxLength() const { return FMaxLength; }
  void SetMaxLength(Integer Value);
  char GetPasswordChar() const { return FPasswordChar; }
  void SetPasswordChar(char Value);
  bool GetReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value);
  // ES_NOHIDESEL when off: the selection stays shown without the focus.
  bool GetHideSelection() const { return FHideSelection; }
  void SetHideSelection(bool Value);
  bool GetOEMConvert() const { return FOEMConvert; }
  void SetOEMConvert(bool Value);
  // Kept for forms that set them; the hosts have no input method.
  TImeMode GetImeMode() const { return FImeMode; }
  void SetImeMode(TImeMode Value) { FImeMode = Value; }
  AnsiString GetImeName() const { return FImeName; }
  void SetImeName(const AnsiString& Value) { FImeName = Value; }
  bool Modified();
  void SetModified(bool Value);

  Integer SelStart();
  void SetSelStart(Integer Value);
  Integer SelLength();
  void SetSelLength(Integer Value);
  AnsiString SelText();
  void SetSelText(const AnsiString& Value);
  void SelectAll();
  void Clear();
  void ClearSelection();
  void CopyToClipboard();
  void CutToClipboard();
  void PasteFromClipboard();
  bool CanUndo();
  void Undo();

  // A change the user types may free the edit in its OnChange, and a double click in its OnDblClick;
  // a text a program sets comes back to that program with the edit. No handler may free the form or
  // parent.
  TNotifyEvent OnChange;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  virtual void Change();

 private:
  void CNCommand(TMessage& M);
  void CMEnter(TMessage& M);
  bool FAutoSelect = true;
  TFormBorderStyle FBorderStyle = bsSingle;
  TEditCharCase FCharCase = ecNormal;
  Integer FMaxLength = 0;
  char FPasswordChar = '\0';
  bool FReadOnly = false;
  bool FModified = false;
  // The selection of a window being remade, given to the new one.
  DWORD FRecreateSelStart = 0, FRecreateSelEnd = 0;
  bool FHideSelection = true;
  bool FOEMConvert = false;
  TImeMode FImeMode = imDontCare;
  AnsiString FImeName;
};

class TEdit : public TCustomEdit {
  DECLARE_METACLASS(TEdit, TCustomEdit)
  DECLARE_PUBLISHED_TABLE
 public:
  explicit TEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}
};
