#pragma once
// A form that validates its fields the classic way, on a real desktop (bare X, or under openbox when
// the test's parameter says so), over any edit type: the platform's edit or a library editor. Two
// edits A and B side by side; an edit set to refuse an empty value shows a message box in its OnExit
// (closed with Enter on the X server's keyboard) and takes the focus back. TDesktop starts the
// private X server and the desktop host; the test's own SetUp runs before the form is made. For test
// programs that link the forms library.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/forms/Dialogs.h"
#include "platform/forms/Forms.h"
#include "support/DesktopInput.h"
#include "support/Tools.h"
#include "support/WindowManager.h"

template <class TDesktop, class TFieldEdit>
class TFieldValidationOnDesktop : public TDesktop, public testing::WithParamInterface<bool> {
 public:
  static std::string ParamName(const testing::TestParamInfo<bool>& AInfo) {
    return AInfo.param ? "UnderAWindowManager" : "WithoutAWindowManager";
  }

  static constexpr const char* kFormCaption = "Validation";
  static constexpr const char* kBoxCaption = "Check";

 protected:
  // What the edits need beyond the desktop (a library's units), before the form is made.
  virtual void StartEdits() {}

  void SetUp() override {
    if (GetParam()) RequireTools({"openbox", "xprop", "xmessage"});
    ASSERT_NO_FATAL_FAILURE(TDesktop::SetUp());
    if (this->IsSkipped()) return;
    ASSERT_NO_FATAL_FAILURE(StartEdits());
    if (GetParam()) {
      FOpenbox = std::make_unique<TWindowManager>(this->FServer->Display());
      if (!FOpenbox->Running()) SkipOrFailUnderCI("openbox did not take the screen");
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
    Form->SetBounds(100, 100, 440, 170);
    A = AddEdit("A", 10);
    B = AddEdit("B", 230);
  }

  void TearDown() override {
    if (Screen != nullptr) Screen->OnActiveFormChange = nullptr;
    // The form goes with its windows, before the units its edits need stop: nothing to refuse then.
    if (A != nullptr) A->OnExit = nullptr;
    if (B != nullptr) B->OnExit = nullptr;
    delete Form;
    Form = nullptr;
    FOpenbox.reset();
    TDesktop::TearDown();
  }

  TFieldEdit* AddEdit(const std::string& AName, int ALeft, int ATop = 10) {
    auto* e = new TFieldEdit(Form);
    e->SetParent(Form);
    e->SetBounds(ALeft, ATop, 180, 24);
    e->OnEnter = [this, AName](TObject*) { Log.push_back(AName + " enter"); };
    Accept(e, AName);
    return e;
  }

  void Accept(TFieldEdit* AEdit, const std::string& AName) {
    AEdit->OnExit = [this, AName](TObject*) { Log.push_back(AName + " exit"); };
  }

  // AEdit refuses an empty value: a box (when ABox) and the focus taken back.
  void Refuse(TFieldEdit* AEdit, const std::string& AName, bool ABox) {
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
    FocusA();
  }

  // The keys put back in A (whatever a case before left), the log empty.
  void FocusA() {
    A->SetFocus();
    ASSERT_TRUE(PumpApplicationUntil([&] { return A->Focused(); }));
    Log.clear();
  }

  // The keys are in AEdit, for the window layer, the form and the X server, and what the user types
  // arrives there and nowhere else.
  void ExpectKeysIn(TFieldEdit* AEdit, TFieldEdit* AOther) {
    EXPECT_TRUE(AEdit->Focused());
    TWinControl* active = Form->GetActiveControl();
    EXPECT_TRUE(active != nullptr && AEdit->ContainsControl(active)) << "the form's active control";
    EXPECT_EQ(XFocusName(), kFormCaption);
    // Empty first: an edit entered from the keyboard selects its text, which typing would replace.
    AEdit->SetText("");
    const AnsiString before = AOther != nullptr ? AOther->GetText() : AnsiString();
    ASSERT_TRUE(Keys("k e r n"));
    // A loaded machine may take longer than the loop's turn after the keys to deliver them all.
    EXPECT_TRUE(PumpApplicationUntil([&] { return AEdit->GetText() == "kern"; }))
        << "the edit holds \"" << AEdit->GetText() << '"';
    if (AOther != nullptr) {
      EXPECT_EQ(AOther->GetText(), before);
    }
  }
  void ExpectKeysInA() { ExpectKeysIn(A, B); }

  // A's box once, then A entered again (the walk to B had left A); B neither entered nor left, also
  // when B refuses an empty value of its own; by a click on B and by Tab.
  void ExpectOneBoxAndTheKeysInA() {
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
      Accept(A, "A");
      Accept(B, "B");
      ASSERT_NO_FATAL_FAILURE(FocusA());
      Refuse(A, "A", true);
      if (c.BValidates) Refuse(B, "B", true);
      A->SetText("");
      B->SetText("");
      Boxes = 0;
      Log.clear();
      ASSERT_TRUE(c.ByTab ? XDoTool("key Tab") : ClickOn(B));
      ASSERT_TRUE(PumpApplicationUntil([&] { return Boxes > 0; }));
      EXPECT_TRUE(PumpApplicationUntil([&] { return Log.size() >= 3; }));
      PumpApplication(800);  // time for a second box to come
      EXPECT_EQ(Boxes, 1);
      EXPECT_EQ(Log, (std::vector<std::string>{"A exit", "A box", "A enter"}));
      ExpectKeysInA();
    }
  }

