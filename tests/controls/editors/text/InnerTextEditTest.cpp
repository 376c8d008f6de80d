// The inner text edit inside an editor on a shown form: what reaches the EDIT class, what the editor
// sees first, the window it makes and the caret it reports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../control/EditControlFixture.h"
#include "controls/editors/text/InnerTextEdit.h"
#include "platform/forms/Clipbrd.h"
#include "platform/rtl/BasicAction.h"
#include "platform/ui/controls/StandardControls.h"

namespace {

// An editor hosting the inner text edit and standing in for the text editor's part of the seam.
class TInnerTextHost : public TTestEdit, public IuiInnerTextEditHost {
 public:
  // Classes() is static because its result is an argument of the base constructor, which runs
  // before this object exists.
  explicit TInnerTextHost(TComponent* AOwner) : TTestEdit(AOwner, Classes()) {}
  // Starts from the classes of the test editor and replaces the inner edit alone, so the host
  // keeps the rest of TTestEdit's behaviour, such as the data binding the action test reads.
  static TuiCustomEditClasses Classes() {
    TuiCustomEditClasses c = TTestEdit::Classes();
    c.InnerEdit = TuiCustomInnerTextEdit::StaticClass();
    return c;
  }
  // The cast is unchecked. It holds because Classes() names TuiCustomInnerTextEdit as the inner
  // edit's class, so the two must change together.
  TuiCustomInnerTextEdit* Inner() { return static_cast<TuiCustomInnerTextEdit*>(InnerEdit()->Control()); }
  IuiInnerTextEdit* Face() { return Inner()->TextInterface(); }
  void ReadInnerEditText(AnsiString& S) override { S = Inner()->GetText(); }

  bool FindSelection() override { return Find; }
  void SetFindSelection(bool Value) override { Find = Value; }
  void SetSearchWroteText(bool Value) override { SearchWrote = Value; }
  // Reading the flag does not clear it. The inner edit has to do that through SetSkipEnterEscape,
  // which the Enter and Escape test checks.
  bool SkipEnterEscape() override { return Skip; }
  void SetSkipEnterEscape(bool Value) override { Skip = Value; }
  bool BeepOnEnter() override { return Beep; }
  // The suffix records whether UserValueChange() held during the call itself. A test can thus tell
  // a change made in the user's name from one made by the program, even though the mark is gone
  // once the message returns.
  void ClearSelectedText() override { Calls.push_back(std::string("clear") + (UserValueChange() ? " user" : "")); }
  void AfterUndo() override { Calls.push_back("undo"); }
  TWinControl* LookupListControl() override { return nullptr; }
  void CopyValueToClipboard() override { Calls.push_back(std::string("copy") + (UserValueChange() ? " user" : "")); }
  void CutValueToClipboard() override { Calls.push_back(std::string("cut") + (UserValueChange() ? " user" : "")); }
  void PasteValueFromClipboard() override {
    Calls.push_back(std::string("paste") + (UserValueChange() ? " user" : ""));
  }

  // SearchWrote starts out true so that the inner edit's writing false to it can be seen.
  bool Find = false, SearchWrote = true, Skip = false, Beep = true;
  std::vector<std::string> Calls;
};

// Puts a TInnerTextHost on the form of EditControlTest and records the characters that get as far
// as the inner edit's key-press event.
class InnerTextEditTest : public EditControlTest {
 protected:
  // The base goes first because it makes the Form used here. The inner edit is placed by hand at
  // left 2, which the locked-bounds test counts on.
  void SetUp() override {
    EditControlTest::SetUp();
    Host_ = new TInnerTextHost(Form.get());
    Host_->SetParent(Form.get());
    Host_->SetAutoSize(false);
    Host_->SetBounds(10, 50, 160, 22);
    Host_->Inner()->SetParent(Host_);
    Host_->Inner()->SetBounds(2, 2, 150, 17);
    // The event stands behind the inner edit's own filtering, so a character swallowed earlier is
    // missing from Reached.
    Host_->Inner()->OnKeyPress = [this](TObject*, char& Key) { Reached.push_back(Key); };
    Host().ProcessMessages();
  }
  void FocusInner() {
    Host_->Inner()->SetFocus();
    Host().ProcessMessages();
  }
  // Asks for the handle at each call, because a change of alignment gives the control a new window
  // and an old handle would then be dead.
  DWORD StyleOf(TWinControl* C) { return static_cast<DWORD>(GetWindowLong(C->Handle(), GWL_STYLE)); }

