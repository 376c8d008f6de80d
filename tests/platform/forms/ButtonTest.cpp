/*
 * Tests which button a key, a click or a caption letter presses, and which modal result follows.
 * The fixture registers a form class together with its text description as a resource, and
 * CreateForm builds the form from the two. RunModal then starts the modal loop and feeds one
 * action into it from the application's idle handler, since ShowModal does not return before a
 * result is set. The caption letter test needs no modal loop: it logs presses on a plain form that
 * stays shown.
 */
#include <string>
#include <vector>

#include "FormsTestSupport.h"
#include "platform/forms/StdCtrls.h"
#include "platform/rtl/Resources.h"

namespace {
class TAskForm : public TForm {
  DECLARE_METACLASS(TAskForm, TForm)
 public:
  explicit TAskForm(TComponent* AOwner) : TForm(AOwner) {}
};

DEFINE_METACLASS(TAskForm)

const char kAskFormText[] =
    "object AskForm: TAskForm\n"
    "  BorderStyle = bsDialog\n"
    "  Caption = 'Ask'\n"
    "  ClientHeight = 90\n"
    "  ClientWidth = 220\n"
    "  Position = poScreenCenter\n"
    "  PixelsPerInch = 96\n"
    "  TextHeight = 13\n"
    "  object Edit1: TEdit\n"
    "    Left = 8\n"
    "    Top = 8\n"
    "    Width = 200\n"
    "    Height = 21\n"
    "    MaxLength = 5\n"
    "    TabOrder = 0\n"
    "    Text = 'abc'\n"
    "  end\n"
    "  object OkButton: TButton\n"
    "    Left = 8\n"
    "    Top = 50\n"
    "    Caption = 'OK'\n"
    "    Default = True\n"
    "    ModalResult = 1\n"
    "    TabOrder = 1\n"
    "  end\n"
    "  object CancelButton: TButton\n"
    "    Left = 100\n"
    "    Top = 50\n"
    "    Caption = 'Cancel'\n"
    "    Cancel = True\n"
    "    ModalResult = 2\n"
    "    TabOrder = 2\n"
    "  end\n"
    "end\n";
// The entry carries the class's name, which ties the description to the form. The size leaves out
// the literal's closing zero, so the resource is the text alone.
const TResourceEntry kButtonResources[] = {
    {RT_RCDATA, "TAskForm", reinterpret_cast<const Byte*>(kAskFormText), sizeof(kAskFormText) - 1}};

class ButtonTest : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    RegisterClasses({TAskForm::StaticClass()});
    RegisterResources(kButtonResources, std::size(kButtonResources));
  }
  void TearDown() override {
    // Undone in the reverse order of SetUp, so the next test can register the same table again.
    UnregisterResources(kButtonResources, std::size(kButtonResources));
    FormsTest::TearDown();
  }
  // Shows the form modally and runs Act once the form is up.
  TModalResult RunModal(TForm* form, const std::function<void()>& Act) {
    bool done = false;
    // The handler captures locals of this call by reference, so it must be taken off again before
    // RunModal returns.
    Application->OnIdle = [&](TObject*, bool& Done) {
      // Keeps idle calls coming without waiting for a new message; the closing branch below
      // depends on getting a further call after the action.
      Done = false;
      if (!done && form->Showing()) {
        // Set before anything is pumped, so the action runs once even if idle is reached again
        // from inside it.
        done = true;
        // The same form is shown for several cases and an earlier one may have left the focus on a
        // button. Each run therefore starts in the edit, and an action that needs another focus
        // sets it itself.
        if (auto* edit = static_cast<TWinControl*>(form->FindComponent("Edit1"))) edit->SetFocus();
        Application->ProcessMessages();
        Act();
      } else if (done && form->ModalResult() == mrNone) {
        // Closing a modal form gives mrCancel, so that is what RunModal returns for an action that
        // set no result.
        form->Close();  // the action did nothing: end the loop
      }
    };
    const TModalResult result = form->ShowModal();
    Application->OnIdle = nullptr;
    return result;
  }
};
}  // namespace

