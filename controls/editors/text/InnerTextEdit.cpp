/*
 * Routes what happens in the edit window to the owning editor and lets through only what the
 * editor leaves over. A message first meets the editor's filter in WndProc, then the handlers in
 * the table, and the editor's second filter in DefaultHandler before the EDIT class acts on it.
 * For keys, the editor consumes one by setting it to 0, which FKeyHandled records for WMKeyDown
 * and WMChar to read once the inherited handling returns. Those two also compare text and
 * selection before and after the key. Editor callbacks can destroy this object, so key code checks
 * a guard before it touches a member again.
 */
#include "controls/editors/text/InnerTextEdit.h"

#include "controls/editors/control/CustomEdit.h"
#include "platform/forms/ControlGuard.h"
#include "platform/forms/Messages.h"
#include "platform/rtl/StrUtils.h"
#include "platform/ui/controls/StandardControls.h"

DEFINE_METACLASS(TuiCustomInnerTextEdit)

BEGIN_MESSAGE_TABLE(TuiCustomInnerTextEdit)
  MESSAGE_HANDLER(WM_CHAR, &TuiCustomInnerTextEdit::WMChar)
  MESSAGE_HANDLER(WM_KEYDOWN, &TuiCustomInnerTextEdit::WMKeyDown)
  MESSAGE_HANDLER(WM_IME_CHAR, &TuiCustomInnerTextEdit::WMImeChar)
  MESSAGE_HANDLER(WM_IME_COMPOSITION, &TuiCustomInnerTextEdit::WMImeComposition)
  MESSAGE_HANDLER(WM_CLEAR, &TuiCustomInnerTextEdit::WMClear)
  MESSAGE_HANDLER(WM_CUT, &TuiCustomInnerTextEdit::WMCut)
  MESSAGE_HANDLER(WM_PASTE, &TuiCustomInnerTextEdit::WMPaste)
  MESSAGE_HANDLER(WM_UNDO, &TuiCustomInnerTextEdit::WMUndo)
  MESSAGE_HANDLER(WM_GETDLGCODE, &TuiCustomInnerTextEdit::WMGetDlgCode)
  MESSAGE_HANDLER(WM_ERASEBKGND, &TuiCustomInnerTextEdit::WMEraseBkgnd)
  MESSAGE_HANDLER(WM_NCPAINT, &TuiCustomInnerTextEdit::WMNCPaint)
  MESSAGE_HANDLER(WM_SIZE, &TuiCustomInnerTextEdit::WMSize)
  MESSAGE_HANDLER(WM_SETFOCUS, &TuiCustomInnerTextEdit::WMSetFocus)
  MESSAGE_HANDLER(WM_KILLFOCUS, &TuiCustomInnerTextEdit::WMKillFocus)
  MESSAGE_HANDLER(EM_SETSEL, &TuiCustomInnerTextEdit::EMSetSel)
  MESSAGE_HANDLER(CM_MOUSELEAVE, &TuiCustomInnerTextEdit::CMMouseLeave)
END_MESSAGE_TABLE

namespace {

// Sets a flag of the editor for a scope, also when the scope raises.
struct TUserChange {
  TuiCustomEdit* Edit;
  // AEdit is used at once and must not be null, so WMClear, WMCut and WMPaste test FEditor before
  // they open this scope.
  explicit TUserChange(TuiCustomEdit* AEdit) : Edit(AEdit) { Edit->SetUserValueChange(true); }
  ~TUserChange() { Edit->SetUserValueChange(false); }
};

}  // namespace

