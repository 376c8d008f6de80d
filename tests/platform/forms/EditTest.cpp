/*
 * Drives a real edit control with simulated keys and checks its text, selection, clipboard
 * traffic, focus and window styles. The fixture shows a borderless form with one focused edit and
 * records the text at each OnChange. Input is only queued by the host, so the tests pump messages
 * before they read the edit's state. Later tests change properties that remake the edit's window
 * and check what survives.
 */
#include <string>
#include <vector>

#include "FormsTestSupport.h"
#include "platform/forms/Clipbrd.h"
#include "platform/forms/StdCtrls.h"

namespace {
class EditTest : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    form = new TForm(Application);
    form->SetBorderStyle(bsNone);
    form->SetBounds(50, 50, 300, 120);
    edit = new TEdit(form);
    edit->SetBounds(10, 10, 200, 21);
    edit->SetParent(form);
    // Records the text as it stands after the change, so changes.back() is the latest content.
    edit->OnChange = [this](TObject*) { changes.push_back(edit->GetText()); };
    form->Show();
    // The host's keys go to the focused window; without this the typed text would not reach the
    // edit.
    edit->SetFocus();
    Application->ProcessMessages();
  }
  // Holds Ctrl around one key press and pumps, so the shortcut has taken effect on return.
  void Ctrl(int key) {
    Host().KeyDown(VK_CONTROL);
    Host().PressKey(key);
    Host().KeyUp(VK_CONTROL);
    Application->ProcessMessages();
  }
  TForm* form = nullptr;
  TEdit* edit = nullptr;
  std::vector<std::string> changes;
};
}  // namespace

TEST_F(EditTest, TypingSelectingAndPasting) {
  Host().TypeText("hello");
  Application->ProcessMessages();
  EXPECT_EQ(edit->GetText(), "hello");
  EXPECT_EQ(changes.size(), 5u);  // one OnChange per key
  EXPECT_EQ(edit->SelStart(), 5);

  // Shift+Home selects back to the start; typing replaces the selection.
  Host().KeyDown(VK_SHIFT);
  // Two steps left from caret 5 with Shift held select positions 3 to 5, the "lo" of "hello".
  Host().PressKey(VK_LEFT);
  Host().PressKey(VK_LEFT);
  Host().KeyUp(VK_SHIFT);
  Application->ProcessMessages();
  EXPECT_EQ(edit->SelText(), "lo");
  Ctrl('C');
  EXPECT_EQ(Clipboard()->AsText(), "lo");
  Host().TypeText("p!");
  Application->ProcessMessages();
  EXPECT_EQ(edit->GetText(), "help!");

  Clipboard()->SetAsText("ful");
  // Position 4 lies between "help" and "!", so the paste inserts "ful" there and replaces nothing.
  edit->SetSelStart(4);
  Ctrl('V');
  EXPECT_EQ(edit->GetText(), "helpful!");
  EXPECT_EQ(changes.back(), "helpful!");
  EXPECT_TRUE(edit->Modified());

  edit->SelectAll();
  EXPECT_EQ(edit->SelLength(), 8);
  Host().TypeText("x");
  Application->ProcessMessages();
  EXPECT_EQ(edit->GetText(), "x");
  edit->Undo();
  EXPECT_EQ(edit->GetText(), "helpful!");
}

TEST_F(EditTest, MaxLengthReadOnlyAndPassword) {
  edit->SetMaxLength(3);
  Host().TypeText("abcdef");
  Application->ProcessMessages();
  EXPECT_EQ(edit->GetText(), "abc");

  edit->SetReadOnly(true);
  // This text serves twice: the read-only edit must not take it in, and the password edit's copy
  // must leave it on the clipboard.
  Clipboard()->SetAsText("zz");
  Host().PressKey(VK_BACK);
  Ctrl('V');
  EXPECT_EQ(edit->GetText(), "abc");

  // A password edit still holds its text, but copies none of it out.
  edit->SetReadOnly(false);
  edit->SetPasswordChar('*');
  edit->SelectAll();
  Ctrl('C');
  EXPECT_EQ(Clipboard()->AsText(), "zz");
  EXPECT_EQ(edit->GetText(), "abc");
}

