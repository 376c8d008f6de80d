// Text editors that validate the classic way on a real desktop (bare X and under openbox): an
// editor's OnExit that refuses an empty value shows a message box and takes the focus back. The user
// meets one box and types on in the refused editor, also when the editor the user was heading for
// refuses an empty value of its own; an embedded button of that editor, clicked meanwhile, does not
// run its action.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../EditorsXvfbFixture.h"
#include "controls/editors/text/TextEdit.h"
#include "controls/editors/text/TextEditUnit.h"
#include "controls/editors/viewinfo/EditViewInfo.h"
#include "platform/forms/Dialogs.h"
#include "support/WindowManager.h"

namespace {

constexpr const char* kFormCaption = "Editors";
constexpr const char* kBoxCaption = "Check";

class EditFieldValidationXvfb : public EditorsXvfbTest, public testing::WithParamInterface<bool> {
 public:
  static std::string ParamName(const testing::TestParamInfo<bool>& AInfo) {
    return AInfo.param ? "UnderAWindowManager" : "WithoutAWindowManager";
  }

 protected:
  void SetUp() override {
    if (GetParam()) RequireTools({"openbox", "xprop", "xmessage"});
    ASSERT_NO_FATAL_FAILURE(EditorsXvfbTest::SetUp());
    if (IsSkipped()) return;
    FDesktop.StartUnit(uiTextEditUnit);
    if (GetParam()) {
      FManager = std::make_unique<TWindowManager>(FServer->Display());
      if (!FManager->Running()) SkipOrFailUnderCI("openbox did not take the screen");
    }
    Application->SetTitle(kBoxCaption);
    // Each box is closed with Enter on the X server's keyboard; from the third on, the editors
    // refuse no more, so that a chain of boxes ends the case instead of the test.
    Screen->OnActiveFormChange = [this](TObject*) {
      if (dynamic_cast<TMessageForm*>(Screen->ActiveForm()) == nullptr) return;
      ++Boxes;
      EXPECT_TRUE(PumpApplicationUntil([] { return XFocusName() == kBoxCaption; })) << "the box has the keys";
      XDoTool("key Return");
    };
    Form = std::make_unique<TForm>(nullptr);
    Form->SetCaption(kFormCaption);
    Form->SetBounds(100, 100, 440, 120);
    A = AddEditor("A", 10);
    B = AddEditor("B", 230);
    B->GetProperties()->Buttons()->Add()->SetKind(bkEllipsis);
    B->GetProperties()->OnEditButtonClick = [this](TObject*, Integer) { Log.push_back("B button"); };
  }
  void TearDown() override {
    if (Screen != nullptr) Screen->OnActiveFormChange = nullptr;
    if (A != nullptr) A->OnExit = nullptr;
    if (B != nullptr) B->OnExit = nullptr;
    Form.reset();
    FDesktop.Stop();
    FManager.reset();
  }

  TuiTextEdit* AddEditor(const std::string& AName, int ALeft) {
    auto* e = new TuiTextEdit(Form.get());
    e->SetParent(Form.get());
    e->SetBounds(ALeft, 20, 180, 21);
    e->OnEnter = [this, AName](TObject*) { Log.push_back(AName + " enter"); };
    Accept(e, AName);
    return e;
  }

  void Accept(TuiTextEdit* AEdit, const std::string& AName) {
    AEdit->OnExit = [this, AName](TObject*) { Log.push_back(AName + " exit"); };
  }

  // AEdit refuses an empty value: a box (when ABox) and the focus taken back.
  void Refuse(TuiTextEdit* AEdit, const std::string& AName, bool ABox) {
    AEdit->OnExit = [this, AEdit, AName, ABox](TObject*) {
      Log.push_back(AName + " exit");
      if (!AEdit->GetText().empty() || Boxes >= 3) return;
      if (ABox) {
        Log.push_back(AName + " box");
        MessageDlg("Enter a value", mtCustom, TMsgDlgButtons{mbOK});
      }
      AEdit->SetFocus();
    };
  }