TuiCustomInnerTextEdit::TuiCustomInnerTextEdit(TComponent* AOwner) : TCustomEdit(AOwner) {
  // While this is set SetBounds returns at once, so none of the setters below can size the edit
  // before FEditor is known.
  FCreating = true;
  FHelper = std::make_unique<TuiCustomInnerTextEditHelper>(this);
  ControlStyle.Include(csDoubleClicks);
  SetParentColor(true);
  SetParentFont(false);
  SetBorderStyle(bsNone);
  FAlignment = taLeftJustify;
  FKeyHandled = false;
  FEchoMode = eemNormal;
  ApplyEcho();
  // Null when the owner is not an editor; the edit then falls back on the plain behaviour of its
  // base class in most handlers.
  FEditor = dynamic_cast<TuiCustomEdit*>(AOwner);
  FCreating = false;
}

// Pointers handed out by InnerEdit and TextInterface point to this helper and end with it.
TuiCustomInnerTextEdit::~TuiCustomInnerTextEdit() { FHelper.reset(); }

// Null without an editor, and also for an editor that does not implement the host interface, so
// callers test the result.
IuiInnerTextEditHost* TuiCustomInnerTextEdit::TextHost() { return dynamic_cast<IuiInnerTextEditHost*>(FEditor); }

// A password character of '\0' makes the EDIT class show the text itself. In the other modes the
// edit's own character is used, with '*' standing in when none was set.
void TuiCustomInnerTextEdit::ApplyEcho() {
  if (FEchoMode == eemNormal) SetPasswordChar('\0');
  else SetPasswordChar(FPasswordChar == '\0' ? '*' : FPasswordChar);
}

void TuiCustomInnerTextEdit::SetAlignment(TAlignment Value) {
  // The editor's wish replaces the value before the comparison, so asking for taCenter while the
  // edit is already left-aligned does not remake the window.
  if (FEditor != nullptr && FEditor->EffectiveProperties()->GetUseLeftAlignmentOnEditing()) Value = taLeftJustify;
  if (Value == FAlignment) return;
  FAlignment = Value;
  RecreateWnd();
}

void TuiCustomInnerTextEdit::SetEchoMode(TuiEditEchoMode Value) {
  if (Value == FEchoMode) return;
  FEchoMode = Value;
  ApplyEcho();
}

void TuiCustomInnerTextEdit::SetOwnPasswordChar(char Value) {
  if (Value == FPasswordChar) return;
  FPasswordChar = Value;
  // In other modes the character is only stored, and the next change of mode applies it.
  if (FEchoMode == eemPassword) ApplyEcho();
}

// Locks are counted: two calls with true need two with false before SetBounds works again, and a
// surplus unlock is ignored.
void TuiCustomInnerTextEdit::LockBounds(bool ALock) {
  if (ALock) ++FBoundsLock;
  else if (FBoundsLock > 0) --FBoundsLock;
}

// Goes straight to the window procedure beneath the control, past WndProc and the message table,
// so neither the editor's filters nor the handlers here see the message.
LRESULT TuiCustomInnerTextEdit::CallDefaultWndProc(UINT Msg, WPARAM WParam, LPARAM LParam) {
  if (!HandleAllocated()) return 0;
  return CallWindowProc(FDefWndProc != nullptr ? FDefWndProc : DefWindowProc, WindowHandle(), Msg, WParam, LParam);
}

Integer TuiCustomInnerTextEdit::CaretCharIndex() {
  const auto len = static_cast<Integer>(GetText().size());
  // The bisection needs two characters to stand between; shorter texts are answered directly.
  if (len == 0 || !HandleAllocated()) return 0;
  // Caret and character positions are both in client coordinates, so they compare directly. With
  // four characters at x = 0, 7, 14, 21 and the caret at 14, the search narrows 0..3 to 1..3 and
  // then 1..2, and answers 2. With the caret at 28 it ends at 2..3, neither matches, and hi + 1
  // gives 4, the position after the last character.
  POINT caret{};
  GetCaretPos(&caret);
  auto x = [this](Integer I) {
    return static_cast<DWORD>(SendMessage(WindowHandle(), EM_POSFROMCHAR, static_cast<WPARAM>(I), 0)) & 0xFFFF;
  };
  if (len == 1) return static_cast<Integer>(x(0)) == caret.x ? 0 : 1;
  Integer lo = 0, hi = len - 1;
  do {
    const Integer mid = (lo + hi) / 2;
    // The low word is a signed 16-bit x: for a character scrolled off to the left, 0xFFF6 must
    // read as -10 and not as 65526.
    if (static_cast<short>(x(mid)) < caret.x) lo = mid;
    else hi = mid;
  } while (hi - lo >= 2);
  if (static_cast<Integer>(x(lo)) == caret.x) return lo;
  if (static_cast<Integer>(x(hi)) == caret.x) return hi;
  return hi + 1;
}

