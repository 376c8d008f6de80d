// The editor-facing interface of the inner text edit, each operation on the edit it serves.
#include "controls/editors/control/CustomEdit.h"
#include "controls/editors/text/InnerTextEdit.h"
#include "platform/rtl/Variant.h"

// Callers downcast this result without a check: the text editor treats it as a TCustomEdit to read
// its text and as a TuiCustomInnerTextEdit to find the caret. It must therefore keep returning the
// edit itself, not a wrapper or a parent window.
TWinControl* TuiCustomInnerTextEditHelper::Control() { return FEdit; }

// The request is dropped silently when the edit cannot take the focus, so a caller that depends on
// the focus has to check it afterwards.
void TuiCustomInnerTextEditHelper::SafeSetFocus() {
  if (FEdit->CanFocus()) FEdit->SetFocus();
}

void TuiCustomInnerTextEditHelper::SetEditor(TuiCustomEdit* AEditor) { FEdit->SetEditor(AEditor); }
// There is one handler slot, so a new event replaces the earlier one instead of joining it.
void TuiCustomInnerTextEditHelper::SetOnChange(const TuiInnerEditChangeEvent& AEvent) { FEdit->FOnInnerChange = AEvent; }
void TuiCustomInnerTextEditHelper::SetReadOnly(bool Value) { FEdit->SetReadOnly(Value); }
TuiContainer* TuiCustomInnerTextEditHelper::OwningContainer() { return FEdit->Container(); }

LRESULT TuiCustomInnerTextEditHelper::CallDefaultWndProc(UINT Msg, WPARAM WParam, LPARAM LParam) {
  return FEdit->CallDefaultWndProc(Msg, WParam, LParam);
}

Variant TuiCustomInnerTextEditHelper::GetEditValue() { return Variant(FEdit->GetText()); }
TuiInnerEditChangeEvent TuiCustomInnerTextEditHelper::GetOnChange() { return FEdit->FOnInnerChange; }
bool TuiCustomInnerTextEditHelper::GetReadOnly() { return FEdit->GetReadOnly(); }
void TuiCustomInnerTextEditHelper::LockBounds(bool ALock) { FEdit->LockBounds(ALock); }

// Moves the focus with auto-select switched off for the length of the call, so the focus change
// does not trigger that selection.
void TuiCustomInnerTextEditHelper::FocusWithoutAutoSelect() {
  const bool was = FEdit->GetAutoSelect();
  FEdit->SetAutoSelect(false);
  // The destructor puts the earlier setting back on every way out, including an exception thrown
  // while the focus moves. Without it the edit would stay with auto-select off.
  struct TRestore {
    TuiCustomInnerTextEdit* E;
    bool V;
    ~TRestore() { E->SetAutoSelect(V); }
  } restore{FEdit, was};
  SafeSetFocus();
}

void TuiCustomInnerTextEditHelper::SetEditValue(const Variant& Value) {
  const AnsiString text = VarToStr(Value);
  // The comparison has to come before SetText, since afterwards both texts could be equal and the
  // design-time notification below would be lost.
  const bool changed = text != FEdit->GetText();
  FEdit->SetText(text);
  // At design time the edit's change notification does not come by itself.
  if (changed && FEdit->ComponentState().Contains(TComponentStateFlag::csDesigning)) FEdit->Change();
}

void TuiCustomInnerTextEditHelper::SetParent(TWinControl* AParent) { FEdit->SetParent(AParent); }
void TuiCustomInnerTextEditHelper::DeleteSelection() { FEdit->ClearSelection(); }
void TuiCustomInnerTextEditHelper::CopySelectedText() { FEdit->CopyToClipboard(); }
TAlignment TuiCustomInnerTextEditHelper::GetAlignment() { return FEdit->GetAlignment(); }
bool TuiCustomInnerTextEditHelper::GetAutoSelect() { return FEdit->GetAutoSelect(); }
TEditCharCase TuiCustomInnerTextEditHelper::GetCharCase() { return FEdit->GetCharCase(); }
TuiEditEchoMode TuiCustomInnerTextEditHelper::GetEchoMode() { return FEdit->GetEchoMode(); }
bool TuiCustomInnerTextEditHelper::GetHideSelection() { return FEdit->GetHideSelection(); }
// A byte is reported only when the IME count is exactly 2; a count of 0, 1 or 3 gives '\0'.
char TuiCustomInnerTextEditHelper::GetLastImeChar() { return FEdit->ImeCharCount() == 2 ? FEdit->LastImeByte() : '\0'; }
TImeMode TuiCustomInnerTextEditHelper::GetImeMode() { return FEdit->GetImeMode(); }
AnsiString TuiCustomInnerTextEditHelper::GetImeName() { return FEdit->GetImeName(); }
bool TuiCustomInnerTextEditHelper::GetKeyHandled() { return FEdit->KeyHandled(); }
Integer TuiCustomInnerTextEditHelper::GetMaxLength() { return FEdit->GetMaxLength(); }
bool TuiCustomInnerTextEditHelper::GetOEMConvert() { return FEdit->GetOEMConvert(); }
TNotifyEvent TuiCustomInnerTextEditHelper::GetOnSelectedTextChange() { return FEdit->OnSelectedTextChange; }
char TuiCustomInnerTextEditHelper::GetPasswordChar() { return FEdit->GetOwnPasswordChar(); }

