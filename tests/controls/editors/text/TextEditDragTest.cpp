// Dragging onto a text editor: over its text the inner edit is under the mouse, yet the editor's
// own drag events hear the drag and the drop, at the point in the editor's coordinates.
#include <gtest/gtest.h>

#include <vector>

#include "TextEditFixture.h"
#include "platform/forms/DragDrop.h"
#include "platform/forms/Mouse.h"
#include "platform/forms/Panel.h"

namespace {

TEST_F(TextEditTest, ADragOverTheTextReachesTheEditorAtItsOwnPoint) {
  auto* source = new TPanel(Form.get());
  source->SetParent(Form.get());
  source->SetBounds(150, 100, 60, 40);
  source->SetDragMode(dmAutomatic);
  std::vector<TPoint> over, dropped;
  std::vector<TObject*> sources;
  Edit->OnDragOver = [&](TObject*, TObject* ASource, int X, int Y, TDragState, bool& Accept) {
    over.push_back(TPoint{X, Y});
    Accept = true;
  };
  Edit->OnDragDrop = [&](TObject*, TObject* ASource, int X, int Y) {
    dropped.push_back(TPoint{X, Y});
    sources.push_back(ASource);
  };
  Host().ProcessMessages();
  auto moveTo = [&](const TPoint& AScreen) {
    Host().MoveMouse(AScreen.x, AScreen.y);
    Host().ProcessMessages();
  };
  const TPoint start = source->ClientToScreen(TPoint{20, 20});
  moveTo(start);
  Host().MouseDown(start.x, start.y);
  Host().ProcessMessages();
  moveTo(TPoint{start.x + Mouse->DragThreshold() + 2, start.y});
  TObject* dragged = CurrentDragObject();
  ASSERT_NE(dragged, nullptr);

  // A point inside the inner edit, named in the editor's client coordinates.
  TWinControl* inner = Edit->InnerTextEdit()->Control();
  const TPoint innerOrigin = inner->ClientToScreen(TPoint{0, 0});
  const TPoint editOrigin = Edit->ClientToScreen(TPoint{0, 0});
  ASSERT_NE(innerOrigin.x, editOrigin.x) << "the inner edit sits inside the editor's border";
  const TPoint screen{innerOrigin.x + 7, innerOrigin.y + 3};
  ASSERT_EQ(FindDragTarget(screen, false), inner);
  const TPoint expected{screen.x - editOrigin.x, screen.y - editOrigin.y};
  moveTo(screen);
  ASSERT_FALSE(over.empty());
  EXPECT_EQ(over.back().x, expected.x);
  EXPECT_EQ(over.back().y, expected.y);
  Host().MouseUp(screen.x, screen.y);
  Host().ProcessMessages();
  ASSERT_EQ(dropped.size(), 1u);
  EXPECT_EQ(dropped[0].x, expected.x);
  EXPECT_EQ(dropped[0].y, expected.y);
  EXPECT_EQ(sources[0], dragged);
  Edit->OnDragOver = nullptr;
  Edit->OnDragDrop = nullptr;
}

}  // namespace