// ---- window creation ----

void TuiCustomInnerTextEdit::CreateParams(TCreateParams& Params) {
  TCustomEdit::CreateParams(Params);
  // Left alignment is the absence of both bits, so they are cleared before one is set.
  Params.Style &= ~(ES_CENTER | ES_RIGHT);
  if (FAlignment == taCenter) Params.Style |= ES_CENTER;
  else if (FAlignment == taRightJustify) Params.Style |= ES_RIGHT;
  Params.Style &= ~(WS_BORDER | WS_DLGFRAME | WS_THICKFRAME);
  // Without this style the EDIT class refuses typed text once the visible width is full.
  Params.Style |= ES_AUTOHSCROLL;
  Params.ExStyle &= ~WS_EX_CLIENTEDGE;
}

void TuiCustomInnerTextEdit::CreateWindowHandle(const TCreateParams& Params) {
  // The text goes in through the class's own procedure, past the control's text handling.
  TCreateParams p = Params;
  p.Caption.clear();
  TCustomEdit::CreateWindowHandle(p);
  if (!HandleAllocated() || Params.Caption.empty()) return;
  // The text it had before its window is no change of the text.
  FTakingWindowText = true;
  // The EDIT class reports this as a change, and Change drops the report while the flag is set. A
  // flag left set after an exception would silence every later change as well.
  try {
    CallDefaultWndProc(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Params.Caption.c_str()));
  } catch (...) {
    FTakingWindowText = false;
    throw;
  }
  FTakingWindowText = false;
}

void TuiCustomInnerTextEdit::CreateWnd() {
  if (FEditor != nullptr) FEditor->ForgetInnerControlBounds();
  TCustomEdit::CreateWnd();
  SetEditMargins();
}

void TuiCustomInnerTextEdit::SetEditMargins() {
  // The left margin is 0 and the right one 1 pixel. CreateWnd sets them on each new window, and
  // WMSize sets them again after a resize.
  if (HandleAllocated()) SendMessage(WindowHandle(), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(0, 1));
}

void TuiCustomInnerTextEdit::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  if (FCreating || FBoundsLock > 0) return;
  if (FEditor == nullptr) return TCustomEdit::SetBounds(ALeft, ATop, AWidth, AHeight);
  // The hold on the editor's aligning is released by a destructor, so it ends even when the base
  // class raises.
  FEditor->HoldAlignControls(true);
  struct TRelease {
    TuiCustomEdit* E;
    ~TRelease() { E->HoldAlignControls(false); }
  } release{FEditor};
  TCustomEdit::SetBounds(ALeft, ATop, AWidth, AHeight);
}

// ---- the editor first ----

void TuiCustomInnerTextEdit::DefaultHandler(void* Message) {
  // Reached by messages that the table handlers pass on or that have no handler; a true answer
  // from the editor keeps them from the EDIT class.
  if (FEditor != nullptr && FEditor->FilterInnerMessage(*static_cast<TMessage*>(Message))) return;
  TCustomEdit::DefaultHandler(Message);
}

