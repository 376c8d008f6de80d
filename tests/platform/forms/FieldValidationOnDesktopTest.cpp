// A form that validates its fields the classic way, on a real desktop (bare X and under openbox):
// an edit's OnExit that refuses an empty value shows a message box and takes the focus back. The
// user meets one box, closes it with Enter, and types on in the refused edit; the edit the user was
// heading for sees no entry or exit; a button clicked meanwhile does not run its action; an OnExit
// that frees or takes off the control the user clicked leaves the keys on the form's edit.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FormsOnXvfb.h"
#include "platform/forms/Button.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/StdCtrls.h"
#include "support/WindowManager.h"

namespace {

constexpr const char* kFormCaption = "Validation";
constexpr const char* kBoxCaption = "Check";
// "Сохранить" in code page 1251.
constexpr const char* kSave = "\xD1\xEE\xF5\xF0\xE0\xED\xE8\xF2\xFC";

class FieldValidationOnDesktop : public FormsOnXvfbTest, public testing::WithParamInterface<bool> {
 public:
  static std::string ParamName(const testing::TestParamInfo<bool>& AInfo) {
    return AInfo.param ? "UnderAWindowManager" : "WithoutAWindowManager";
  }

 protected:
  void SetUp() override {
    if (GetParam()) RequireTools({"openbox", "xprop", "xmessage"});
    ASSERT_NO_FATAL_FAILURE(FormsOnXvfbTest::SetUp());
    if (IsSkipped()) return;
    if (GetParam()) {
      FManager = std::make_unique<TWindowManager>(Display());
      if (!FManager->Running()) SkipOrFailUnderCI("openbox did not take the screen");
    }
    Application->SetTitle(kBoxCaption);
    // Each box is closed with Enter on the X server's keyboard once it has the keys; from the third
    // on, the fields refuse no more, so that a chain of boxes ends the case instead of the test.
    Screen->OnActiveFormChange = [this](TObject*) {
      if (dynamic_cast<TMessageForm*>(Screen->ActiveForm()) == nullptr) return;
      ++Boxes;
      EXPECT_TRUE(PumpApplicationUntil([] { return XFocusName() == kBoxCaption; })) << "the box has the keys";
      XDoTool("key Return");
    };
    Form = new TForm(Application);
    Form->SetCaption(kFormCaption);
    Form->SetBounds(100, 100, 440, 130);
    A = AddEdit("A", 10);
    B = AddEdit("B", 230);
    Save = new TButton(Form);
    Save->SetCaption(kSave);
    Save->SetBounds(300, 60, 110, 28);
    Save->SetParent(Form);
    Save->OnClick = [this](TObject*) { Log.push_back("save " + A->GetText()); };
  }
  void TearDown() override {
    if (Screen != nullptr) Screen->OnActiveFormChange = nullptr;
    // The form goes with its windows: nothing to refuse then.
    if (A != nullptr) A->OnExit = nullptr;
    if (B != nullptr) B->OnExit = nullptr;
    FManager.reset();
    FormsOnXvfbTest::TearDown();
  }

  TEdit* AddEdit(const std::string& AName, int ALeft) {
    auto* e = new TEdit(Form);
    e->SetBounds(ALeft, 10, 180, 24);
    e->SetParent(Form);
    e->OnEnter = [this, AName](TObject*) { Log.push_back(AName + " enter"); };
    Accept(e, AName);
    return e;
  }

  void Accept(TEdit* AEdit, const std::string& AName) {
    AEdit->OnExit = [this, AName](TObject*) { Log.push_back(AName + " exit"); };
  }

