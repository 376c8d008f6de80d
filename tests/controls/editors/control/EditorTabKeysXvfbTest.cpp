// Tab and Shift+Tab typed on a real desktop (XTest) in the library's editors (text, mask, popup
// edit) between two platform edits: each key leaves the editor for its neighbour in the tab order,
// as it leaves a platform edit. The editor's inner edit holds the keyboard, and stands in the
// editor's place in the order.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../EditorsXvfbFixture.h"
#include "controls/editors/mask/MaskEdit.h"
#include "controls/editors/popupedit/PopupEdit.h"
#include "controls/editors/popupedit/PopupEditUnit.h"
#include "controls/editors/text/TextEdit.h"
#include "platform/forms/Edit.h"

namespace {

using EditorTabKeysXvfb = EditorsXvfbTest;

TEST_F(EditorTabKeysXvfb, TabAndShiftTabLeaveEachEditorForItsNeighbours) {
  FDesktop.StartUnit(uiPopupEditUnit);
  auto form = std::make_unique<TForm>(nullptr);
  form->SetCaption("Tab order");
  form->SetBounds(100, 100, 300, 230);
  std::vector<TWinControl*> order;
  auto place = [&](TWinControl* AControl) {
    AControl->SetParent(form.get());
    AControl->SetBounds(20, 10 + 40 * static_cast<int>(order.size()), 200, 21);
    order.push_back(AControl);
  };
  place(new TEdit(form.get()));
  place(new TuiTextEdit(form.get()));
  place(new TuiMaskEdit(form.get()));
  place(new TuiPopupEdit(form.get()));
  place(new TEdit(form.get()));
  const char* names[] = {"the first edit", "the text editor", "the mask editor", "the popup edit", "the last edit"};
  ASSERT_NO_FATAL_FAILURE(ShowOnDesktop(form.get()));
  // The control of the order that holds the keyboard, itself or through its inner edit.
  auto focused = [&]() -> int {
    for (std::size_t i = 0; i < order.size(); ++i)
      if (order[i]->Focused() || order[i]->ContainsControl(form->GetActiveControl())) return static_cast<int>(i);
    return -1;
  };
  for (int i = 1; i <= 3; ++i) {
    for (const bool back : {true, false}) {
      SCOPED_TRACE(std::string(back ? "Shift+Tab" : "Tab") + " from " + names[i]);
      order[std::size_t(i)]->SetFocus();
      PumpApplication(100);
      ASSERT_EQ(focused(), i);
      ASSERT_TRUE(Keys(back ? "shift+Tab" : "Tab"));
      EXPECT_TRUE(PumpApplicationUntil([&] { return focused() != i; }));
      EXPECT_EQ(focused(), back ? i - 1 : i + 1);
    }
  }
}

}  // namespace