void TuiCustomInnerTextEdit::WndProc(TMessage& Message) {
  if (FEditor != nullptr && FEditor->FilterInnerKey(Message)) return;
  // With automatic dragging the press starts a drag of the editor and never reaches the EDIT
  // class, so the caret stays where it was. At design time the press takes the normal way.
  if ((Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK) && FEditor != nullptr &&
      FEditor->GetDragMode() == dmAutomatic && !FEditor->ComponentState().Contains(TComponentStateFlag::csDesigning)) {
    FEditor->BeginDrag(false);
    return;
  }
  TCustomEdit::WndProc(Message);
}

bool TuiCustomInnerTextEdit::CanFocus() { return FEditor != nullptr ? FEditor->CanTakeFocus() : TCustomEdit::CanFocus(); }

void TuiCustomInnerTextEdit::Change() {
  if (FTakingWindowText) return;
  TCustomEdit::Change();
  if (FOnInnerChange) FOnInnerChange();
}

void TuiCustomInnerTextEdit::Click() {
  TCustomEdit::Click();
  if (FEditor != nullptr) FEditor->Click();
}

void TuiCustomInnerTextEdit::DblClick() {
  TCustomEdit::DblClick();
  if (FEditor != nullptr) FEditor->DblClick();
}

bool TuiCustomInnerTextEdit::ExecuteAction(TBasicAction* AAction) {
  if (TCustomEdit::ExecuteAction(AAction)) return true;
  return FEditor != nullptr && FEditor->DataBinding()->ExecuteAction(AAction);
}

bool TuiCustomInnerTextEdit::UpdateAction(TBasicAction* AAction) {
  if (TCustomEdit::UpdateAction(AAction)) return true;
  return FEditor != nullptr && FEditor->DataBinding()->UpdateAction(AAction);
}

// The base class is not asked, and without an editor Accept stays as it came. Adding Left and Top
// turns the edit's coordinates into the editor's: with the edit at Left 3, an X of 10 becomes 13.
void TuiCustomInnerTextEdit::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
  if (FEditor != nullptr) FEditor->DragOver(Source, X + GetLeft(), Y + GetTop(), State, Accept);
}

void TuiCustomInnerTextEdit::DragDrop(TObject* Source, int X, int Y) {
  if (FEditor != nullptr) FEditor->DragDrop(Source, X + GetLeft(), Y + GetTop());
}

void TuiCustomInnerTextEdit::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomEdit::MouseDown(Button, Shift, X, Y);
  if (FEditor == nullptr) return;
  FEditor->SetInnerMouseDown(true);
  // The editor's OnMouseDown may free it, and this edit with it.
  struct TDone {
    TuiCustomEdit* E;
    TuiObjectLinkGuard Link{E};
    ~TDone() {
      // The guard works on its own copy of the editor pointer, because FEditor can't be read once
      // this edit is gone. As a destructor it also clears the flag when the handler raises.
      if (Link.Alive()) E->SetInnerMouseDown(false);
    }
  } done{FEditor};
  FEditor->MouseDown(Button, Shift, X + GetLeft(), Y + GetTop());
}

void TuiCustomInnerTextEdit::MouseMove(TShiftState Shift, int X, int Y) {
  TCustomEdit::MouseMove(Shift, X, Y);
  if (FEditor != nullptr) FEditor->MouseMove(Shift, X + GetLeft(), Y + GetTop());
}

void TuiCustomInnerTextEdit::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomEdit::MouseUp(Button, Shift, X, Y);
  if (FEditor != nullptr) FEditor->MouseUp(Button, Shift, X + GetLeft(), Y + GetTop());
}

void TuiCustomInnerTextEdit::CMMouseLeave(TMessage& M) {
  Inherited(TuiCustomInnerTextEdit::StaticClass(), M);
  if (FEditor != nullptr) FEditor->QuickRecalcContainer(true);
}

// The editor's key handlers may free it, and this edit with it: the key then goes no further.