  // AEdit refuses an empty value: a box (when ABox) and the focus taken back.
  void Refuse(TEdit* AEdit, const std::string& AName, bool ABox) {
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

  // Shows the form with the keys in A, the log empty.
  void StartInA() {
    ASSERT_NO_FATAL_FAILURE(ShowOnDesktop(Form));
    ASSERT_TRUE(PumpApplicationUntil([] { return XFocusName() == kFormCaption; }));
    A->SetFocus();
    PumpApplication(200);
    ASSERT_TRUE(A->Focused());
    Log.clear();
  }

  // The keys are in A, for the window layer, the form and the X server, and what the user types
  // arrives there.
  void ExpectKeysInA() {
    EXPECT_TRUE(A->Focused());
    EXPECT_EQ(Form->GetActiveControl(), A);
    EXPECT_EQ(XFocusName(), kFormCaption);
    const AnsiString before = B->GetText();
    ASSERT_TRUE(Keys("k e r n"));
    // A loaded machine may take longer than the loop's turn after the keys to deliver them all.
    EXPECT_TRUE(PumpApplicationUntil([&] { return A->GetText() == "kern"; })) << "A holds \"" << A->GetText() << '"';
    EXPECT_EQ(B->GetText(), before);
  }

  std::unique_ptr<TWindowManager> FManager;
  TForm* Form = nullptr;
  TEdit* A = nullptr;
  TEdit* B = nullptr;
  TButton* Save = nullptr;
  int Boxes = 0;
  std::vector<std::string> Log;
};

INSTANTIATE_TEST_SUITE_P(Desktops, FieldValidationOnDesktop, testing::Bool(), FieldValidationOnDesktop::ParamName);

// A's box once, then A entered again (the walk to B had left A); B neither entered nor left, also
// when B refuses an empty value of its own.
TEST_P(FieldValidationOnDesktop, ARefusedValueShowsOneBoxAndKeepsTheKeys) {
  struct TCase {
    const char* Name;
    bool BValidates;
    bool ByTab;
  };
  const TCase cases[] = {
      {"A validates, a click on B", false, false},
      {"A validates, Tab", false, true},
      {"both validate, a click on B", true, false},
      {"both validate, Tab", true, true},
  };
  ASSERT_NO_FATAL_FAILURE(StartInA());
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case starts in A, whatever the one before left.
    Accept(A, "A");
    Accept(B, "B");
    A->SetFocus();
    PumpApplication(200);
    ASSERT_TRUE(A->Focused());
    Refuse(A, "A", true);
    if (c.BValidates) Refuse(B, "B", true);
    A->SetText("");
    B->SetText("");
    Boxes = 0;
    Log.clear();
    ASSERT_TRUE(c.ByTab ? XDoTool("key Tab") : ClickOn(B));
    ASSERT_TRUE(PumpApplicationUntil([&] { return Boxes > 0; }));
    PumpApplicationUntil([&] { return Log.size() >= 3; });
    PumpApplication(800);  // time for a second box to come
    EXPECT_EQ(Boxes, 1);
    EXPECT_EQ(Log, (std::vector<std::string>{"A exit", "A box", "A enter"}));
    ExpectKeysInA();
  }
}

// A button pressed while A refuses its value drops the click: the value is not saved. Once A holds
// a value, the same click saves it.
TEST_P(FieldValidationOnDesktop, AButtonClickedWhileAFieldRefusesDoesNotRun) {
  ASSERT_NO_FATAL_FAILURE(StartInA());
  for (const bool box : {false, true}) {
    SCOPED_TRACE(box ? "with a box" : "without a box");
    Refuse(A, "A", box);
    A->SetText("");
    Boxes = 0;
    Log.clear();
    ASSERT_TRUE(ClickOn(Save));
    PumpApplicationUntil([&] { return Log.size() >= (box ? 3u : 2u); });
    PumpApplication(800);  // time for anything more to come
    EXPECT_EQ(Boxes, box ? 1 : 0);
    EXPECT_EQ(Log, (box ? std::vector<std::string>{"A exit", "A box", "A enter"}
                        : std::vector<std::string>{"A exit", "A enter"}));
    ExpectKeysInA();
    Log.clear();
    ASSERT_TRUE(ClickOn(Save));
    PumpApplicationUntil([&] { return Log.size() >= 2; });
    PumpApplication(200);  // nothing more comes
    EXPECT_EQ(Log, (std::vector<std::string>{"A exit", "save kern"}));
    EXPECT_TRUE(Save->Focused());
    A->SetFocus();
    PumpApplication(200);
  }
}

// An OnExit that frees the edit the user clicked, or takes it off the form: no freed memory is
// read (the instrumented build reports it), the keys stay in A and typed text arrives there.
TEST_P(FieldValidationOnDesktop, AnExitThatTakesTheClickedEditAwayKeepsTheKeysInTheForm) {
  struct TCase {
    const char* Name;
    bool Free;  // else taken off the form
  };
  const TCase cases[] = {{"freed", true}, {"taken off the form", false}};
  ASSERT_NO_FATAL_FAILURE(StartInA());
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TEdit* gone = AddEdit("C", 10);
    gone->SetBounds(10, 60, 180, 24);
    PumpApplication(200);
    Log.clear();
    bool takeAway = true;
    A->OnExit = [&](TObject*) {
      Log.push_back("A exit");
      if (!takeAway) return;
      takeAway = false;
      if (c.Free) delete gone;
      else gone->SetParent(nullptr);
    };
    A->SetText("");
    ASSERT_TRUE(ClickOn(gone));
    PumpApplicationUntil([&] { return Log.size() >= 2; });
    PumpApplication(200);  // nothing more comes
    EXPECT_EQ(Log, (std::vector<std::string>{"A exit", "A enter"}));
    ExpectKeysInA();
    A->OnExit = nullptr;
    if (!c.Free) delete gone;
  }
}

}  // namespace