  // An edit freed by a handler of its own on the way the user moves (its OnExit on Tab or on a click
  // on the next edit, its OnKeyDown on a key), or A's OnExit freeing the edit the user is heading
  // for (the next one on Tab, the one clicked): no freed memory is read (the instrumented build
  // reports it), and the form goes on: the keys reach the edit left, or, when the focused edit went,
  // the one the user clicks next.
  void ExpectEditsFreedOnTheWayLeaveTheFormWorking() {
    enum TFreed { OwnExit, OwnKeyDown, NextOnExit };
    struct TCase {
      const char* Name;
      TFreed Freed;
      const char* Keys;  // typed in the first edit; null: a click on the next one
      std::vector<std::string> Log;
    };
    const TCase cases[] = {
        {"freed in its OnExit, Tab", OwnExit, "Tab", {"first exit", "next enter"}},
        {"freed in its OnExit, a click", OwnExit, nullptr, {"first exit", "next enter"}},
        {"freed in its OnKeyDown", OwnKeyDown, "x", {}},
        {"the next edit freed in the OnExit, Tab", NextOnExit, "Tab", {"first exit", "first enter"}},
        {"the clicked edit freed in the OnExit", NextOnExit, nullptr, {"first exit", "first enter"}},
    };
    ASSERT_NO_FATAL_FAILURE(StartInA());
    for (const TCase& c : cases) {
      SCOPED_TRACE(c.Name);
      // A fresh pair, in the tab order after A and B.
      TFieldEdit* first = AddEdit("first", 10, 100);
      TFieldEdit* next = AddEdit("next", 230, 100);
      TFieldEdit* freed = c.Freed == NextOnExit ? next : first;
      bool pending = true;
      const auto freeIt = [&] {
        if (!std::exchange(pending, false)) return;
        delete freed;
      };
      if (c.Freed == OwnKeyDown) {
        first->OnKeyDown = [&](TObject*, Word&, TShiftState) { freeIt(); };
      } else {
        first->OnExit = [&](TObject*) {
          Log.push_back("first exit");
          freeIt();
        };
      }
      EXPECT_TRUE(PumpApplicationUntil(QueueIdle));
      first->SetFocus();
      ASSERT_TRUE(PumpApplicationUntil([&] { return first->Focused(); }));
      Log.clear();
      ASSERT_TRUE(c.Keys != nullptr ? XDoTool(std::string("key ") + c.Keys) : ClickOn(next));
      ASSERT_TRUE(PumpApplicationUntil([&] { return !pending && Log.size() >= c.Log.size(); }));
      EXPECT_TRUE(PumpApplicationUntil(QueueIdle));  // nothing more comes of the input: it is all taken in
      EXPECT_EQ(Log, c.Log);
      TFieldEdit* left = c.Freed == NextOnExit ? first : next;
      if (c.Freed == OwnKeyDown) {
        // The keys went with the edit: the user clicks the one left.
        Log.clear();
        ASSERT_TRUE(ClickOn(left));
        EXPECT_TRUE(PumpApplicationUntil([&] { return left->Focused(); }));
        EXPECT_EQ(Log, std::vector<std::string>{"next enter"});
      }
      ExpectKeysIn(left, nullptr);
      left->OnExit = nullptr;
      delete left;
      EXPECT_TRUE(PumpApplicationUntil(QueueIdle));
      ASSERT_NO_FATAL_FAILURE(FocusA());
    }
  }

  std::unique_ptr<TWindowManager> FOpenbox;
  TForm* Form = nullptr;
  TFieldEdit* A = nullptr;
  TFieldEdit* B = nullptr;
  int Boxes = 0;
  std::vector<std::string> Log;
};
