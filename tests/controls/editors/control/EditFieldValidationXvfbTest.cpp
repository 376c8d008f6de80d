// Text editors that validate the classic way on a real desktop (bare X and under openbox): an
// editor's OnExit that refuses an empty value shows a message box and takes the focus back. The user
// meets one box and types on in the refused editor, also when the editor the user was heading for
// refuses an empty value of its own; an embedded button of that editor, clicked meanwhile, does not
// run its action; an editor freed by its own handlers, or by the one the user leaves, leaves the form
// working.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../EditorsXvfbFixture.h"
#include "controls/editors/text/TextEdit.h"
#include "controls/editors/text/TextEditUnit.h"
#include "controls/editors/viewinfo/EditViewInfo.h"
#include "support/FieldValidationOnDesktop.h"

namespace {

class EditFieldValidationXvfb : public TFieldValidationOnDesktop<EditorsXvfbTest, TuiTextEdit> {
 protected:
  void StartEdits() override { FDesktop.StartUnit(uiTextEditUnit); }
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(TFieldValidationOnDesktop::SetUp());
    if (IsSkipped()) return;
    B->GetProperties()->Buttons()->Add()->SetKind(bkEllipsis);
    B->GetProperties()->OnEditButtonClick = [this](TObject*, Integer) { Log.push_back("B button"); };
  }

  // A click on the middle of B's embedded button.
  bool ClickOnBsButton() {
    const TRect r = B->EditViewInfo()->ButtonInfos.at(0)->Bounds;
    const TPoint p = B->ClientToScreen(TPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    return XDoTool("mousemove " + std::to_string(p.x) + " " + std::to_string(p.y) + " click 1");
  }
};

INSTANTIATE_TEST_SUITE_P(Desktops, EditFieldValidationXvfb, testing::Bool(), EditFieldValidationXvfb::ParamName);

TEST_P(EditFieldValidationXvfb, BothEditorsRefuseAndTheUserMeetsOneBox) { ExpectOneBoxAndTheKeysInA(); }

TEST_P(EditFieldValidationXvfb, AnEmbeddedButtonClickedWhileAnEditorRefusesDoesNotRun) {
  ASSERT_NO_FATAL_FAILURE(StartInA());
  for (const bool box : {false, true}) {
    SCOPED_TRACE(box ? "with a box" : "without a box");
    Refuse(A, "A", box);
    A->SetText("");
    Boxes = 0;
    Log.clear();
    ASSERT_TRUE(ClickOnBsButton());
    EXPECT_TRUE(PumpApplicationUntil([&] { return Log.size() >= (box ? 3u : 2u); }));
    PumpApplication(800);  // time for anything more to come
    EXPECT_EQ(Boxes, box ? 1 : 0);
    EXPECT_EQ(Log, (box ? std::vector<std::string>{"A exit", "A box", "A enter"}
                        : std::vector<std::string>{"A exit", "A enter"}));
    ExpectKeysInA();
    // With a value the same click goes through.
    Log.clear();
    ASSERT_TRUE(ClickOnBsButton());
    EXPECT_TRUE(PumpApplicationUntil([&] { return Log.size() >= 3; }));
    EXPECT_TRUE(PumpApplicationUntil(QueueIdle));  // nothing more comes of the input: it is all taken in
    EXPECT_EQ(Log, (std::vector<std::string>{"A exit", "B enter", "B button"}));
    A->SetFocus();
    // The next case's click on B's button is a click of its own, not the second of a double click.
    PumpApplication(static_cast<int>(GetDoubleClickTime()) + 50);
  }
}

TEST_P(EditFieldValidationXvfb, EditorsFreedOnTheWayLeaveTheFormWorking) {
  ExpectEditsFreedOnTheWayLeaveTheFormWorking();
}

}  // namespace