  void StartInA() {
    ASSERT_NO_FATAL_FAILURE(ShowOnDesktop(Form.get()));
    ASSERT_TRUE(PumpApplicationUntil([] { return XFocusName() == kFormCaption; }));
    A->SetFocus();
    PumpApplication(200);
    ASSERT_TRUE(A->Focused());
    Log.clear();
  }

  // A click on the middle of B's embedded button.
  bool ClickOnBsButton() {
    const TRect r = B->EditViewInfo()->ButtonInfos.at(0)->Bounds;
    const TPoint p = B->ClientToScreen(TPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    return XDoTool("mousemove " + std::to_string(p.x) + " " + std::to_string(p.y) + " click 1");
  }

  // The keys are in A, for the window layer, the form and the X server, and typed text arrives there.
  void ExpectKeysInA() {
    EXPECT_TRUE(A->Focused());
    EXPECT_EQ(XFocusName(), kFormCaption);
    ASSERT_TRUE(Keys("k e r n"));
    // A loaded machine may take longer than the loop's turn after the keys to deliver them all.
    EXPECT_TRUE(PumpApplicationUntil([&] { return A->GetText() == "kern"; })) << "A holds \"" << A->GetText() << '"';
    EXPECT_EQ(B->GetText(), "");
  }

  std::unique_ptr<TWindowManager> FManager;
  std::unique_ptr<TForm> Form;
  TuiTextEdit* A = nullptr;
  TuiTextEdit* B = nullptr;
  int Boxes = 0;
  std::vector<std::string> Log;
};

INSTANTIATE_TEST_SUITE_P(Desktops, EditFieldValidationXvfb, testing::Bool(), EditFieldValidationXvfb::ParamName);

TEST_P(EditFieldValidationXvfb, BothEditorsRefuseAndTheUserMeetsOneBox) {
  ASSERT_NO_FATAL_FAILURE(StartInA());
  for (const bool byTab : {false, true}) {
    SCOPED_TRACE(byTab ? "Tab" : "a click on B");
    // Each case starts in A, whatever the one before left.
    Accept(A, "A");
    Accept(B, "B");
    A->SetFocus();
    PumpApplication(200);
    ASSERT_TRUE(A->Focused());
    Refuse(A, "A", true);
    Refuse(B, "B", true);
    A->SetText("");
    B->SetText("");
    Boxes = 0;
    Log.clear();
    ASSERT_TRUE(byTab ? XDoTool("key Tab") : ClickOn(B));
    ASSERT_TRUE(PumpApplicationUntil([&] { return Boxes > 0; }));
    PumpApplicationUntil([&] { return Log.size() >= 3; });
    PumpApplication(800);  // time for a second box to come
    EXPECT_EQ(Boxes, 1);
    EXPECT_EQ(Log, (std::vector<std::string>{"A exit", "A box", "A enter"}));
    ExpectKeysInA();
  }
}

TEST_P(EditFieldValidationXvfb, AnEmbeddedButtonClickedWhileAnEditorRefusesDoesNotRun) {
  ASSERT_NO_FATAL_FAILURE(StartInA());
  for (const bool box : {false, true}) {
    SCOPED_TRACE(box ? "with a box" : "without a box");
    Refuse(A, "A", box);
    A->SetText("");
    Boxes = 0;
    Log.clear();
    ASSERT_TRUE(ClickOnBsButton());
    PumpApplicationUntil([&] { return Log.size() >= (box ? 3u : 2u); });
    PumpApplication(800);  // time for anything more to come
    EXPECT_EQ(Boxes, box ? 1 : 0);
    EXPECT_EQ(Log, (box ? std::vector<std::string>{"A exit", "A box", "A enter"}
                        : std::vector<std::string>{"A exit", "A enter"}));
    ExpectKeysInA();
    // With a value the same click goes through.
    Log.clear();
    ASSERT_TRUE(ClickOnBsButton());
    PumpApplicationUntil([&] { return Log.size() >= 3; });
    PumpApplication(200);  // nothing more comes
    EXPECT_EQ(Log, (std::vector<std::string>{"A exit", "B enter", "B button"}));
    A->SetFocus();
    PumpApplication(200);
  }
}

}  // namespace
