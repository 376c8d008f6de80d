// The drag-detect loop fed with posted messages, and the drag-threshold test.
#include "FrameworkFixture.h"
#include "controls/framework/control/DragAndDrop.h"
#include "platform/forms/Mouse.h"
#include "platform/forms/Panel.h"
#include "platform/ui/VirtualKeys.h"

namespace {

// Runs DetectDrag on messages queued beforehand, so each call finds the message that ends it. The
// fixture parks the pointer at client (2, 10), from which the posted moves are measured. The call
// gives 0 for a release, 1 for leaving the square and 2 for Esc.
class DetectDragTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    Form = new TForm(Application);
    Form->SetBorderStyle(bsNone);
    Form->SetBounds(100, 100, 300, 200);
    Form->Show();
    Host().ProcessMessages();
    // The press is near the window's left edge.
    const TPoint p = Form->ClientToScreen(TPoint{2, 10});
    Host().MoveMouse(p.x, p.y);
    Host().ProcessMessages();
  }
  void PostMove(int X, int Y) { PostMessage(Form->Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(X, Y)); }
  TForm* Form = nullptr;
};

}  // namespace

TEST_F(DetectDragTest, APointerJustLeftOfTheWindowIsStillInsideTheDragSquare) {
  // From x = 2 to x = -1 is 3 pixels, inside only if the threshold is larger. MAKELPARAM packs -1
  // as 0xFFFF, so it must be read back signed.
  ASSERT_GT(Mouse->DragThreshold(), 3);
  PostMove(-1, 11);
  PostMessage(Form->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(-1, 11));
  EXPECT_EQ(DetectDrag(Form->Handle()), 0);
  EXPECT_NE(GetCapture(), Form->Handle());
}

TEST_F(DetectDragTest, LeavingTheSquareStartsADragAndEscNever) {
  PostMove(3, 10);
  PostMove(2 + Mouse->DragThreshold() + 1, 10);
  EXPECT_EQ(DetectDrag(Form->Handle()), 1);
  PostMessage(Form->Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
  PostMove(100, 100);
  EXPECT_EQ(DetectDrag(Form->Handle()), 2);
  // Left queued, the move to (100, 100) would reach the next DetectDrag before the release.
  Host().ProcessMessages();  // the move after Esc was left in the queue
  // The button's release is still dispatched to the window.
  int ups = 0;
  Form->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { ++ups; };
  PostMessage(Form->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(2, 10));
  EXPECT_EQ(DetectDrag(Form->Handle()), 0);
  EXPECT_EQ(ups, 1);
}

TEST(DragThreshold, IsStrictlyInsideTheThresholdOnBothAxes) {
  TMouse mouse;
  TMouse* saved = Mouse;
  Mouse = &mouse;
  mouse.SetDragThreshold(4);
  // Offsets of 3 are inside a threshold of 4; an offset of exactly 4 on either axis is outside.
  EXPECT_TRUE(IsInDragThreshold(TPoint{10, 10}, 13, 7));
  EXPECT_FALSE(IsInDragThreshold(TPoint{10, 10}, 14, 10));
  EXPECT_FALSE(IsInDragThreshold(TPoint{10, 10}, 10, 6));
  // The local mouse dies with this test, so the global pointer must be put back.
  Mouse = saved;
}