void TuiCustomInnerTextEdit::KeyDown(Word& Key, TShiftState Shift) {
  FKeyHandled = false;
  const TControlGuard guard(this);
  if (FEditor != nullptr) {
    try {
      FEditor->KeyDown(Key, Shift);
    } catch (...) {
      // A handler may consume the key and then raise; the key still counts as handled, provided
      // the edit is alive to record it.
      if (Key == 0 && guard.Alive()) FKeyHandled = true;
      throw;
    }
    if (!guard.Alive()) {
      // Key belongs to the caller and may still be written here, unlike the members of this
      // object.
      Key = 0;
      return;
    }
  }
  if (Key == 0) FKeyHandled = true;
  else TCustomEdit::KeyDown(Key, Shift);
}

void TuiCustomInnerTextEdit::KeyPress(char& Key) {
  FKeyHandled = false;
  // The editor's KeyPress still runs for a tab, but receives 0.
  if (Key == '\t') Key = 0;
  if (FEditor != nullptr) {
    const TControlGuard guard(this);
    FEditor->KeyPress(Key);
    if (!guard.Alive()) {
      Key = 0;
      return;
    }
    IuiInnerTextEditHost* host = TextHost();
    // Asked after the editor's KeyPress, so a handler that sets the skip during this very
    // character already has its effect.
    const bool skip = host != nullptr && host->SkipEnterEscape();
    // Enter and Escape are both swallowed in an in-place editor or while the skip is set.
    // Otherwise only Enter is, when the host wants no beep, since a single-line EDIT beeps on it.
    // The skip is cleared with the character it swallowed.
    if ((Key == '\r' || Key == '\x1b') &&
        (FEditor->IsInPlaceEditor() || skip || (Key == '\r' && host != nullptr && !host->BeepOnEnter()))) {
      Key = 0;
      if (host != nullptr) host->SetSkipEnterEscape(false);
    }
  }
  if (Key == 0) FKeyHandled = true;
  else TCustomEdit::KeyPress(Key);
}

void TuiCustomInnerTextEdit::KeyUp(Word& Key, TShiftState Shift) {
  FKeyHandled = false;
  if (Key == VK_TAB) Key = 0;
  if (FEditor != nullptr) {
    const TControlGuard guard(this);
    try {
      FEditor->KeyUp(Key, Shift);
    } catch (...) {
      if (Key == 0 && guard.Alive()) FKeyHandled = true;
      throw;
    }
    if (!guard.Alive()) {
      Key = 0;
      return;
    }
  }
  if (Key == 0) FKeyHandled = true;
  else TCustomEdit::KeyUp(Key, Shift);
}

// ---- key messages ----

void TuiCustomInnerTextEdit::SaveState(TuiCustomInnerTextEditPrevState& AState) {
  AState.TextSaved = true;
  AState.Text = GetText();
  // Without a window the selection keeps its initial zeros.
  if (HandleAllocated()) {
    AState.SelStart = SelStart();
    AState.SelLength = SelLength();
  }
}

// A moved caret counts as a change even when the text is the same, and a lost window counts as one
// too.
bool TuiCustomInnerTextEdit::ChangedSince(const TuiCustomInnerTextEditPrevState& AState) {
  if (!HandleAllocated()) return true;
  if (SelStart() != AState.SelStart || SelLength() != AState.SelLength) return true;
  // A change of letter case alone does not count.
  return AState.TextSaved && AnsiUpperCase(GetText()) != AnsiUpperCase(AState.Text);
}

