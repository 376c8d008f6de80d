// The check box linked to an action: the action's check mark reaches the box without a click or
// change events while the box still shows it, and the box's State is left out of the form text
// where the action gives it, as is its Caption.
#include <gtest/gtest.h>

#include "CheckBoxFixture.h"
#include "chart/FormText.h"
#include "controls/editors/checkbox/CheckBoxActionLink.h"
#include "platform/forms/actions/CustomAction.h"

namespace {

// A check box whose action reaction the tests call directly.
class TActionCheckBox : public TuiCheckBox {
  DECLARE_METACLASS(TActionCheckBox, TuiCheckBox)
 public:
  using TuiCheckBox::TuiCheckBox;
  using TuiCheckBox::ActionChange;
  using TuiCheckBox::ActionLink;
};
DEFINE_METACLASS(TActionCheckBox)

class CheckBoxActionTest : public CheckBoxControlTest {
 protected:
  void SetUp() override {
    CheckBoxControlTest::SetUp();
    RegisterClass(TuiCheckBox::StaticClass());
    Action = new TCustomAction(Form.get());
    Linked = new TActionCheckBox(Form.get());
    Linked->SetParent(Form.get());
    Linked->SetTop(40);
    Watch(Linked);
  }
  void TearDown() override {
    Linked->OnClick = nullptr;
    Linked->Properties()->OnChange = nullptr;
    Linked->Properties()->OnEditValueChanged = nullptr;
    UnRegisterClass(TuiCheckBox::StaticClass());
    CheckBoxControlTest::TearDown();
  }
  TCustomAction* Action = nullptr;
  TActionCheckBox* Linked = nullptr;
};

TEST_F(CheckBoxActionTest, TheBoxTakesTheActionsCheckMarkQuietly) {
  Action->SetChecked(true);
  ResetCounts();
  Linked->SetAction(Action);
  EXPECT_TRUE(dynamic_cast<TuiCheckBoxActionLink*>(Linked->ActionLink()) != nullptr);
  EXPECT_TRUE(Linked->GetChecked());
  // Later changes of the action follow, with no click and no change events.
  Action->SetChecked(false);
  EXPECT_FALSE(Linked->GetChecked());
  Action->SetChecked(true);
  EXPECT_TRUE(Linked->GetChecked());
  EXPECT_EQ(Clicks, 0);
  EXPECT_EQ(Changes, 0);
  EXPECT_EQ(ValueChanges, 0);
  EXPECT_FALSE(Linked->ChangeEventsCatcher()->IsLocked());
  EXPECT_EQ(Linked->ClickLockCount(), 0);
}

// The link counts the box as following only while it shows the action's mark and is not grayed;
// any change of the action still brings the box to the action's mark.
TEST_F(CheckBoxActionTest, AGrayedBoxOrOneThatLeftTheActionIsNotLinked) {
  Linked->SetAction(Action);
  auto* link = static_cast<TuiCheckBoxActionLink*>(Linked->ActionLink());
  EXPECT_TRUE(link->IsCheckedLinked());
  Linked->SetState(TuiCheckBoxState::cbsGrayed);
  EXPECT_FALSE(link->IsCheckedLinked());
  Linked->SetChecked(true);
  EXPECT_FALSE(link->IsCheckedLinked());
  Linked->CycleState();
  EXPECT_TRUE(link->IsCheckedLinked());
  Linked->SetState(TuiCheckBoxState::cbsGrayed);
  ResetCounts();
  Action->SetChecked(true);
  EXPECT_TRUE(Linked->GetChecked());
  EXPECT_EQ(Clicks, 0);
}

TEST_F(CheckBoxActionTest, AStepWithoutAnOnClickRunsTheActionButTheActionsMarkDoesNot) {
  int executed = 0;
  Action->OnExecute = [&](TObject*) { ++executed; };
  Linked->OnClick = nullptr;
  Linked->SetAction(Action);
  Linked->CycleState();
  EXPECT_EQ(executed, 1);
  Action->SetChecked(!Linked->GetChecked());
  EXPECT_EQ(executed, 1);
  Action->OnExecute = nullptr;
}

TEST_F(CheckBoxActionTest, ActionChangeWithCheckDefaultsLeavesACheckedBoxAlone) {
  Action->SetChecked(false);
  Linked->SetChecked(true);
  Linked->ActionChange(Action, true);
  EXPECT_TRUE(Linked->GetChecked());
  // Without CheckDefaults the action's mark wins; an unchecked box takes it either way.
  Linked->ActionChange(Action, false);
  EXPECT_FALSE(Linked->GetChecked());
  Action->SetChecked(true);
  Linked->SetChecked(false);
  Linked->ActionChange(Action, true);
  EXPECT_TRUE(Linked->GetChecked());
  // Anything but an action with a check mark leaves the box as it is.
  TBasicAction basic(nullptr);
  Linked->SetChecked(false);
  Linked->ActionChange(&basic, false);
  EXPECT_FALSE(Linked->GetChecked());
}

TEST_F(CheckBoxActionTest, StateIsWrittenOnlyWhereItDiffersFromTheActionAndReadsBack) {
  Form->SetName("F");
  Action->SetName("Act");
  static_cast<TComponent*>(Linked)->SetName("Box");
  Box->SetParent(nullptr);  // the fixture's box stays out of the description
  delete Box;
  Box = nullptr;
  Action->SetChecked(true);
  Action->SetCaption("&Vitreous");
  Linked->SetAction(Action);
  ASSERT_EQ(Linked->Caption(), "&Vitreous");
  auto boxPart = [](const std::string& AText) {
    const std::size_t from = AText.find("object Box");
    return AText.substr(from, AText.find("\n  end", from) - from);
  };
  std::string text = Text(Form.get());
  EXPECT_NE(boxPart(text).find("Action = Act"), std::string::npos) << text;
  EXPECT_EQ(boxPart(text).find("State"), std::string::npos) << text;
  EXPECT_EQ(boxPart(text).find("Caption"), std::string::npos) << text;  // the action gives it too
  // Read back (the action before or after the box): checked from the action.
  for (bool actionFirst : {true, false}) {
    SCOPED_TRACE(actionFirst);
    const std::string action = "  object Act: TCustomAction\n    Checked = True\n  end\n";
    const std::string box = "  object Box: TuiCheckBox\n    Action = Act\n  end\n";
    auto read = std::make_unique<TForm>(nullptr);
    Read(read.get(), "object G: TForm\n" + (actionFirst ? action + box : box + action) + "end\n");
    auto* b = dynamic_cast<TuiCheckBox*>(read->FindComponent("Box"));
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->GetChecked());
  }
  // A state of the box's own is written and kept on reading.
  Linked->SetState(TuiCheckBoxState::cbsGrayed);
  text = Text(Form.get());
  EXPECT_NE(boxPart(text).find("State = cbsGrayed"), std::string::npos) << text;
  auto read = std::make_unique<TForm>(nullptr);
  Read(read.get(), "object G: TForm\n  object Act: TCustomAction\n    Checked = True\n  end\n"
                   "  object Box: TuiCheckBox\n    Action = Act\n    State = cbsGrayed\n  end\nend\n");
  EXPECT_EQ(static_cast<TuiCheckBox*>(read->FindComponent("Box"))->GetState(), TuiCheckBoxState::cbsGrayed);
}

}  // namespace
