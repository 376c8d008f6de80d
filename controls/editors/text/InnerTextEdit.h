#pragma once
// TuiCustomInnerTextEdit: the platform's single-line edit hosted by a text editor. It has no frame
// of its own, hands keys to its editor first, reports mouse, click, drag and focus to it in the
// editor's coordinates and turns clipboard and undo messages into the editor's own operations, so
// that the editor's length, case and lookup rules apply. The editor reaches it through a helper
// that implements the editor-facing interface.
#include <memory>

#include "controls/editors/control/CustomEdit.h"
#include "controls/editors/text/TextEditProperties.h"
#include "controls/framework/containers/Container.h"
#include "platform/forms/Edit.h"

class TuiCustomInnerTextEdit;

// What the inner edit asks of a text editor beyond the editor base (the text editor implements it).
class IuiInnerTextEditHost {
 public:
  virtual ~IuiInnerTextEditHost() = default;
  // A typed prefix was completed from the lookup texts and its tail is selected.
  virtual bool FindSelection() = 0;
  virtual void SetFindSelection(bool Value) = 0;
  virtual void SetSearchWroteText(bool Value) = 0;
  // The next Enter or Escape character is swallowed while set.
  virtual bool SkipEnterEscape() = 0;
  virtual void SetSkipEnterEscape(bool Value) = 0;
  virtual bool BeepOnEnter() = 0;
  virtual void ClearSelectedText() = 0;
  virtual void AfterUndo() = 0;
  // The lookup list a key may go to while a popup is shown (null without one).
  virtual TWinControl* LookupListControl() = 0;
  // The key now handled was sent by the editor itself: no user key event fires for it.
  virtual bool InternalKey() { return false; }
};

// The editor-facing operations of the inner text edit.
class IuiInnerTextEdit : public IuiCustomInnerEdit {
 public:
  virtual TWinControl* HostedControl() = 0;
  virtual TuiContainer* OwningContainer() = 0;
  virtual LRESULT CallDefaultWndProc(UINT Msg, WPARAM WParam, LPARAM LParam) = 0;
  virtual Variant GetEditValue() = 0;
  virtual TuiInnerEditChangeEvent GetOnChange() = 0;
  virtual bool GetReadOnly() = 0;
  virtual void LockBounds(bool ALock) = 0;
  virtual void FocusWithoutAutoSelect() = 0;
  virtual void SetEditValue(const Variant& Value) = 0;
  virtual void SetParent(TWinControl* AParent) = 0;
  virtual void DeleteSelection() = 0;
  virtual void CopySelectedText() = 0;
  virtual TAlignment GetAlignment() = 0;
  virtual bool GetAutoSelect() = 0;
  virtual TEditCharCase GetCharCase() = 0;
  virtual TuiEditEchoMode GetEchoMode() = 0;
  virtual bool GetHideSelection() = 0;
  virtual char GetLastImeChar() = 0;
  virtual TImeMode GetImeMode() = 0;
  virtual AnsiString GetImeName() = 0;
  virtual bool GetKeyHandled() = 0;
  virtual Integer GetMaxLength() = 0;
  virtual bool IsMultiLine() = 0;
  virtual bool GetOEMConvert() = 0;
  virtual TNotifyEvent GetOnSelectedTextChange() = 0;
  virtual char GetPasswordChar() = 0;
  virtual Integer GetSelLength() = 0;
  virtual Integer GetSelStart() = 0;
  virtual AnsiString GetSelText() = 0;
  virtual void SelectEntireText() = 0;
  virtual void SetAlignment(TAlignment Value) = 0;
  virtual void SetAutoSelect(bool Value) = 0;
  virtual void SetCharCase(TEditCharCase Value) = 0;
  virtual void SetEchoMode(TuiEditEchoMode Value) = 0;
  virtual void SetHideSelection(bool Value) = 0;
  virtual void SetKeyHandled(bool Value) = 0;
  virtual void SetImeMode(TImeMode Value) = 0;
  virtual void SetImeName(const AnsiString& Value) = 0;
  virtual void SetMaxLength(Integer Value) = 0;
  virtual void SetOEMConvert(bool Value) = 0;
  virtual void SetOnSelectedTextChange(const TNotifyEvent& AEvent) = 0;
  virtual void SetPasswordChar(char Value) = 0;
  virtual void SetSelLength(Integer Value) = 0;
  virtual void SetSelStart(Integer Value) = 0;
  virtual void SetSelText(const AnsiString& Value) = 0;
};