TEST_F(ButtonTest, DescriptionGivesDefaultCancelAndModalResult) {
  auto* form = CreateForm<TAskForm>(Application);
  auto* ok = static_cast<TButton*>(form->FindComponent("OkButton"));
  auto* cancel = static_cast<TButton*>(form->FindComponent("CancelButton"));
  auto* edit = static_cast<TEdit*>(form->FindComponent("Edit1"));
  ASSERT_NE(ok, nullptr);
  ASSERT_NE(cancel, nullptr);
  ASSERT_NE(edit, nullptr);
  EXPECT_TRUE(ok->GetDefault());
  EXPECT_TRUE(cancel->GetCancel());
  EXPECT_EQ(ok->GetModalResult(), mrOk);
  EXPECT_EQ(ok->Caption(), "OK");
  // The description gives the button no Width, so 75 is the control's own default.
  EXPECT_EQ(ok->GetWidth(), 75);
  EXPECT_EQ(edit->GetMaxLength(), 5);
  EXPECT_EQ(edit->GetText(), "abc");

  struct Case {
    const char* Name;
    std::function<void()> Act;
    TModalResult Expected;
  };
  const std::vector<Case> cases = {
      {"Enter in the edit presses the default button", [] { Host().PressKey(VK_RETURN); }, mrOk},
      {"Escape presses the cancel button", [] { Host().PressKey(VK_ESCAPE); }, mrCancel},
      {"a click on Cancel", [&] {
         // Worked out inside the action, because the form is centred when shown and its place on
         // the screen is not settled before.
         const POINT p = ScreenOf(cancel, 10, 10);
         Host().Click(p.x, p.y);
       }, mrCancel},
      {"Space on the focused OK button", [&] {
         ok->SetFocus();
         Host().PressKey(VK_SPACE);
       }, mrOk},
      // Enter on a focused non-default button presses that button, not the default one.
      {"Enter on the focused Cancel button", [&] {
         cancel->SetFocus();
         Host().PressKey(VK_RETURN);
       }, mrCancel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(RunModal(form, c.Act), c.Expected);
  }
}

TEST_F(ButtonTest, ButtonWithoutModalResultOnlyClicks) {
  auto* form = CreateForm<TAskForm>(Application);
  auto* ok = static_cast<TButton*>(form->FindComponent("OkButton"));
  // Replaces the result 1 read from the description. The button stays the default one, so Enter
  // still clicks it.
  ok->SetModalResult(mrNone);
  int clicks = 0;
  ok->OnClick = [&](TObject*) { ++clicks; };
  // The loop ends by Close (mrCancel) because the click set no result.
  EXPECT_EQ(RunModal(form, [] { Host().PressKey(VK_RETURN); }), mrCancel);
  EXPECT_EQ(clicks, 1);
}

// Alt with a caption's '&' letter presses its button wherever the focus is; the letter alone only
// where the focused control takes no characters (a button, not an edit). A disabled button and a
// doubled ampersand take no letter.
TEST_F(ButtonTest, TheCaptionsLetterPressesTheButton) {
  TForm* form = ShownBareForm(300, 120);
  auto* edit = new TEdit(form);
  edit->SetBounds(8, 8, 200, 21);
  edit->SetParent(form);
  auto* keep = new TButton(form);
  keep->SetCaption("&Keep");
  keep->SetBounds(8, 40, 75, 25);
  keep->SetParent(form);
  auto* drop = new TButton(form);
  drop->SetCaption("&Drop");
  drop->SetEnabled(false);
  drop->SetBounds(90, 40, 75, 25);
  drop->SetParent(form);
  auto* exit = new TButton(form);
  // The doubled ampersand is a literal one: the caption reads "Save & Exit" and its letter is E,
  // so Alt+S presses nothing.
  exit->SetCaption("Save && &Exit");
  exit->SetBounds(170, 40, 100, 25);
  exit->SetParent(form);
  std::string pressed;
  keep->OnClick = [&](TObject*) { pressed += "keep "; };
  drop->OnClick = [&](TObject*) { pressed += "drop "; };
  exit->OnClick = [&](TObject*) { pressed += "exit "; };
  struct Case {
    TWinControl* Focus;
    bool Alt;
    int Key;
    const char* Pressed;
    const char* Typed;
  };
  // A plain K in the edit is typed as "k" and presses nothing, while a plain E with the focus on
  // Keep presses Exit. Alt+D finds only the disabled button, so it neither presses nor types.
  const Case cases[] = {
      {edit, true, 'K', "keep ", ""},    {edit, false, 'K', "", "k"},     {keep, false, 'E', "exit ", ""},
      {keep, true, 'K', "keep ", ""},    {edit, true, 'D', "", ""},       {edit, true, 'S', "", ""},
      {edit, true, 'E', "exit ", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Alt ? "Alt+" : "") + char(c.Key) + (c.Focus == edit ? " in the edit" : " on a button"));
    // The form serves all cases, so both the log and the edit start empty each time.
    pressed.clear();
    edit->SetText("");
    c.Focus->SetFocus();
    Application->ProcessMessages();
    if (c.Alt) Host().KeyDown(VK_MENU);
    Host().PressKey(c.Key);
    // Alt is released before the checks, so it is not still held when the next case sends its key.
    if (c.Alt) Host().KeyUp(VK_MENU);
    Application->ProcessMessages();
    EXPECT_EQ(pressed, c.Pressed);
    EXPECT_EQ(edit->GetText(), c.Typed);
  }
}