Integer TuiCustomInnerTextEditHelper::GetSelLength() {
  // While IME characters are pending the answer comes from the saved length, not from the live
  // selection. SetSelLength writes the same field under the same condition, so a value set during
  // that time reads back unchanged.
  return FEdit->ImeCharCount() > 0 ? SavedSelLength : FEdit->SelLength();
}

Integer TuiCustomInnerTextEditHelper::GetSelStart() {
  // Follows the same rule as the length: the saved start while the IME count is above zero,
  // otherwise the edit's own.
  return FEdit->ImeCharCount() > 0 ? SavedSelStart : FEdit->SelStart();
}

AnsiString TuiCustomInnerTextEditHelper::GetSelText() { return FEdit->SelText(); }

void TuiCustomInnerTextEditHelper::SelectEntireText() {
  // Without a window handle the call does nothing, and the request is not remembered for later.
  if (FEdit->HandleAllocated()) FEdit->SelectAll();
}

void TuiCustomInnerTextEditHelper::SetAlignment(TAlignment Value) { FEdit->SetAlignment(Value); }
void TuiCustomInnerTextEditHelper::SetAutoSelect(bool Value) { FEdit->SetAutoSelect(Value); }
void TuiCustomInnerTextEditHelper::SetCharCase(TEditCharCase Value) { FEdit->SetCharCase(Value); }
void TuiCustomInnerTextEditHelper::SetEchoMode(TuiEditEchoMode Value) { FEdit->SetEchoMode(Value); }
void TuiCustomInnerTextEditHelper::SetHideSelection(bool Value) { FEdit->SetHideSelection(Value); }
void TuiCustomInnerTextEditHelper::SetKeyHandled(bool Value) { FEdit->SetKeyHandled(Value); }
void TuiCustomInnerTextEditHelper::SetImeMode(TImeMode Value) { FEdit->SetImeMode(Value); }
void TuiCustomInnerTextEditHelper::SetImeName(const AnsiString& Value) { FEdit->SetImeName(Value); }
void TuiCustomInnerTextEditHelper::SetMaxLength(Integer Value) { FEdit->SetMaxLength(Value); }
void TuiCustomInnerTextEditHelper::SetOEMConvert(bool Value) { FEdit->SetOEMConvert(Value); }
// Also a single slot. The text editor sets its handler during set-up and passes nullptr from its
// destructor, so an empty event must stay acceptable here.
void TuiCustomInnerTextEditHelper::SetOnSelectedTextChange(const TNotifyEvent& AEvent) {
  FEdit->OnSelectedTextChange = AEvent;
}
void TuiCustomInnerTextEditHelper::SetPasswordChar(char Value) { FEdit->SetOwnPasswordChar(Value); }

void TuiCustomInnerTextEditHelper::SetSelLength(Integer Value) {
  // A length set before the window exists is discarded, not even kept in the saved field.
  if (!FEdit->HandleAllocated()) return;
  // With IME input pending only the saved length changes and the live selection stays as it is.
  if (FEdit->ImeCharCount() > 0) SavedSelLength = Value;
  else FEdit->SetSelLength(Value);
}

void TuiCustomInnerTextEditHelper::SetSelStart(Integer Value) {
  // Same precondition as the length. A caller setting both start and length needs the handle to
  // exist before the first of the two calls.
  if (!FEdit->HandleAllocated()) return;
  if (FEdit->ImeCharCount() > 0) SavedSelStart = Value;
  else FEdit->SetSelStart(Value);
}

void TuiCustomInnerTextEditHelper::SetSelText(const AnsiString& Value) { FEdit->SetSelText(Value); }
