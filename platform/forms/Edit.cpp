/*
 * Wraps the system's EDIT window class as a control whose settings outlive the window. Each
 * setting is kept in a field; CreateParams and CreateWnd give the fields to a new window, and the
 * setters either send a message to the existing window or remake it when the setting is a creation
 * style. DestroyWnd saves what the window alone knows, the modified flag and the selection, so
 * that a remade window continues where the old one stopped. Text and selection calls go straight
 * to the window as messages.
 */
#include "platform/forms/Edit.h"

#include "platform/forms/Clipbrd.h"
#include "platform/rtl/PropInfo.h"

DEFINE_METACLASS(TCustomEdit)

BEGIN_MESSAGE_TABLE(TCustomEdit)
  MESSAGE_HANDLER(CN_COMMAND, &TCustomEdit::CNCommand)
  MESSAGE_HANDLER(CM_ENTER, &TCustomEdit::CMEnter)
END_MESSAGE_TABLE

DEFINE_METACLASS(TEdit)

BEGIN_PUBLISHED_TABLE(TEdit)
  Prop("AutoSelect", &Self::GetAutoSelect, &Self::SetAutoSelect).Default(true),
  Prop("BorderStyle", &Self::GetBorderStyle, &Self::SetBorderStyle).Default(bsSingle),
  Prop("CharCase", &Self::GetCharCase, &Self::SetCharCase).Default(ecNormal),
  Prop("Color", &Self::GetColor, &Self::SetColor).Default(clWindow).WithIdents(ColorIdents()),
  Prop("MaxLength", &Self::GetMaxLength, &Self::SetMaxLength).Default(0),
  Prop("ParentColor", &Self::GetParentColor, &Self::SetParentColor).Default(false),
  Prop("PasswordChar", &Self::GetPasswordChar, &Self::SetPasswordChar).Default('\0'),
  Prop("ReadOnly", &Self::GetReadOnly, &Self::SetReadOnly).Default(false),
  Prop("TabStop", &Self::GetTabStop, &Self::SetTabStop).Default(true),
  Prop("Text", &Self::GetText, &Self::SetText),
  Prop("OnChange", &Self::OnChange),
END_PUBLISHED_TABLE

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner) {
  ControlStyle = TControlStyle{csClickEvents, csSetCaption, csDoubleClicks, csFixedHeight};
  SetBounds(0, 0, 121, 21);
  SetTabStop(true);
  SetParentColor(false);
  SetColor(clWindow);
}

void TCustomEdit::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  CreateSubClass(Params, WC_EDIT);
  Params.Style |= ES_AUTOHSCROLL | ES_AUTOVSCROLL;
  if (FBorderStyle == bsSingle) Params.ExStyle |= WS_EX_CLIENTEDGE;
  if (FReadOnly) Params.Style |= ES_READONLY;
  if (FCharCase == ecUpperCase) Params.Style |= ES_UPPERCASE;
  if (FCharCase == ecLowerCase) Params.Style |= ES_LOWERCASE;
  if (!FHideSelection) Params.Style |= ES_NOHIDESEL;
  if (FOEMConvert) Params.Style |= ES_OEMCONVERT;
}

void TCustomEdit::SetHideSelection(bool Value) {
  if (FHideSelection == Value) return;
  FHideSelection = Value;
  // The flag becomes a style bit in CreateParams, so an existing window has to be remade to take
  // it on.
  RecreateWnd();
}

void TCustomEdit::SetOEMConvert(bool Value) {
  if (FOEMConvert == Value) return;
  FOEMConvert = Value;
  RecreateWnd();
}

void TCustomEdit::CreateWnd() {
  TWinControl::CreateWnd();
  SendMessage(WindowHandle(), EM_LIMITTEXT, static_cast<WPARAM>(FMaxLength), 0);
  // The cast to Byte keeps a character above 127 from being sign-extended: as a signed char 0xE0
  // is -32, and it has to arrive as 224.
  if (FPasswordChar != '\0') SendMessage(WindowHandle(), EM_SETPASSWORDCHAR, static_cast<Byte>(FPasswordChar), 0);
  SendMessage(WindowHandle(), EM_SETMODIFY, FModified ? 1 : 0, 0);
  // A first window has no earlier selection to restore; the saved pair is valid only after
  // DestroyWnd ran as part of the same remake.
  if (ControlState.Contains(csRecreating))
    SendMessage(WindowHandle(), EM_SETSEL, FRecreateSelStart, static_cast<LPARAM>(FRecreateSelEnd));
}

void TCustomEdit::DestroyWnd() {
  // Flag and selection are read before the base call, after which there is no window left to ask.
  FModified = SendMessage(WindowHandle(), EM_GETMODIFY, 0, 0) != 0;
  if (ControlState.Contains(csRecreating))
    SendMessage(WindowHandle(), EM_GETSEL, reinterpret_cast<WPARAM>(&FRecreateSelStart),
                reinterpret_cast<LPARAM>(&FRecreateSelEnd));
  TWinControl::DestroyWnd();
}