TEST_F(EditTest, TabbingInSelectsAllClickingDoesNot) {
  edit->SetText("value");
  auto* other = new TEdit(form);
  other->SetBounds(10, 50, 100, 21);
  other->SetParent(form);
  other->SetFocus();
  Application->ProcessMessages();
  // The second edit comes later in the tab order, so Shift+Tab leads back to the first.
  Host().KeyDown(VK_SHIFT);
  Host().PressKey(VK_TAB);
  Host().KeyUp(VK_SHIFT);
  Application->ProcessMessages();
  EXPECT_TRUE(edit->Focused());
  EXPECT_EQ(edit->SelLength(), 5);
  edit->SetAutoSelect(false);
  other->SetFocus();
  // Drops the selection left by the first tabbing in, so the zero length below shows that nothing
  // was selected anew.
  edit->SetSelStart(1);
  Host().KeyDown(VK_SHIFT);
  Host().PressKey(VK_TAB);
  Host().KeyUp(VK_SHIFT);
  Application->ProcessMessages();
  EXPECT_TRUE(edit->Focused());
  EXPECT_EQ(edit->SelLength(), 0);
}

namespace {

class EditStylesTest : public EditTest {};

TEST_F(EditStylesTest, HideSelectionAndOemConvertRecreateTheWindowWithTheirStylesAndTheTextStays) {
  // Asks for the handle on each call, because a remade window has a new one.
  auto style = [this] { return static_cast<DWORD>(GetWindowLong(edit->Handle(), GWL_STYLE)); };
  edit->SetText("kept");
  EXPECT_TRUE(edit->GetHideSelection());
  EXPECT_EQ(style() & ES_NOHIDESEL, 0u);
  edit->SetHideSelection(false);
  Application->ProcessMessages();
  EXPECT_NE(style() & ES_NOHIDESEL, 0u);
  edit->SetOEMConvert(true);
  Application->ProcessMessages();
  EXPECT_NE(style() & ES_OEMCONVERT, 0u);
  EXPECT_EQ(edit->GetText(), "kept");
  // The input-method settings are only kept.
  EXPECT_EQ(edit->GetImeMode(), imDontCare);
  edit->SetImeMode(imClose);
  edit->SetImeName("ime");
  EXPECT_EQ(edit->GetImeMode(), imClose);
  EXPECT_EQ(edit->GetImeName(), "ime");
}


// A window remade under the user (char case, hiding of the selection) is no exit: the edit keeps the
// focus, its text, selection and modified flag, and typing goes on where it was.
TEST_F(EditStylesTest, RemakingTheFocusedWindowKeepsFocusSelectionAndRunsNoExit) {
  int exits = 0, enters = 0;
  // Attached after the fixture has focused the edit, so that first entry is not counted.
  edit->OnExit = [&](TObject*) { ++exits; };
  edit->OnEnter = [&](TObject*) { ++enters; };
  Host().TypeText("abcd");
  Application->ProcessMessages();
  edit->SetSelStart(1);
  edit->SetSelLength(2);
  const HWND before = edit->Handle();
  edit->SetCharCase(ecUpperCase);
  Application->ProcessMessages();
  edit->SetHideSelection(false);
  Application->ProcessMessages();
  EXPECT_NE(edit->Handle(), before);
  EXPECT_EQ(exits, 0);
  EXPECT_EQ(enters, 0);
  EXPECT_TRUE(edit->Focused());
  EXPECT_EQ(form->GetActiveControl(), edit);
  EXPECT_EQ(edit->SelStart(), 1);
  EXPECT_EQ(edit->SelLength(), 2);
  EXPECT_TRUE(edit->Modified());
  // Replaces the selected "bc" and arrives in upper case, while "a" and "d" keep the case they
  // had.
  Host().TypeText("x");
  Application->ProcessMessages();
  EXPECT_EQ(edit->GetText(), "aXd");
  // Leaving afterwards is still an exit.
  auto* other = new TEdit(form);
  other->SetBounds(10, 50, 100, 21);
  other->SetParent(form);
  other->SetFocus();
  Application->ProcessMessages();
  EXPECT_EQ(exits, 1);
}

}  // namespace
