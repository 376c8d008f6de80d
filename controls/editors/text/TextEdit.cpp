/*
 * Builds the text editor around an inner edit and keeps the window text messages, the selection
 * and the active properties in step with it. Reading or setting the text goes through WM_GETTEXT
 * and WM_SETTEXT, whose handlers call the virtual GetDisplayedText and SetDisplayedText, so
 * descendants can change what counts as the text. A property change is pushed to the inner edit in
 * ActivePropertiesChanged. An editor may lack an inner edit that offers the text interface, so
 * FInnerText is tested before use. The destructor stores the last text first, because later text
 * requests are answered from that copy.
 */
#include "controls/editors/text/TextEdit.h"

#include <cstring>

#include "controls/editors/control/EditFinally.h"
#include "platform/forms/Messages.h"
#include "controls/editors/text/TextEditorPublished.h"
#include "platform/rtl/PropInfo.h"

DEFINE_METACLASS(TuiCustomTextEdit)
DEFINE_METACLASS(TuiTextEdit)

BEGIN_MESSAGE_TABLE(TuiCustomTextEdit)
  MESSAGE_HANDLER(WM_GETTEXT, &TuiCustomTextEdit::WMGetText)
  MESSAGE_HANDLER(WM_GETTEXTLENGTH, &TuiCustomTextEdit::WMGetTextLength)
  MESSAGE_HANDLER(WM_SETTEXT, &TuiCustomTextEdit::WMSetText)
  MESSAGE_HANDLER(WM_CLEAR, &TuiCustomTextEdit::WMClear)
END_MESSAGE_TABLE

BEGIN_PUBLISHED_TABLE(TuiTextEdit)
  TextEditorPublishedProps<Self>()
END_PUBLISHED_TABLE

// The Properties name the control that shows them.
TClass TuiCustomTextEditProperties::ContainerClass() { return TuiTextEdit::StaticClass(); }

// Static because the constructors need the class set before the object exists: it is passed on to
// the base constructor, which takes the classes to work with.
TuiCustomEditClasses TuiCustomTextEdit::TextEditClasses() {
  TuiCustomEditClasses c;
  c.Properties = TuiCustomTextEditProperties::StaticClass();
  c.InnerEdit = TuiCustomInnerTextEdit::StaticClass();
  c.DataBinding = TuiEditDataBinding::StaticClass();
  return c;
}

// Starts from the text editor's set and replaces the properties class alone, so a change to the
// inner edit or data binding class above carries over to the published editor.
TuiCustomEditClasses TuiTextEdit::PublishedClasses() {
  TuiCustomEditClasses c = TextEditClasses();
  c.Properties = TuiTextEditProperties::StaticClass();
  return c;
}

TuiCustomTextEdit::TuiCustomTextEdit(TComponent* AOwner, bool AIsInplace)
    : TuiCustomTextEdit(AOwner, AIsInplace, TextEditClasses()) {}

TuiCustomTextEdit::TuiCustomTextEdit(TComponent* AOwner, bool AIsInplace, const TuiCustomEditClasses& AClasses)
    : TuiCustomEdit(AOwner, AIsInplace, AClasses) {
  // The base constructor ran the base's set-up only; the text editor's part follows.
  ControlState.Include(csCreating);
  // The creating flag is cleared even if the set-up throws.
  WithFinally([&] { SetupTextEditParts(); }, [&] { ControlState.Exclude(csCreating); });
}

// A virtual call made inside the base constructor cannot reach this override, which is why the
// constructor runs SetupTextEditParts itself. A call on a finished object runs both halves here,
// base part first.
void TuiCustomTextEdit::SetupEditParts() {
  TuiCustomEdit::SetupEditParts();
  SetupTextEditParts();
}