void TuiCustomInnerTextEdit::WMKeyDown(TMessage& M) {
  if (FEditor != nullptr && FEditor->HasOpenPopup()) {
    auto* props = dynamic_cast<TuiCustomTextEditProperties*>(FEditor->EffectiveProperties());
    IuiInnerTextEditHost* host = TextHost();
    TWinControl* list = host != nullptr ? host->LookupListControl() : nullptr;
    // A key the properties assign to the list is sent there and ends here: the edit neither moves
    // its caret nor raises key events for it.
    if (props != nullptr && list != nullptr &&
        props->ForwardsKeyToList(static_cast<Word>(M.WParam), KeyDataToShiftState(M.LParam))) {
      SendMessage(list->Handle(), WM_KEYDOWN, M.WParam, M.LParam);
      return;
    }
  }
  IuiInnerTextEditHost* host = TextHost();
  // Read before the key is handled, as the host may be gone or its answer different afterwards.
  const bool internal = host != nullptr && host->InternalKey();
  TuiCustomInnerTextEditPrevState before;
  SaveState(before);
  FKeyHandled = false;
  const TControlGuard guard(this);
  Inherited(TuiCustomInnerTextEdit::StaticClass(), M);
  if (!guard.Alive()) return;
  // OnAfterKeyDown fires only for a user's key that had no effect. Left in the middle of the text
  // moves the selection start from 3 to 2 and raises nothing; Left at the very start changes
  // nothing and raises it.
  if (!internal && !FKeyHandled && !ChangedSince(before) && M.WParam != 0 && FEditor != nullptr &&
      FEditor->OnAfterKeyDown) {
    Word key = static_cast<Word>(M.WParam);
    FEditor->OnAfterKeyDown(FEditor, key, KeyDataToShiftState(M.LParam));
    // The handler may replace the key or set it to 0, and the message carries its answer on.
    M.WParam = key;
  }
}

void TuiCustomInnerTextEdit::WMChar(TMessage& M) {
  TuiCustomInnerTextEditPrevState before;
  SaveState(before);
  FKeyHandled = false;
  const TControlGuard guard(this);
  Inherited(TuiCustomInnerTextEdit::StaticClass(), M);
  if (!guard.Alive()) return;
  IuiInnerTextEditHost* host = TextHost();
  // A two-byte character arrives as two WM_CHAR messages: the first takes the count from 2 to 1,
  // the second finds 1 and puts the saved selection back. A single-byte one starts at 1 and
  // restores at once.
  if (FImeCharCount > 0) {
    const Integer was = FImeCharCount--;
    // The completion the search chose survives the character's second byte.
    if (was == 1 && host != nullptr && host->FindSelection() && HandleAllocated()) {
      TCustomEdit::SetSelStart(FHelper->SavedSelStart);
      TCustomEdit::SetSelLength(FHelper->SavedSelLength);
    }
  }
  if (host == nullptr) return;
  host->SetSearchWroteText(false);
  // A character the edit itself took in ends the completion, while one the editor handled leaves
  // it standing.
  if (!FKeyHandled && ChangedSince(before)) host->SetFindSelection(false);
}

void TuiCustomInnerTextEdit::WMImeChar(TMessage& M) {
  // A high byte that is not zero marks a two-byte character: 0x82A0 gives a count of 2 and 0xA0 as
  // the last byte.
  if ((M.WParam & 0xFF00) != 0) {
    FImeCharCount = 2;
    FLastImeByte = static_cast<char>(M.WParam & 0xFF);
  } else {
    FImeCharCount = 1;
  }
  // Count and selection must be stored before the inherited handling, which turns this message
  // into the WM_CHAR messages WMChar counts down.
  if (HandleAllocated()) {
    FHelper->SavedSelStart = TCustomEdit::SelStart();
    FHelper->SavedSelLength = TCustomEdit::SelLength();
  }
  Inherited(TuiCustomInnerTextEdit::StaticClass(), M);
}

void TuiCustomInnerTextEdit::WMImeComposition(TMessage& M) {
  // If the editor refuses to start editing, the composition message is dropped and the input
  // method's text does not get in.
  if (FEditor == nullptr || FEditor->StartEditing()) Inherited(TuiCustomInnerTextEdit::StaticClass(), M);
}

