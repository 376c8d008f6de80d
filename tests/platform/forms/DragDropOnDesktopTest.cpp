// Drag and drop between two controls on a real desktop, the mouse driven through XTest: a target
// that takes only what its own source drags gets the drop, and a target's drop may free the source
// (or itself) with the form going on: the next drag between what is left drops too.
#include <string>

#include "FormsOnXvfb.h"
#include "platform/forms/DragDrop.h"
#include "platform/forms/Panel.h"

namespace {

class DragDropOnDesktop : public FormsOnXvfbTest {
 protected:
  static std::string Screen(TControl* AControl, int X, int Y) {
    const TPoint p = AControl->ClientToScreen(TPoint{X, Y});
    return std::to_string(p.x) + " " + std::to_string(p.y);
  }
  // A press in the middle of ASource, moves past the threshold and onto ATarget, the release there.
  static bool DragWithTheMouse(TControl* ASource, TControl* ATarget) {
    return XDoTool("mousemove " + Screen(ASource, 40, 40) + " mousedown 1 mousemove " + Screen(ASource, 60, 45) +
                   " mousemove " + Screen(ATarget, 20, 30) + " mousemove " + Screen(ATarget, 30, 30) + " mouseup 1");
  }
  TPanel* MakePanel(TForm* AForm, int Left, const char* Caption) {
    auto* panel = new TPanel(AForm);
    panel->SetBounds(Left, 20, 100, 100);
    panel->SetCaption(Caption);
    panel->SetParent(AForm);
    return panel;
  }
};

TEST_F(DragDropOnDesktop, ATargetThatChecksItsSourceGetsTheDropAndMayFreeIt) {
  auto* form = new TForm(Application);
  form->SetCaption("Drag and drop");
  form->SetBounds(100, 100, 420, 200);
  TPanel* source = MakePanel(form, 20, "Source");
  TPanel* target = MakePanel(form, 160, "Target");
  TPanel* other = MakePanel(form, 300, "Other");
  for (TPanel* p : {source, target}) p->SetDragMode(dmAutomatic);
  int drops = 0, otherDrops = 0, nulls = 0;
  bool freeTheSource = false;
  target->OnDragOver = [&](TObject*, TObject* ASource, int, int, TDragState, bool& Accept) {
    auto* object = dynamic_cast<TDragControlObject*>(ASource);
    nulls += object == nullptr;
    Accept = object != nullptr && object->Control() == source;
  };
  target->OnDragDrop = [&](TObject*, TObject*, int, int) {
    ++drops;
    if (freeTheSource) delete source, source = nullptr;
  };
  other->OnDragOver = [](TObject*, TObject*, int, int, TDragState, bool& Accept) { Accept = true; };
  other->OnDragDrop = [&](TObject*, TObject*, int, int) { ++otherDrops; };
  ASSERT_NO_FATAL_FAILURE(ShowOnDesktop(form));

  ASSERT_TRUE(DragWithTheMouse(source, target));
  EXPECT_TRUE(PumpApplicationUntil([&] { return drops == 1 && !source->Dragging(); }));
  EXPECT_EQ(nulls, 0);

  freeTheSource = true;
  ASSERT_TRUE(DragWithTheMouse(source, target));
  EXPECT_TRUE(PumpApplicationUntil([&] { return drops == 2 && source == nullptr; }));
  EXPECT_TRUE(QueueIdle());
  ASSERT_TRUE(DragWithTheMouse(target, other));
  EXPECT_TRUE(PumpApplicationUntil([&] { return otherDrops == 1 && !target->Dragging(); }));
}

}  // namespace