void TuiCustomTextEdit::SetupTextEditParts() {
  // The cast gives null when the inner edit does not offer the text interface; the editor then
  // works without one, with empty text and a selection of 0.
  FInnerText = InnerEdit() != nullptr ? dynamic_cast<IuiInnerTextEdit*>(InnerEdit()) : nullptr;
  FBeepOnEnter = true;
  FFindSelection = false;
  if (FInnerText != nullptr) {
    // The inner edit lives inside the editor's window.
    FInnerText->SetParent(this);
    FInnerText->Control()->SetColor(clWindow);
    // The handler captures this object, so the destructor has to take it away again.
    FInnerText->SetOnSelectedTextChange([this](TObject*) { InnerEditSelChange(); });
  }
  SetWidth(121);
  SetHeight(21);
  // A properties class without lookup support returns no class here, and FLookupData stays empty;
  // users of it must test for that.
  if (TClass cls = OwnTextProperties()->LookupDataClass()) {
    FLookupData.reset(static_cast<TuiCustomTextEditLookupData*>(cls->Create(static_cast<TPersistent*>(this))));
    FLookupData->SetOnItemChosen([this](TObject*) { LookupItemSelected(); });
  }
  // Pairs with RemoveFormatListener in the destructor; otherwise the controller would keep calling
  // a destroyed editor.
  uiFormatController()->AddFormatListener(this);
}

TuiCustomTextEdit::~TuiCustomTextEdit() {
  // Must come first, while the inner edit can still be read. Descendants are already destroyed at
  // this point, so this class's own GetDisplayedText supplies the text.
  KeepTextForLateRequests();
  uiFormatController()->RemoveFormatListener(this);
  // What the inner edit calls back must not reach this part once it is gone.
  if (FInnerText != nullptr) FInnerText->SetOnSelectedTextChange(nullptr);
  FLookupData.reset();
}

void TuiCustomTextEdit::KeepTextForLateRequests() {
  GetDisplayedText(FKeptText);
  FTextKept = true;
  // The base classes answer the text messages once this part is gone: they get the kept text.
  TMessage m{WM_SETTEXT, 0, reinterpret_cast<LPARAM>(FKeptText.c_str()), 0};
  // With the lock set, a WM_SETTEXT that comes back to this editor during the call goes to the
  // inherited handler and does not start SetDisplayedText on an object being torn down.
  FSetTextLock = true;
  try {
    Inherited(TuiCustomTextEdit::StaticClass(), m);
  } catch (...) {
    // Tearing down goes on whatever the window said.
  }
  FSetTextLock = false;
}

void TuiCustomTextEdit::Loaded() {
  TuiCustomEdit::Loaded();
  QuickRecalcContainer(false);
}

void TuiCustomTextEdit::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  TWinControl* inner = FInnerText != nullptr ? FInnerText->Control() : nullptr;
  // Filters out the inner edit by pointer. With no inner edit the pointer is null and every child
  // is passed on.
  TuiCustomEdit::GetChildren([&](TComponent* AChild) { if (AChild != inner) Proc(AChild); }, Root);
}

// ---- the control's text and selection ----

AnsiString TuiCustomTextEdit::GetText() {
  // For "abc" the length is 3, the buffer gets 4 bytes to leave room for the terminator, and the
  // result is cut back to 3.
  const auto length = static_cast<std::size_t>(Perform(WM_GETTEXTLENGTH, 0, 0));
  AnsiString text(length + 1, '\0');
  const auto copied = static_cast<std::size_t>(
      Perform(WM_GETTEXT, static_cast<WPARAM>(text.size()), reinterpret_cast<LPARAM>(text.data())));
  // The smaller of the two answers wins, so the string never claims more characters than were
  // copied or announced.
  text.resize(std::min(copied, length));
  return text;
}

void TuiCustomTextEdit::SetText(const AnsiString& Value) {
  // Setting the same text sends no message, so nothing that hangs on WM_SETTEXT runs.
  if (GetText() == Value) return;
  Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Value.c_str()));
}

AnsiString TuiCustomTextEdit::InnerText() {
  AnsiString s;
  ReadInnerEditText(s);
  return s;
}

void TuiCustomTextEdit::ReadInnerEditText(AnsiString& S) {
  if (FInnerText == nullptr) S.clear();
  else S = static_cast<TCustomEdit*>(FInnerText->Control())->GetText();
}

Integer TuiCustomTextEdit::SelStart() {
  const TuiTextEditingKind k = TextProperties()->GetEditingStyle();
  // A fixed list reports no selection unless a find selection is active; an editor without text
  // entry reports 0 as well.
  if (FInnerText == nullptr || k == tekNoEdit || (k == tekFixedList && !FFindSelection)) return 0;
  return FInnerText->GetSelStart();
}

void TuiCustomTextEdit::SetSelStart(Integer Value) {
  // Unlike the getter, this still reaches the inner edit for a fixed list without a find
  // selection.
  if (FInnerText != nullptr && TextProperties()->GetEditingStyle() != tekNoEdit) FInnerText->SetSelStart(Value);
}