class TuiCustomInnerTextEditHelper : public IuiInnerTextEdit {
 public:
  explicit TuiCustomInnerTextEditHelper(TuiCustomInnerTextEdit* AEdit) : FEdit(AEdit) {}
  // IuiCustomInnerEdit
  TWinControl* Control() override;
  void SafeSetFocus() override;
  void SetEditor(TuiCustomEdit* AEditor) override;
  void SetOnChange(const TuiInnerEditChangeEvent& AEvent) override;
  void SetReadOnly(bool Value) override;
  // IuiInnerTextEdit
  TWinControl* HostedControl() override { return Control(); }
  TuiContainer* OwningContainer() override;
  LRESULT CallDefaultWndProc(UINT Msg, WPARAM WParam, LPARAM LParam) override;
  Variant GetEditValue() override;
  TuiInnerEditChangeEvent GetOnChange() override;
  bool GetReadOnly() override;
  void LockBounds(bool ALock) override;
  void FocusWithoutAutoSelect() override;
  void SetEditValue(const Variant& Value) override;
  void SetParent(TWinControl* AParent) override;
  void DeleteSelection() override;
  void CopySelectedText() override;
  TAlignment GetAlignment() override;
  bool GetAutoSelect() override;
  TEditCharCase GetCharCase() override;
  TuiEditEchoMode GetEchoMode() override;
  bool GetHideSelection() override;
  char GetLastImeChar() override;
  TImeMode GetImeMode() override;
  AnsiString GetImeName() override;
  bool GetKeyHandled() override;
  Integer GetMaxLength() override;
  bool IsMultiLine() override { return false; }
  bool GetOEMConvert() override;
  TNotifyEvent GetOnSelectedTextChange() override;
  char GetPasswordChar() override;
  Integer GetSelLength() override;
  Integer GetSelStart() override;
  AnsiString GetSelText() override;
  void SelectEntireText() override;
  void SetAlignment(TAlignment Value) override;
  void SetAutoSelect(bool Value) override;
  void SetCharCase(TEditCharCase Value) override;
  void SetEchoMode(TuiEditEchoMode Value) override;
  void SetHideSelection(bool Value) override;
  void SetKeyHandled(bool Value) override;
  void SetImeMode(TImeMode Value) override;
  void SetImeName(const AnsiString& Value) override;
  void SetMaxLength(Integer Value) override;
  void SetOEMConvert(bool Value) override;
  void SetOnSelectedTextChange(const TNotifyEvent& AEvent) override;
  void SetPasswordChar(char Value) override;
  void SetSelLength(Integer Value) override;
  void SetSelStart(Integer Value) override;
  void SetSelText(const AnsiString& Value) override;

  // The selection kept while an input-method character is pending.
  Integer SavedSelStart = 0;
  Integer SavedSelLength = 0;

 private:
  TuiCustomInnerTextEdit* FEdit;
};

// The text and selection before a key, to tell whether the key changed anything.
struct TuiCustomInnerTextEditPrevState {
  bool TextSaved = false;
  AnsiString Text;
  Integer SelLength = 0;
  Integer SelStart = 0;
};

class TuiCustomInnerTextEdit : public TCustomEdit, public IuiContainerInnerControl, public IuiInnerEditProvider {
  DECLARE_METACLASS(TuiCustomInnerTextEdit, TCustomEdit)
  DECLARE_MESSAGE_TABLE
 public:
  explicit TuiCustomInnerTextEdit(TComponent* AOwner);
  ~TuiCustomInnerTextEdit() override;