  // The editor under test, made with Form as its owner and not deleted here. It is not Host(),
  // which drives the keyboard and the message queue.
  TInnerTextHost* Host_ = nullptr;
  // Characters that reached the inner edit's own key-press handling.
  std::string Reached;
};

TEST_F(InnerTextEditTest, TheWindowHasNoFrameAndItsMarginsAreZeroAndOne) {
  TuiCustomInnerTextEdit* e = Host_->Inner();
  EXPECT_EQ(StyleOf(e) & (WS_BORDER | WS_DLGFRAME | WS_THICKFRAME), 0u);
  EXPECT_NE(StyleOf(e) & ES_AUTOHSCROLL, 0u);
  EXPECT_EQ(GetWindowLong(e->Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
  // EM_GETMARGINS packs both margins into one value, the left in the low word and the right in the
  // high word.
  const auto margins = static_cast<DWORD>(SendMessage(e->Handle(), EM_GETMARGINS, 0, 0));
  EXPECT_EQ(LOWORD(margins), 0);
  EXPECT_EQ(HIWORD(margins), 1);
  EXPECT_FALSE(e->GetParentFont());
  // The default is read from an instance that no editor has hosted, so nothing an editor sets on
  // its inner edit can show in it.
  TuiCustomInnerTextEdit fresh(nullptr);
  EXPECT_TRUE(fresh.GetParentColor());
  EXPECT_EQ(e->Container(), Host_);
  EXPECT_EQ(e->OwningContainer(), Host_);
}

TEST_F(InnerTextEditTest, AnAlignmentChangeRecreatesTheWindowWithItsTextUnlessEditingIsLeftAligned) {
  TuiCustomInnerTextEdit* e = Host_->Inner();
  // Has to be off first, since with it on the right alignment asked for below would come out as
  // left.
  Host_->Properties()->SetUseLeftAlignmentOnEditing(false);
  e->SetText("kept");
  const HWND before = e->Handle();
  Host_->Face()->SetAlignment(taRightJustify);
  Host().ProcessMessages();
  EXPECT_NE(e->Handle(), before);
  EXPECT_NE(StyleOf(e) & ES_RIGHT, 0u);
  EXPECT_EQ(e->GetText(), "kept");
  // Margins belong to the window and not to the control, so the right margin of 1 must be set
  // again on each new window.
  EXPECT_EQ(HIWORD(static_cast<DWORD>(SendMessage(e->Handle(), EM_GETMARGINS, 0, 0))), 1);
  Host_->Face()->SetAlignment(taCenter);
  Host().ProcessMessages();
  EXPECT_NE(StyleOf(e) & ES_CENTER, 0u);
  // Editing left-aligned: every alignment asked for becomes the left one.
  Host_->Properties()->SetUseLeftAlignmentOnEditing(true);
  Host_->Face()->SetAlignment(taRightJustify);
  Host().ProcessMessages();
  EXPECT_EQ(Host_->Face()->GetAlignment(), taLeftJustify);
  // ES_LEFT is zero and cannot be tested as a bit, so left alignment shows as the absence of the
  // other two.
  EXPECT_EQ(StyleOf(e) & (ES_RIGHT | ES_CENTER), 0u);
  // Asking for the alignment already in force must keep the same window, hence the comparison of
  // handles around the call.
  const HWND left = e->Handle();
  Host_->Face()->SetAlignment(taLeftJustify);
  EXPECT_EQ(e->Handle(), left);
}

TEST_F(InnerTextEditTest, TypedTextReachesTheEditAndATabNeverDoes) {
  FocusInner();
  Host().TypeText("ab");
  Host().ProcessMessages();
  EXPECT_EQ(Host_->Inner()->GetText(), "ab");
  EXPECT_EQ(Reached, "ab");
  // Sent straight to the window procedure, past any handling of Tab in the message loop, so the
  // inner edit itself has to swallow it and mark the key as handled.
  SendMessage(Host_->Inner()->Handle(), WM_CHAR, '\t', 0);
  EXPECT_EQ(Host_->Inner()->GetText(), "ab");
  EXPECT_TRUE(Host_->Face()->GetKeyHandled());
  // The handler would overwrite this 1 with the key it is given, VK_TAB or a zeroed key, so a 1
  // left at the end proves that it did not run.
  Word seen = 1;
  Host_->Inner()->OnKeyUp = [&](TObject*, Word& Key, TShiftState) { seen = Key; };
  Word key = VK_TAB;
  SendMessage(Host_->Inner()->Handle(), WM_KEYUP, key, 0);
  EXPECT_EQ(seen, 1) << "the key-up of Tab reached the edit's own handling";
  EXPECT_EQ(Reached, "ab");
}

TEST_F(InnerTextEditTest, EnterAndEscapeAreSwallowedAsTheEditorDecides) {
  struct TCase {
    bool Beep, Skip;
    std::string Reaching;
  };
  // With beep on and no skip both characters arrive. With beep off Enter is dropped and Escape
  // passes. With beep and skip on Enter is dropped and uses up the skip, so Escape passes again.
  for (const TCase& c : {TCase{true, false, "\r\x1b"}, TCase{false, false, "\x1b"}, TCase{true, true, "\x1b"}}) {
    Reached.clear();
    Host_->Beep = c.Beep;
    Host_->Skip = c.Skip;
    SendMessage(Host_->Inner()->Handle(), WM_CHAR, '\r', 0);
    SendMessage(Host_->Inner()->Handle(), WM_CHAR, 0x1b, 0);
    EXPECT_EQ(Reached, c.Reaching) << "beep " << c.Beep << " skip " << c.Skip;
    // The skip flag is used up by the first of the two.
    EXPECT_FALSE(Host_->Skip);
  }
}

TEST_F(InnerTextEditTest, OnlyAKeyThatChangedNothingAndWasNotSwallowedReachesAfterKeyDown) {
  std::vector<Word> after;
  Host_->OnAfterKeyDown = [&](TObject*, Word& Key, TShiftState) { after.push_back(Key); };
  // Zeroing the key is how a handler swallows it, so F6 stands for a key the editor takes and F5
  // for one it leaves alone.
  Host_->OnKeyDown = [](TObject*, Word& Key, TShiftState) {
    if (Key == VK_F6) Key = 0;
  };
  FocusInner();
  Host().TypeText("ab");
  Host().ProcessMessages();
  // Drops whatever the typing reported, so that the count below covers F5 and F6 alone.
  after.clear();
  Host().PressKey(VK_F5);
  Host().PressKey(VK_F6);
  Host().ProcessMessages();
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after[0], VK_F5);
  // The handled flag is decided afresh at each key-down: F6 sets it, and F5 right after it must
  // clear it again.
  SendMessage(Host_->Inner()->Handle(), WM_KEYDOWN, VK_F6, 0);
  EXPECT_TRUE(Host_->Face()->GetKeyHandled());
  SendMessage(Host_->Inner()->Handle(), WM_KEYDOWN, VK_F5, 0);
  EXPECT_FALSE(Host_->Face()->GetKeyHandled());
}

TEST_F(InnerTextEditTest, ACharacterThatChangesTheTextEndsTheFoundSelection) {
  FocusInner();
  // Set by hand in place of a search, as if the current selection had been found by one.
  Host_->Find = true;
  Host().TypeText("x");
  Host().ProcessMessages();
  EXPECT_FALSE(Host_->Find);
  EXPECT_FALSE(Host_->SearchWrote);
  // A character the editor swallows changes nothing and keeps it.
  Host_->Find = true;
  SendMessage(Host_->Inner()->Handle(), WM_CHAR, '\t', 0);
  EXPECT_TRUE(Host_->Find);
}

TEST_F(InnerTextEditTest, SelectionReadsBetweenTheBytesOfAnInputMethodCharacterGiveTheSavedValues) {
  TuiCustomInnerTextEdit* e = Host_->Inner();
  FocusInner();
  e->SetText("abcd");
  e->SetSelStart(1);
  e->SetSelLength(2);
  const HWND h = e->Handle();
  // The two-byte character 0xC8E0 arrives as the bytes 0xC8 and 0xE0. The low byte is remembered
  // as the one that ends the pair, and the selection in force now, start 1 and length 2, is what
  // reads give until that byte comes.
  SendMessage(h, WM_IME_CHAR, 0xC8E0, 0);
  // The cast matters where char is signed: 0xE0 is then negative as a char and would not equal the
  // int 224.
  EXPECT_EQ(Host_->Face()->GetLastImeChar(), static_cast<char>(0xE0));
  SendMessage(h, WM_CHAR, 0xC8, 0);
  EXPECT_EQ(Host_->Face()->GetSelStart(), 1);
  EXPECT_EQ(Host_->Face()->GetSelLength(), 2);
  // Writes in between go to the saved values; with the found selection on they come back.
  Host_->Face()->SetSelStart(0);
  Host_->Face()->SetSelLength(3);
  Host_->Find = true;
  // The second byte closes the pair: the count is back at zero, the remembered byte is cleared,
  // and the saved start 0 and length 3 are put back because the found selection is on.
  SendMessage(h, WM_CHAR, 0xE0, 0);
  EXPECT_EQ(e->ImeCharCount(), 0);
  EXPECT_EQ(Host_->Face()->GetSelStart(), 0);
  EXPECT_EQ(Host_->Face()->GetSelLength(), 3);
  EXPECT_EQ(Host_->Face()->GetLastImeChar(), '\0');
  // A single-byte one counts one character.
  SendMessage(h, WM_IME_CHAR, 'z', 0);
  EXPECT_EQ(e->ImeCharCount(), 1);
  EXPECT_EQ(Host_->Face()->GetLastImeChar(), '\0');
}

TEST_F(InnerTextEditTest, CaretCharIndexFollowsTheEditsCaretAtEveryPosition) {
  TuiCustomInnerTextEdit* e = Host_->Inner();
  FocusInner();
  EXPECT_EQ(e->CaretCharIndex(), 0);
  for (const AnsiString& text : {AnsiString("w"), AnsiString("iW"), AnsiString("hello, wide World")}) {
    e->SetText(text);
    // The end is included, since the caret can also stand after the last character: "iW" has the
    // positions 0, 1 and 2. Its narrow and wide letters would show up an index worked out from an
    // average width.
    for (Integer i = 0; i <= static_cast<Integer>(text.size()); ++i) {
      e->SetSelStart(i);
      EXPECT_EQ(e->CaretCharIndex(), i) << text << " at " << i;
    }
  }
}

TEST_F(InnerTextEditTest, ClipboardClearAndUndoMessagesGoToTheEditor) {
  const HWND h = Host_->Inner()->Handle();
  SendMessage(h, WM_PASTE, 0, 0);
  SendMessage(h, WM_CUT, 0, 0);
  SendMessage(h, WM_CLEAR, 0, 0);
  SendMessage(h, WM_UNDO, 0, 0);
  // Paste, cut and clear run as changes by the user, while undo is reported without that mark. The
  // next check makes sure the mark is taken back afterwards.
  EXPECT_EQ(Host_->Calls, (std::vector<std::string>{"paste user", "cut user", "clear user", "undo"}));
  EXPECT_FALSE(Host_->UserValueChange());
  Host_->Calls.clear();
  Host_->Inner()->SetReadOnly(true);
  SendMessage(h, WM_PASTE, 0, 0);
  SendMessage(h, WM_CUT, 0, 0);
  SendMessage(h, WM_CLEAR, 0, 0);
  // On a read-only edit paste and clear do not reach the editor, and cut is reduced to a copy,
  // which changes no text.
  EXPECT_EQ(Host_->Calls, (std::vector<std::string>{"copy user"}));
}

TEST_F(InnerTextEditTest, TheEchoShowsThePasswordCharacterOrAStar) {
  IuiInnerTextEdit* f = Host_->Face();
  // EM_GETPASSWORDCHAR gives zero while the text shows plainly. The character is therefore
  // expected only in password mode, with a star when none is set.
  auto shown = [&] { return static_cast<char>(SendMessage(Host_->Inner()->Handle(), EM_GETPASSWORDCHAR, 0, 0)); };
  EXPECT_EQ(shown(), '\0');
  f->SetPasswordChar('#');
  EXPECT_EQ(shown(), '\0');
  f->SetEchoMode(eemPassword);
  EXPECT_EQ(shown(), '#');
  f->SetPasswordChar('\0');
  EXPECT_EQ(shown(), '*');
  f->SetEchoMode(eemNormal);
  EXPECT_EQ(shown(), '\0');
}

TEST_F(InnerTextEditTest, TheDialogCodeAsksForCharactersAndAllKeysInPlace) {
  const auto code = SendMessage(Host_->Inner()->Handle(), WM_GETDLGCODE, 0, 0);
  // Neither the Tab bit nor the all-keys bit is claimed, so Tab stays with the navigation between
  // controls.
  EXPECT_NE(code & DLGC_WANTCHARS, 0);
  EXPECT_EQ(code & DLGC_WANTTAB, 0);
  EXPECT_EQ(code & DLGC_WANTALLKEYS, 0);
}

TEST_F(InnerTextEditTest, LockedBoundsIgnoreMovesAndSelectionWritesAreReported) {
  TuiCustomInnerTextEdit* e = Host_->Inner();
  Host_->Face()->LockBounds(true);
  e->SetBounds(30, 3, 40, 15);
  EXPECT_EQ(e->GetLeft(), 2);
  Host_->Face()->LockBounds(false);
  // One unlock more than there were locks. If the count went negative, the move that follows could
  // be refused or a later lock could fail to hold.
  Host_->Face()->LockBounds(false);  // never below zero
  e->SetBounds(30, 3, 40, 15);
  EXPECT_EQ(e->GetLeft(), 30);
  int reports = 0;
  Host_->Face()->SetOnSelectedTextChange([&](TObject*) { ++reports; });
  e->SetText("abc");
  Host_->Face()->SelectEntireText();
  // The handler was already in place when the text was set, so a count of one also shows that
  // SetText reported no selection change.
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(Host_->Face()->GetSelText(), "abc");
}

TEST_F(InnerTextEditTest, TheValueWriterSetsTheTextAndTheChangeEventReachesTheEditor) {
  int changes = 0;
  Host_->Face()->SetOnChange([&] { ++changes; });
  Host_->Face()->SetEditValue(Variant(AnsiString("value")));
  EXPECT_EQ(Host_->Inner()->GetText(), "value");
  EXPECT_EQ(VarToStr(Host_->Face()->GetEditValue()), "value");
  EXPECT_EQ(changes, 1);
}

// Handles the inner edit only.
class TInnerTargetAction : public TBasicAction {
  DECLARE_METACLASS(TInnerTargetAction, TBasicAction)
 public:
  using TBasicAction::TBasicAction;
  // The null check keeps a null target from matching while Handled is null, which is the state
  // used for an action that takes nothing.
  bool HandlesTarget(TObject* Target) override { return Target != nullptr && Target == Handled; }
  void ExecuteTarget(TObject*) override { ++Executed; }
  TObject* Handled = nullptr;
  int Executed = 0;
};

DEFINE_METACLASS(TInnerTargetAction)

TEST_F(InnerTextEditTest, AnActionTheInnerEditLeavesAloneGoesToItsEditorsDataBinding) {
  TInnerTargetAction action(nullptr);
  TComponent* inner = Host_->Inner();
  action.Handled = inner;
  EXPECT_TRUE(inner->ExecuteAction(&action));
  EXPECT_EQ(action.Executed, 1);
  // The inner edit is offered the action first, and once it has taken it the data binding must not
  // be asked at all.
  EXPECT_TRUE(Host_->Binding()->Asked.empty());

  action.Handled = nullptr;
  // With no taker in the inner edit the binding is asked and refuses, so the result is false.
  // After TakesActions is set, the update is asked of it too and succeeds.
  EXPECT_FALSE(inner->ExecuteAction(&action));
  Host_->Binding()->TakesActions = true;
  EXPECT_TRUE(inner->UpdateAction(&action));
  EXPECT_EQ(Host_->Binding()->Asked, (std::vector<std::string>{"execute", "update"}));
  EXPECT_EQ(action.Executed, 1);
}

}  // namespace

namespace {

// The selection operations of the editor-facing interface on "Wheat grain" with "grain" selected,
// each checked against the platform edit itself (its text, EM_GETSEL, the clipboard); worked by hand.
// Deleting goes the way of WM_CLEAR, to the editor, whose rules decide what goes.
enum class TSelectionOp { Replace, Delete, Copy, MoveStart, SetLength, SelectAll };

// One operation and the state it must leave. SelEnd is the position after the last selected
// character, as EM_GETSEL reports it.
struct TSelectionCase {
  const char* Name;
  TSelectionOp Op;
  const char* Text;
  DWORD SelStart, SelEnd;
  const char* Clipboard;   // null: untouched
  const char* EditorCall;  // what reached the editor, null: nothing
};

void InnerTextEditApply(IuiInnerTextEdit* F, TSelectionOp AOp) {
  switch (AOp) {
    case TSelectionOp::Replace: F->SetSelText("oats"); break;
    case TSelectionOp::Delete: F->DeleteSelection(); break;
    case TSelectionOp::Copy: F->CopySelectedText(); break;
    case TSelectionOp::MoveStart: F->SetSelStart(2); break;
    case TSelectionOp::SetLength: F->SetSelLength(3); break;
    case TSelectionOp::SelectAll: F->SelectEntireText(); break;
  }
}

// "grain" covers 6 to 11. Putting the four letters of "oats" there leaves the caret at 6 + 4 = 10,
// a moved start collapses the selection to 2, and a length of 3 ends it at 9. The deletion row
// keeps its text because the host only records the call.
const TSelectionCase kSelectionCases[] = {
    {"selected text replaced", TSelectionOp::Replace, "Wheat oats", 10, 10, nullptr, nullptr},
    {"selection deleted", TSelectionOp::Delete, "Wheat grain", 6, 11, nullptr, "clear user"},
    {"selection copied", TSelectionOp::Copy, "Wheat grain", 6, 11, "grain", nullptr},
    {"start moved", TSelectionOp::MoveStart, "Wheat grain", 2, 2, nullptr, nullptr},
    {"length set", TSelectionOp::SetLength, "Wheat grain", 6, 9, nullptr, nullptr},
    {"all selected", TSelectionOp::SelectAll, "Wheat grain", 0, 11, nullptr, nullptr},
};

TEST_F(InnerTextEditTest, SelectionOperationsWorkOnThePlatformEdit) {
  // Taken once for all the cases, so none of the operations may recreate the window.
  const HWND h = Host_->Inner()->Handle();
  IuiInnerTextEdit* f = Host_->Face();
  for (const TSelectionCase& c : kSelectionCases) {
    SCOPED_TRACE(c.Name);
    // A known text beforehand lets the check tell an untouched clipboard from one that was written
    // to.
    Clipboard()->SetAsText("before");
    Host_->Inner()->SetText("Wheat grain");
    // Selects by message and not through the interface, so the interface's reading is checked
    // against a selection it did not make itself.
    SendMessage(h, EM_SETSEL, 6, 11);
    ASSERT_EQ(f->GetSelText(), "grain");
    Host_->Calls.clear();
    InnerTextEditApply(f, c.Op);
    char text[32] = {};
    GetWindowText(h, text, sizeof text);
    EXPECT_EQ(std::string(text), c.Text);
    DWORD start = 0, end = 0;
    SendMessage(h, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, c.SelStart);
    EXPECT_EQ(end, c.SelEnd);
    EXPECT_EQ(f->GetSelStart(), static_cast<Integer>(c.SelStart));
    EXPECT_EQ(f->GetSelLength(), static_cast<Integer>(c.SelEnd - c.SelStart));
    EXPECT_EQ(Clipboard()->AsText(), c.Clipboard ? c.Clipboard : "before");
    EXPECT_EQ(Host_->Calls, c.EditorCall ? std::vector<std::string>{c.EditorCall} : std::vector<std::string>{});
  }
  // The window's own procedure answers past the control's handling.
  EXPECT_EQ(f->CallDefaultWndProc(WM_GETTEXTLENGTH, 0, 0), 11);
  EXPECT_FALSE(f->IsMultiLine());
}

// Settings written through the interface reach the platform edit's window and what the user types;
// each stays for the cases after it.
enum class TSettingOp { MaxLength, KeepSelectionShown, OEMConvert, PasswordEcho, UpperCase, ReadOnly };

// A style of zero asks nothing of the window's style. Such a setting is judged by what typing
// leaves and by the messages sent after the loop.
struct TSettingCase {
  const char* Name;
  TSettingOp Op;
  DWORD Style;  // style bits the window then has
  const char* Typed;
  const char* Text;
};

// Writes the setting and tells whether it reads back.
bool WriteAndReadBack(IuiInnerTextEdit* F, TSettingOp AOp) {
  switch (AOp) {
    case TSettingOp::MaxLength: F->SetMaxLength(4); return F->GetMaxLength() == 4;
    case TSettingOp::KeepSelectionShown: F->SetHideSelection(false); return !F->GetHideSelection();
    case TSettingOp::OEMConvert: F->SetOEMConvert(true); return F->GetOEMConvert();
    case TSettingOp::PasswordEcho:
      F->SetEchoMode(eemPassword);
      F->SetPasswordChar('#');
      return F->GetEchoMode() == eemPassword && F->GetPasswordChar() == '#';
    case TSettingOp::UpperCase: F->SetCharCase(ecUpperCase); return F->GetCharCase() == ecUpperCase;
    case TSettingOp::ReadOnly: F->SetReadOnly(true); return F->GetReadOnly();
  }
  // Reached only by a value outside the enumeration, which then counts as a failed setting.
  return false;
}

// The order matters because settings pile up. The limit of 4 cuts "wheat" to "whea", so later
// texts have three letters and stay clear of it, and read-only comes last since nothing can be
// typed after it.
const TSettingCase kSettingCases[] = {
    {"length limit", TSettingOp::MaxLength, 0, "wheat", "whea"},
    {"selection kept shown", TSettingOp::KeepSelectionShown, ES_NOHIDESEL, "oat", "oat"},
    {"OEM conversion", TSettingOp::OEMConvert, ES_OEMCONVERT, "oat", "oat"},
    {"password echo", TSettingOp::PasswordEcho, 0, "oat", "oat"},
    {"upper case", TSettingOp::UpperCase, ES_UPPERCASE, "Rye", "RYE"},
    {"read only", TSettingOp::ReadOnly, ES_READONLY, "Rye", ""},
};

TEST_F(InnerTextEditTest, SettingsWrittenThroughTheInterfaceReachTheWindowAndTheKeys) {
  // The focus is taken once for all the cases, so a setting that makes a new window must leave the
  // focus on it for the typing to arrive.
  FocusInner();
  IuiInnerTextEdit* f = Host_->Face();
  for (const TSettingCase& c : kSettingCases) {
    SCOPED_TRACE(c.Name);
    EXPECT_TRUE(WriteAndReadBack(f, c.Op));
    Host().ProcessMessages();
    EXPECT_EQ(StyleOf(Host_->Inner()) & c.Style, c.Style);
    // Clears what the case before typed. This is a write by the program, so it is expected to work
    // on the read-only edit as well.
    Host_->Inner()->SetText("");
    Host().TypeText(c.Typed);
    Host().ProcessMessages();
    EXPECT_EQ(Host_->Inner()->GetText(), c.Text);
  }
  // The limit and the echo character were set in earlier cases, so they must have outlasted the
  // settings written after them.
  EXPECT_EQ(SendMessage(Host_->Inner()->Handle(), EM_GETLIMITTEXT, 0, 0), 4);
  EXPECT_EQ(SendMessage(Host_->Inner()->Handle(), EM_GETPASSWORDCHAR, 0, 0), '#');
}

// Focusing without auto-selection leaves the selection as it was and AutoSelect as it was; a plain
// focus with AutoSelect selects everything.
TEST_F(InnerTextEditTest, FocusWithoutAutoSelectKeepsTheSelection) {
  IuiInnerTextEdit* f = Host_->Face();
  const HWND h = Host_->Inner()->Handle();
  for (const bool plain : {false, true}) {
    SCOPED_TRACE(plain ? "plain focus" : "without auto-selection");
    // Moves the focus away first, so that in each round the inner edit really gains it; the second
    // round would otherwise start focused.
    Before->SetFocus();
    Host().ProcessMessages();
    Host_->Inner()->SetText("barley");
    SendMessage(h, EM_SETSEL, 2, 2);
    // On in both rounds, so the difference comes from the focusing call alone. It must read back
    // as true even after the call that held the selecting back.
    f->SetAutoSelect(true);
    if (plain) {
      f->SafeSetFocus();
    } else {
      f->FocusWithoutAutoSelect();
    }
    Host().ProcessMessages();
    EXPECT_EQ(GetFocus(), h);
    EXPECT_TRUE(f->GetAutoSelect());
    // A plain focus selects the six letters of "barley" from 0. The other call leaves the empty
    // selection at 2.
    EXPECT_EQ(f->GetSelStart(), plain ? 0 : 2);
    EXPECT_EQ(f->GetSelLength(), plain ? 6 : 0);
  }
}

// What the interface hands out is what it was given.
TEST_F(InnerTextEditTest, TheEventsAndFlagsReadBackAreTheOnesWritten) {
  IuiInnerTextEdit* f = Host_->Face();
  int changes = 0, selections = 0;
  f->SetOnChange([&] { ++changes; });
  f->SetOnSelectedTextChange([&](TObject*) { ++selections; });
  // Calls what the getter returns directly, so the counters show that it is the stored handler
  // without any text or selection having to change.
  f->GetOnChange()();
  f->GetOnSelectedTextChange()(nullptr);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(selections, 1);
  EXPECT_EQ(f->OwningContainer(), static_cast<TuiContainer*>(Host_));
  f->SetKeyHandled(true);
  EXPECT_TRUE(f->GetKeyHandled());
  f->SetImeMode(imDisable);
  f->SetImeName("none");
  EXPECT_EQ(f->GetImeMode(), imDisable);
  EXPECT_EQ(f->GetImeName(), "none");
}

}  // namespace