void TCustomEdit::SetBorderStyle(TFormBorderStyle Value) {
  if (FBorderStyle == Value) return;
  FBorderStyle = Value;
  RecreateWnd();
}

void TCustomEdit::SetCharCase(TEditCharCase Value) {
  if (FCharCase == Value) return;
  FCharCase = Value;
  RecreateWnd();
}

void TCustomEdit::SetMaxLength(Integer Value) {
  // A negative limit is stored as 0, so -5 reads back as 0.
  FMaxLength = Value < 0 ? 0 : Value;
  if (HandleAllocated()) SendMessage(WindowHandle(), EM_LIMITTEXT, static_cast<WPARAM>(FMaxLength), 0);
}

void TCustomEdit::SetPasswordChar(char Value) {
  if (FPasswordChar == Value) return;
  FPasswordChar = Value;
  if (HandleAllocated()) {
    SendMessage(WindowHandle(), EM_SETPASSWORDCHAR, static_cast<Byte>(Value), 0);
    // The text on screen was drawn with the old character and has to be painted again.
    Invalidate();
  }
}

void TCustomEdit::SetReadOnly(bool Value) {
  FReadOnly = Value;
  if (HandleAllocated()) SendMessage(WindowHandle(), EM_SETREADONLY, Value ? 1 : 0, 0);
}

bool TCustomEdit::Modified() {
  // While a window exists it holds the true flag, since typing changes it there; the field is a
  // copy that answers when there is none.
  if (HandleAllocated()) FModified = SendMessage(WindowHandle(), EM_GETMODIFY, 0, 0) != 0;
  return FModified;
}

void TCustomEdit::SetModified(bool Value) {
  FModified = Value;
  if (HandleAllocated()) SendMessage(WindowHandle(), EM_SETMODIFY, Value ? 1 : 0, 0);
}

Integer TCustomEdit::SelStart() {
  DWORD start = 0;
  SendMessage(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
  return static_cast<Integer>(start);
}

// Start and end are the same position, so this collapses the selection. Set the start first and
// the length after it; the other order loses the length.
void TCustomEdit::SetSelStart(Integer Value) { SendMessage(Handle(), EM_SETSEL, Value, Value); }

Integer TCustomEdit::SelLength() {
  DWORD start = 0, end = 0;
  SendMessage(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return static_cast<Integer>(end - start);
}

void TCustomEdit::SetSelLength(Integer Value) {
  const Integer start = SelStart();
  // EM_SETSEL takes an end position, not a length: start 3 and Value 4 select from 3 up to 7, four
  // characters.
  SendMessage(Handle(), EM_SETSEL, start, start + Value);
}

AnsiString TCustomEdit::SelText() {
  const AnsiString text = GetText();
  const auto start = static_cast<std::size_t>(SelStart());
  // A start at or past the end gives an empty string; substr would throw for one past it. A length
  // reaching too far is cut by substr itself.
  if (start >= text.size()) return {};
  return text.substr(start, static_cast<std::size_t>(SelLength()));
}

void TCustomEdit::SetSelText(const AnsiString& Value) {
  // The 0 makes the replacement one that Undo cannot take back. The text is passed as a C string
  // and so ends at its first null character.
  SendMessage(Handle(), EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(Value.c_str()));
}

void TCustomEdit::SelectAll() { SendMessage(Handle(), EM_SETSEL, 0, -1); }
void TCustomEdit::Clear() { SetText(""); }
void TCustomEdit::ClearSelection() { SendMessage(Handle(), WM_CLEAR, 0, 0); }
void TCustomEdit::CopyToClipboard() { SendMessage(Handle(), WM_COPY, 0, 0); }
void TCustomEdit::CutToClipboard() { SendMessage(Handle(), WM_CUT, 0, 0); }
void TCustomEdit::PasteFromClipboard() { SendMessage(Handle(), WM_PASTE, 0, 0); }
bool TCustomEdit::CanUndo() { return SendMessage(Handle(), EM_CANUNDO, 0, 0) != 0; }
void TCustomEdit::Undo() { SendMessage(Handle(), EM_UNDO, 0, 0); }

void TCustomEdit::Change() {
  if (OnChange) OnChange(this);
}

void TCustomEdit::CNCommand(TMessage& M) {
  // The notification code is in the high word of WParam. Text set while a form is loading raises
  // no OnChange. Nothing touches the edit after Change, because the handler may have freed it.
  if (HIWORD(static_cast<DWORD>(M.WParam)) == EN_CHANGE && !FComponentState.Contains(TComponentStateFlag::csLoading)) Change();
}

void TCustomEdit::CMEnter(TMessage& M) {
  // Tabbing into a single-line edit selects its text, as a dialog does.
  if (FAutoSelect && !ControlState.Contains(csLButtonDown) && (GetWindowLong(Handle(), GWL_STYLE) & ES_MULTILINE) == 0)
    SelectAll();
  Inherited(TCustomEdit::StaticClass(), M);
}