  virtual void SetEditMargins();

  // IuiContainerInnerControl
  TWinControl* HostedControl() override { return this; }
  TuiContainer* OwningContainer() override { return Container(); }
  // IuiInnerEditProvider
  IuiCustomInnerEdit* InnerEdit() override { return FHelper.get(); }
  IuiInnerTextEdit* TextInterface() { return FHelper.get(); }

  TuiCustomEdit* Container() const { return FEditor; }
  void SetEditor(TuiCustomEdit* AEditor) { FEditor = AEditor; }
  TAlignment GetAlignment() const { return FAlignment; }
  // Recreates the window when the alignment changes (the EDIT class takes it as a style).
  void SetAlignment(TAlignment Value);
  TuiEditEchoMode GetEchoMode() const { return FEchoMode; }
  void SetEchoMode(TuiEditEchoMode Value);
  char GetOwnPasswordChar() const { return FPasswordChar; }
  void SetOwnPasswordChar(char Value);
  bool KeyHandled() const { return FKeyHandled; }
  void SetKeyHandled(bool Value) { FKeyHandled = Value; }
  Integer ImeCharCount() const { return FImeCharCount; }
  char LastImeByte() const { return FLastImeByte; }
  void LockBounds(bool ALock);
  LRESULT CallDefaultWndProc(UINT Msg, WPARAM WParam, LPARAM LParam);
  // The index of the character under the caret, from 0 to the text's length.
  Integer CaretCharIndex();

  TNotifyEvent OnSelectedTextChange;

  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
  void DefaultHandler(void* Message) override;
  void WndProc(TMessage& Message) override;
  bool CanFocus() override;
  void Click() override;
  void DblClick() override;
  void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) override;
  void DragDrop(TObject* Source, int X, int Y) override;
  // An action the inner edit leaves alone goes to its editor's data binding.
  bool ExecuteAction(TBasicAction* AAction) override;
  bool UpdateAction(TBasicAction* AAction) override;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWindowHandle(const TCreateParams& Params) override;
  void CreateWnd() override;
  void Change() override;
  bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override { return false; }
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  void KeyUp(Word& Key, TShiftState Shift) override;

 private:
  void ApplyEcho();
  IuiInnerTextEditHost* TextHost();
  bool ChangedSince(const TuiCustomInnerTextEditPrevState& AState);
  void SaveState(TuiCustomInnerTextEditPrevState& AState);
  bool BeingDestroyed() const { return FComponentState.Contains(TComponentStateFlag::csDestroying); }
  void WMChar(TMessage& M);
  void WMKeyDown(TMessage& M);
  void WMImeChar(TMessage& M);
  void WMImeComposition(TMessage& M);
  void WMClear(TMessage& M);
  void WMCut(TMessage& M);
  void WMPaste(TMessage& M);
  void WMUndo(TMessage& M);
  void WMGetDlgCode(TMessage& M);
  void WMEraseBkgnd(TMessage& M) { M.Result = 1; }
  void WMNCPaint(TMessage& M) { M.Result = 0; }
  void WMSize(TMessage& M);
  void WMSetFocus(TMessage& M);
  void WMKillFocus(TMessage& M);
  void EMSetSel(TMessage& M);
  void CMMouseLeave(TMessage& M);

  TAlignment FAlignment = taLeftJustify;
  TuiEditEchoMode FEchoMode = eemNormal;
  std::unique_ptr<TuiCustomInnerTextEditHelper> FHelper;
  Integer FImeCharCount = 0;
  char FLastImeByte = '\0';
  bool FKeyHandled = false;
  bool FCreating = false;
  // Set while a new window takes the text the control held without one.
  bool FTakingWindowText = false;
  Integer FBoundsLock = 0;
  char FPasswordChar = '\0';
  TuiCustomEdit* FEditor = nullptr;
  TuiInnerEditChangeEvent FOnInnerChange;
  friend class TuiCustomInnerTextEditHelper;
};
