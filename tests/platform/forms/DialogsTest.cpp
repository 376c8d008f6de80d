#include <functional>

#include "FormsTestSupport.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/StdCtrls.h"

namespace {
class DialogsTest : public FormsTest {
 protected:
  void TearDown() override {
    Application->OnIdle = nullptr;
    FormsTest::TearDown();
  }
  // Runs MessageDlg and presses Key once the dialog is up.
  int Answer(TMsgDlgButtons Buttons, int Key) {
    bool pressed = false;
    Application->OnIdle = [&](TObject*, bool& Done) {
      Done = false;
      TCustomForm* active = Screen->ActiveForm();
      if (!pressed && active != nullptr && active->Modal()) {
        pressed = true;
        Host().PressKey(Key);
      }
    };
    const int result = MessageDlg("Save the changes?", mtConfirmation, Buttons);
    Application->OnIdle = nullptr;
    EXPECT_TRUE(pressed);
    return result;
  }
};
}  // namespace

TEST_F(DialogsTest, EnterPressesTheDefaultEscapeTheCancelButton) {
  struct Case {
    TMsgDlgButtons Buttons;
    int Key;
    int Expected;
  };
  const Case cases[] = {
      {mbYesNoCancel, VK_RETURN, mrYes},
      {mbYesNoCancel, VK_ESCAPE, mrCancel},
      {TMsgDlgButtons{mbYes, mbNo}, VK_ESCAPE, mrNo},
      {TMsgDlgButtons{mbOK}, VK_ESCAPE, mrOk},
      {mbOKCancel, VK_RETURN, mrOk},
      {mbOKCancel, VK_ESCAPE, mrCancel},
  };
  const int beeps = Host().Beeps();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Expected);
    EXPECT_EQ(Answer(c.Buttons, c.Key), c.Expected);
  }
  EXPECT_EQ(Host().Beeps(), beeps + 6);
}

TEST_F(DialogsTest, DialogShowsMessageAndButtonsInOrder) {
  TForm* dialog = CreateMessageDialog("Disk full", mtError, mbYesNoCancel);
  EXPECT_EQ(dialog->Caption(), "Error");
  auto* message = static_cast<TLabel*>(dialog->FindComponent("Message"));
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->Caption(), "Disk full");
  std::vector<AnsiString> captions;
  int lastLeft = -1;
  for (Integer i = 0; i < dialog->ComponentCount(); ++i) {
    if (auto* b = dynamic_cast<TButton*>(dialog->Components(i))) {
      captions.push_back(b->Caption());
      EXPECT_GT(b->GetLeft(), lastLeft);
      EXPECT_LE(b->GetLeft() + b->GetWidth(), dialog->ClientWidth());
      lastLeft = b->GetLeft();
    }
  }
  EXPECT_EQ(captions, (std::vector<AnsiString>{"&Yes", "&No", "Cancel"}));
  delete dialog;
}