Integer TuiCustomTextEdit::SelLength() {
  const TuiTextEditingKind k = TextProperties()->GetEditingStyle();
  if (FInnerText == nullptr || k == tekNoEdit || (k == tekFixedList && !FFindSelection)) return 0;
  return FInnerText->GetSelLength();
}

void TuiCustomTextEdit::SetSelLength(Integer Value) {
  if (FInnerText != nullptr && TextProperties()->GetEditingStyle() != tekNoEdit) FInnerText->SetSelLength(Value);
}

Integer TuiCustomTextEdit::CaretCharIndex() {
  if (FInnerText == nullptr) return 0;
  return static_cast<TuiCustomInnerTextEdit*>(FInnerText->Control())->CaretCharIndex();
}

void TuiCustomTextEdit::SelectWholeValue() {
  if (FInnerText != nullptr) FInnerText->SelectEntireText();
}

// ---- window text messages ----

AnsiString TuiCustomTextEdit::CurrentText() {
  // Once the destructor has kept the text, that copy answers and the inner edit is no longer read.
  if (FTextKept) return FKeptText;
  AnsiString s;
  GetDisplayedText(s);
  return s;
}

void TuiCustomTextEdit::WMGetText(TMessage& M) {
  const auto size = static_cast<std::size_t>(M.WParam);
  char* buffer = reinterpret_cast<char*>(M.LParam);
  M.Result = 0;
  if (size < 1 || buffer == nullptr) return;
  const AnsiString text = CurrentText();
  // The size counts the terminator: with size 4 and "Hello", 3 characters are copied, a zero
  // follows and the result is 3. A size of 1 yields just the terminator and a result of 0.
  const std::size_t n = std::min(size - 1, text.size());
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  M.Result = static_cast<LRESULT>(n);
}

void TuiCustomTextEdit::WMGetTextLength(TMessage& M) { M.Result = static_cast<LRESULT>(CurrentText().size()); }

void TuiCustomTextEdit::WMSetText(TMessage& M) {
  // A WM_SETTEXT arriving while one is being handled goes straight to the inherited handler, which
  // stops SetDisplayedText from calling itself without end.
  if (FSetTextLock) {
    Inherited(TuiCustomTextEdit::StaticClass(), M);
    return;
  }
  FSetTextLock = true;
  M.Result = 0;
  WithFinally(
      [&] {
        const char* text = reinterpret_cast<const char*>(M.LParam);
        // A null pointer counts as empty text. The result stays 0 when the text is not accepted.
        if (SetDisplayedText(text != nullptr ? AnsiString(text) : AnsiString())) M.Result = 1;
      },
      [&] { FSetTextLock = false; });
}

void TuiCustomTextEdit::WMClear(TMessage& M) {
  // Clearing through the message counts as a change by the user. The earlier flag is remembered
  // and restored even after an exception, so nested calls keep their own state.
  const bool user = UserValueChange();
  SetUserValueChange(true);
  WithFinally(
      [&] {
        if (!EffectiveProperties()->GetReadOnly() && DataBinding()->HasData()) ClearSelectedText();
      },
      [&] { SetUserValueChange(user); });
}

// ---- properties ----

void TuiCustomTextEdit::FormatChanged() {
  EffectiveProperties()->Changed();
  RebuildDisplayValue();
}

void TuiCustomTextEdit::ActivePropertiesChanged(TObject* Sender) {
  TuiCustomTextEditProperties* p = TextProperties();
  const TAlignment horz = p->GetAlignment()->GetHorz();
  if (FInnerText != nullptr) FInnerText->SetAlignment(horz);
  // The list count is refreshed before the text is matched against it. The matching is skipped
  // when the search itself wrote the text.
  if (p->UsesLookupData() && FLookupData) {
    FLookupData->UpdateListCount();
    if (!FSearchWroteText) FLookupData->TextChanged();
  }
  if (FInnerText != nullptr && !InnerEditShown()) RefreshDrawnValue();
  if (FInnerText == nullptr) return;
  FImeMode = p->GetImeMode();
  FImeName = p->GetImeName();
  FInnerText->SetAlignment(horz);
  // An in-place editor keeps the inner edit's auto-select off; StartInplaceEditing makes the
  // selection itself from the property.
  FInnerText->SetAutoSelect(p->GetAutoSelect() && !IsInPlaceEditor());
  FInnerText->SetCharCase(p->GetCharCase());
  FInnerText->SetEchoMode(p->GetEchoMode());
  FInnerText->SetHideSelection(p->GetHideSelection());
  FInnerText->SetImeMode(p->GetImeMode());
  FInnerText->SetImeName(p->GetImeName());
  FInnerText->SetMaxLength(p->GetMaxLength());
  FInnerText->SetOEMConvert(p->GetOEMConvert());
  FInnerText->SetPasswordChar(p->GetPasswordChar());
  UpdateRangeCheck();
  if (!Posting()) CheckLookupText();
  RefreshDrawnValue();
  TuiCustomEdit::ActivePropertiesChanged(Sender);
  FInnerText->Control()->Invalidate();
}

