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
    SetUpPair();
    Form->Show();
    Host().ProcessMessages();
  }
  // The source on the left, dragged automatically; the target to its right.
  void SetUpPair() {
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
  }
  void Move(TControl* C, int X, int Y) {
    const TPoint p = C->ClientToScreen(TPoint{X, Y});
    Host().MoveMouse(p.x, p.y);
    Host().ProcessMessages();
  }
  // A drag by the mouse from the middle of ASource onto (30, 30) of ATarget, released there.
  void DragByMouse(TControl* ASource, TControl* ATarget) {
    const TPoint from = ASource->ClientToScreen(TPoint{50, 50});
    const TPoint to = ATarget->ClientToScreen(TPoint{30, 30});
    Host().MoveMouse(from.x, from.y);
    Host().MouseDown(from.x, from.y);
    Host().MoveMouse(from.x + 20, from.y);
    Host().MoveMouse(to.x, to.y);
    Host().MouseUp(to.x, to.y);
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

namespace {
// A drag object with a 16 x 16 picture: red, with a transparent 4 x 4 top-left corner.
class TPictureDrag : public TDragObject {
 public:
  TPictureDrag() : Images(nullptr) {
    TBitmap picture;
    picture.SetPixelFormat(pf24bit);
    picture.SetSize(16, 16);
    picture.Canvas()->Brush()->SetColor(clRed);
    picture.Canvas()->FillRect(Rect(0, 0, 16, 16));
    picture.Canvas()->Brush()->SetColor(clLime);
    picture.Canvas()->FillRect(Rect(0, 0, 4, 4));
    Images.SetWidth(16);
    Images.SetHeight(16);
    Images.AddMasked(&picture, clLime);
    Images.SetDragImage(0, 2, 2);
  }
  TDragImageList* GetDragImages() override { return &Images; }
  TDragImageList Images;
};
}  // namespace

TEST_F(DragDropTest, TheDragImageFollowsThePointerOverControlsThatShowIt) {
  TPictureDrag drag;
  Source->OnStartDrag = [&](TObject*, TDragObject*& Object) { Object = &drag; };
  Target->ControlStyle.Include(csDisplayDragImage);
  Source->SetColor(clBlue);
  Target->SetColor(clYellow);
  Host().ProcessMessages();
  auto screenAt = [&](TControl* C, int X, int Y) {
    const TPoint p = C->ClientToScreen(TPoint{X, Y});
    return Host().ScreenPixel(p.x, p.y);
  };
  Move(Source, 50, 50);
  const TPoint p = Source->ClientToScreen(TPoint{50, 50});
  Host().MouseDown(p.x, p.y);
  Host().ProcessMessages();
  Move(Target, 40, 40);
  ASSERT_TRUE(drag.Images.Dragging());
  // The hot spot (2, 2) sits under the pointer: the picture spans 38 .. 53, its corner 38 .. 41 open.
  EXPECT_EQ(screenAt(Target, 40, 40), RGB(255, 255, 0));  // the transparent corner shows the target
  EXPECT_EQ(screenAt(Target, 45, 45), RGB(255, 0, 0));
  EXPECT_EQ(screenAt(Target, 53, 53), RGB(255, 0, 0));
  EXPECT_EQ(screenAt(Target, 54, 54), RGB(255, 255, 0));
  // The pointer's control is still the target, not the picture's window.
  EXPECT_EQ(States.back(), dsDragMove);
  Move(Target, 60, 20);
  EXPECT_EQ(screenAt(Target, 45, 45), RGB(255, 255, 0));
  EXPECT_EQ(screenAt(Target, 65, 25), RGB(255, 0, 0));
  // Hidden and shown again in pairs.
  drag.HideDragImage();
  drag.HideDragImage();
  drag.ShowDragImage();
  Host().ProcessMessages();
  EXPECT_EQ(screenAt(Target, 65, 25), RGB(255, 255, 0));
  drag.ShowDragImage();
  Host().ProcessMessages();
  EXPECT_EQ(screenAt(Target, 65, 25), RGB(255, 0, 0));
  // Over a control that does not display drag images it is hidden.
  Move(Source, 20, 20);
  EXPECT_EQ(screenAt(Source, 25, 25), RGB(0, 0, 255));
  Move(Target, 60, 20);
  const TPoint q = Target->ClientToScreen(TPoint{60, 20});
  Host().MouseUp(q.x, q.y);
  Host().ProcessMessages();
  EXPECT_FALSE(drag.Images.Dragging());
  EXPECT_EQ(screenAt(Target, 65, 25), RGB(255, 255, 0));
  EXPECT_EQ(Drops, 1);
}

// A target that takes only what its own source drags: every question names the source, the one at
// the release too, and the drop comes.
TEST_F(DragDropTest, ATargetThatChecksItsSourceGetsTheDrop) {
  std::vector<TObject*> asked;
  Target->OnDragOver = [&](TObject*, TObject* ASource, int, int, TDragState, bool& Accept) {
    asked.push_back(ASource);
    auto* object = dynamic_cast<TDragControlObject*>(ASource);
    Accept = object != nullptr && object->Control() == Source;
  };
  DragByMouse(Source, Target);
  EXPECT_EQ(Drops, 1);
  ASSERT_EQ(Ends.size(), 1u);
  EXPECT_EQ(Ends[0], Target);
  ASSERT_FALSE(asked.empty());
  for (TObject* source : asked) EXPECT_NE(source, nullptr);
}

// OnDragDrop and OnEndDrag may free the source or the target: the handler runs once, nothing of the
// freed control runs after it (the instrumented build reports freed memory read), the source hears
// of a freed target as none, and the form goes on: the next drag between what is left drops.
TEST_F(DragDropTest, ADropsHandlerMayFreeTheSourceOrTheTarget) {
  enum TFrees { TheSource, TheTarget };
  struct TCase {
    const char* Name;
    bool InOnDragDrop;  // else in the source's OnEndDrag
    TFrees Frees;
    std::vector<bool> EndsWithTarget;  // the ends the source heard: with the target or with none
  };
  const TCase cases[] = {
      {"the target's drop frees the source", true, TheSource, {}},
      {"the target's drop frees the target", true, TheTarget, {false}},
      {"the source's end frees the source", false, TheSource, {true}},
      {"the source's end frees the target", false, TheTarget, {true}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Ends.clear();
    Drops = 0;
    int fired = 0;
    auto freeOne = [&] {
      ++fired;
      TPanel*& gone = c.Frees == TheSource ? Source : Target;
      delete gone;
      gone = nullptr;
    };
    if (c.InOnDragDrop) Target->OnDragDrop = [&](TObject*, TObject*, int, int) { ++Drops, freeOne(); };
    else Source->OnEndDrag = [&](TObject*, TObject* ATarget, int, int) { Ends.push_back(ATarget), freeOne(); };
    DragByMouse(Source, Target);
    EXPECT_EQ(fired, 1);
    std::vector<bool> ends;
    for (TObject* target : Ends) ends.push_back(target != nullptr);
    EXPECT_EQ(ends, c.EndsWithTarget);
    EXPECT_EQ(CurrentDragObject(), nullptr);
    // What is left drags on to a new control and drops.
    TPanel* left = Source != nullptr ? Source : Target;
    auto* other = new TPanel(Form);
    other->SetBounds(left == Source ? 200 : 0, 100, 100, 100);
    other->SetParent(Form);
    int drops = 0;
    other->OnDragOver = [](TObject*, TObject*, int, int, TDragState, bool& Accept) { Accept = true; };
    other->OnDragDrop = [&](TObject*, TObject*, int, int) { ++drops; };
    left->OnDragDrop = nullptr;
    left->OnEndDrag = nullptr;
    left->SetDragMode(dmAutomatic);
    DragByMouse(left, other);
    EXPECT_EQ(drops, 1);
    delete other;
    // The fixture's pair again for the next case.
    delete Source;
    delete Target;
    SetUpPair();
    Host().ProcessMessages();
  }
}
