// The framework's drag and drop: an automatic drag after the threshold, the target's enter, move and
// leave, a drop on an accepting target, Esc cancelling, and the source told of the end.
#include <string>
#include <vector>

#include "FormsTestSupport.h"
#include "platform/forms/DragDrop.h"
#include "platform/forms/Mouse.h"
#include "platform/forms/Panel.h"
#include "platform/ui/VirtualKeys.h"

namespace {

class DragDropTest : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    Form = new TForm(Application);
    Form->SetBorderStyle(bsNone);
    Form->SetBounds(100, 100, 400, 200);
    Source = new TPanel(Form);
    Source->SetBounds(0, 0, 100, 100);
    Source->SetParent(Form);
    Source->SetDragMode(dmAutomatic);
    Target = new TPanel(Form);
    Target->SetBounds(200, 0, 100, 100);
    Target->SetParent(Form);
    Target->OnDragOver = [this](TObject*, TObject*, int, int, TDragState State, bool& Accept) {
      States.push_back(State);
      Accept = AcceptDrop;
    };
    Target->OnDragDrop = [this](TObject*, TObject* ASource, int X, int Y) { ++Drops; };
    Source->OnEndDrag = [this](TObject*, TObject* ATarget, int, int) { Ends.push_back(ATarget); };
    Form->Show();
    Host().ProcessMessages();
  }
  void Move(TControl* C, int X, int Y) {
    const TPoint p = C->ClientToScreen(TPoint{X, Y});
    Host().MoveMouse(p.x, p.y);
    Host().ProcessMessages();
  }
  TForm* Form = nullptr;
  TPanel* Source = nullptr;
  TPanel* Target = nullptr;
  bool AcceptDrop = true;
  std::vector<TDragState> States;
  int Drops = 0;
  std::vector<TObject*> Ends;
};

}  // namespace

TEST_F(DragDropTest, AnAutomaticDragStartsPastTheThresholdAndDropsOnTheTarget) {
  Move(Source, 50, 50);
  const TPoint p = Source->ClientToScreen(TPoint{50, 50});
  Host().MouseDown(p.x, p.y);
  Host().ProcessMessages();
  EXPECT_TRUE(Source->Dragging());
  EXPECT_EQ(CurrentDragObject(), nullptr);  // not past the threshold yet
  Move(Source, 51, 50);
  EXPECT_EQ(CurrentDragObject(), nullptr);
  Move(Source, 50 + Mouse->DragThreshold() + 1, 50);
  ASSERT_NE(CurrentDragObject(), nullptr);
  EXPECT_TRUE(States.empty());
  Move(Target, 10, 10);
  Move(Target, 20, 10);
  ASSERT_GE(States.size(), 2u);
  EXPECT_EQ(States[0], dsDragEnter);
  EXPECT_EQ(States.back(), dsDragMove);
  EXPECT_EQ(Host().CurrentCursor(), Screen->Cursors(crDrag));
  Move(Source, 10, 10);  // back over the source: the target hears it leave
  EXPECT_EQ(States.back(), dsDragLeave);
  Move(Target, 30, 30);
  const TPoint q = Target->ClientToScreen(TPoint{30, 30});
  Host().MouseUp(q.x, q.y);
  Host().ProcessMessages();
  EXPECT_FALSE(Source->Dragging());
  EXPECT_EQ(Drops, 1);
  ASSERT_EQ(Ends.size(), 1u);
  EXPECT_EQ(Ends[0], Target);
}

TEST_F(DragDropTest, EscOrARefusingTargetEndsWithoutADrop) {
  Source->BeginDrag(true);
  Move(Target, 10, 10);
  Host().PressKey(VK_ESCAPE);
  Host().ProcessMessages();
  EXPECT_FALSE(Source->Dragging());
  EXPECT_EQ(Drops, 0);
  ASSERT_EQ(Ends.size(), 1u);
  EXPECT_EQ(Ends[0], nullptr);
  AcceptDrop = false;
  Source->BeginDrag(true);
  Move(Target, 10, 10);
  EXPECT_EQ(Host().CurrentCursor(), Screen->Cursors(crNoDrop));
  Source->EndDrag(true);
  EXPECT_EQ(Drops, 0);
  EXPECT_EQ(Ends.back(), nullptr);
}

TEST_F(DragDropTest, APressAndReleaseWithoutMovementIsNoDrag) {
  Move(Source, 50, 50);
  const TPoint p = Source->ClientToScreen(TPoint{50, 50});
  Host().MouseDown(p.x, p.y);
  Host().MouseUp(p.x, p.y);
  Host().ProcessMessages();
  EXPECT_FALSE(Source->Dragging());
  EXPECT_TRUE(States.empty());
  EXPECT_EQ(Drops, 0);
}

TEST_F(DragDropTest, ASourceFreedDuringTheDragCancelsIt) {
  Source->BeginDrag(true);
  Move(Target, 10, 10);
  delete Source;
  Source = nullptr;
  EXPECT_EQ(CurrentDragObject(), nullptr);
  EXPECT_EQ(States.back(), dsDragLeave);
}