void TuiCustomInnerTextEdit::WMClear(TMessage& M) {
  if (GetReadOnly() || FEditor == nullptr) return;
  IuiInnerTextEditHost* host = TextHost();
  // An editor without the host interface leaves the clearing to the EDIT class.
  if (host == nullptr) return Inherited(TuiCustomInnerTextEdit::StaticClass(), M);
  TUserChange user(FEditor);
  host->ClearSelectedText();
}

void TuiCustomInnerTextEdit::WMCut(TMessage& M) {
  if (FEditor == nullptr) return Inherited(TuiCustomInnerTextEdit::StaticClass(), M);
  TUserChange user(FEditor);
  // Cut on a read-only edit still copies, and the text stays.
  if (GetReadOnly()) FEditor->CopyValueToClipboard();
  else FEditor->CutValueToClipboard();
}

void TuiCustomInnerTextEdit::WMPaste(TMessage& M) {
  if (GetReadOnly()) return;
  if (FEditor == nullptr) return Inherited(TuiCustomInnerTextEdit::StaticClass(), M);
  TUserChange user(FEditor);
  FEditor->PasteValueFromClipboard();
}

void TuiCustomInnerTextEdit::WMUndo(TMessage& M) {
  Inherited(TuiCustomInnerTextEdit::StaticClass(), M);
  // The host is told once the EDIT class has put the earlier text back, so it sees the restored
  // text.
  if (IuiInnerTextEditHost* host = TextHost()) host->AfterUndo();
}

void TuiCustomInnerTextEdit::WMGetDlgCode(TMessage& M) {
  Inherited(TuiCustomInnerTextEdit::StaticClass(), M);
  M.Result |= DLGC_WANTCHARS;
  if (FEditor == nullptr) return;
  // GetKeyState is negative while the key is down, so Tab is claimed only without Ctrl, and
  // Ctrl+Tab remains for moving between controls.
  if (FEditor->WantsTabKey() && GetKeyState(VK_CONTROL) >= 0) M.Result |= DLGC_WANTTAB;
  // In these two states Enter, Escape and the arrows must come here instead of driving the
  // dialog's buttons and navigation.
  if (FEditor->IsInPlaceEditor() || FEditor->HasOpenPopup()) M.Result |= DLGC_WANTALLKEYS;
}

void TuiCustomInnerTextEdit::WMSize(TMessage& M) {
  Inherited(TuiCustomInnerTextEdit::StaticClass(), M);
  SetEditMargins();
}

void TuiCustomInnerTextEdit::WMSetFocus(TMessage& M) {
  Inherited(TuiCustomInnerTextEdit::StaticClass(), M);
  if (BeingDestroyed() || FEditor == nullptr || FEditor->IsBeingDestroyed()) return;
  // A remade window taking back the focus it held is no entry.
  if (ControlState.Contains(csRecreating)) return;
  // WParam names the window that lost the focus. When it is the editor's own window, the focus
  // only moved inward and the editor was not entered anew.
  if (FEditor->HandleAllocated() && reinterpret_cast<HWND>(M.WParam) == FEditor->WindowHandle()) return;
  FEditor->FocusChanged();
}

void TuiCustomInnerTextEdit::WMKillFocus(TMessage& M) {
  Inherited(TuiCustomInnerTextEdit::StaticClass(), M);
  // A window being remade under the user keeps the focus: the editor is not left.
  if (ControlState.Contains(csRecreating)) return;
  // Leaving is reported through the same FocusChanged as entering, after the EDIT class has
  // handled the loss, and not while either control is being destroyed.
  if (!BeingDestroyed() && FEditor != nullptr && !FEditor->IsBeingDestroyed()) FEditor->FocusChanged();
}

void TuiCustomInnerTextEdit::EMSetSel(TMessage& M) {
  Inherited(TuiCustomInnerTextEdit::StaticClass(), M);
  // Raised once the new selection is in place, even if the message set the same range again.
  if (OnSelectedTextChange) OnSelectedTextChange(this);
}