void TuiCustomTextEdit::UpdateRangeCheck() {
  TuiCustomTextEditProperties* p = TextProperties();
  if (DataBinding()->IsUnchangedOrDesigning() && p->HoldsNumber() && FInnerText != nullptr && p->HasRangeLimits())
    ApplyRangeCheck();
}

void TuiCustomTextEdit::DoNewLookupDisplayText(const AnsiString& AText) {
  // The editor's own handler runs first. With a repository item, the handler of the active
  // properties runs too, so one new text can raise two events.
  if (OwnTextProperties()->OnNewLookupDisplayText) OwnTextProperties()->OnNewLookupDisplayText(this, AText);
  if (RepositoryItem() != nullptr && TextProperties()->OnNewLookupDisplayText)
    TextProperties()->OnNewLookupDisplayText(this, AText);
}

bool TuiCustomTextEdit::OwnsValue() {
  return !IsInPlaceEditor() && !DataBinding()->GetValuesProvider()->ValueLivesInSource();
}

void TuiCustomTextEdit::ResetFindSelection() {
  if (TextProperties()->UsesLookupData()) SetFindSelection(false);
}

void TuiCustomTextEdit::SetTextIfEditing(const AnsiString& AText) {
  // If editing is refused, neither the text nor the modified mark changes. Once it is granted the
  // mark is set even when the text was already the same.
  if (!StartEditing()) return;
  SetText(AText);
  SetValueModified(true);
}

// ---- the inner edit's window procedure while in place ----

void TuiCustomTextEdit::InnerEditWindowProc(TMessage& Message) {
  // WM_SETFOCUS ends here and is not passed to the base; all that happens is the selection, if
  // auto-select is on.
  if (Message.Msg != WM_SETFOCUS) return TuiCustomEdit::InnerEditWindowProc(Message);
  if (FInnerText != nullptr && FInnerText->GetAutoSelect()) SelectWholeValue();
}

void TuiCustomTextEdit::UnhookInnerEditWindowProc() {
  TuiCustomEdit::UnhookInnerEditWindowProc();
  if (FInnerText == nullptr || !FInnerText->Control()->HandleAllocated()) return;
  // The hook kept WM_SETFOCUS from the inner window, so it is sent again after the base has
  // unhooked. Auto-select is off meanwhile, so this late message does not replace the user's
  // selection, and it is restored afterwards.
  const bool autoSelect = FInnerText->GetAutoSelect();
  FInnerText->SetAutoSelect(false);
  WithFinally([&] { SendMessage(FInnerText->Control()->Handle(), WM_SETFOCUS, 0, 0); },
              [&] { FInnerText->SetAutoSelect(autoSelect); });
}

void TuiCustomTextEdit::StartInplaceEditing(TuiCustomEditData*& AEditData) {
  TuiCustomEdit::StartInplaceEditing(AEditData);
  // The selection setters ignore calls without a window, so there is nothing more to do before the
  // handle exists.
  if (!HandleAllocated()) return;
  // The start is reset first, so without auto-select the caret is at the beginning; with it, the
  // whole value is selected over that.
  SetSelStart(0);
  if (EffectiveProperties()->GetAutoSelect()) SelectWholeValue();
}

void TuiCustomTextEdit::GetSizeRequest(TSize& ASize, Integer& AHeightLimit, Integer& ALineCount) {
  AHeightLimit = -1;
  ALineCount = 1;
  ASize = TSize{-1, 0};
}
