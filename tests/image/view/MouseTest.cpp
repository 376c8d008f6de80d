// The view's mouse handlers driven through the headless host's input, as a user would.
#include "ImageViewFixture.h"
#include "image/model/mask/TIEMask.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/ui/VirtualKeys.h"

namespace {
class MouseTest : public ImageViewTest {
 protected:
  TIEImageView* V = nullptr;
  int Changes = 0, Changing = 0, InSel = 0, Downs = 0;
  void Make(TIEMouseInteract Mi, Integer W = 200, Integer H = 120, Integer ClientW = 260, Integer ClientH = 160) {
    V = MakeView(ClientW, ClientH);
    V->SetCenter(false);
    V->SetScrollBars(ssNone);
    V->GetIEBitmap()->Allocate(W, H, ie24RGB);
    V->GetIEBitmap()->Fill(0x808080);
    V->SetMouseInteract(Mi);
    V->OnSelectionChange = [this](TObject*) { ++Changes; };
    V->OnSelectionChanging = [this](TObject*) { ++Changing; };
    V->OnMouseInSel = [this](TObject*) { ++InSel; };
    V->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) { ++Downs; };
    V->Update();
    Host().ProcessMessages();
  }
  POINT S(Integer X, Integer Y) { return ScreenOf(V, X, Y); }
  void Drag(Integer X1, Integer Y1, Integer X2, Integer Y2) {
    Host().MouseDown(S(X1, Y1).x, S(X1, Y1).y);
    Host().ProcessMessages();
    Host().MoveMouse(S((X1 + X2) / 2, (Y1 + Y2) / 2).x, S((X1 + X2) / 2, (Y1 + Y2) / 2).y);
    Host().ProcessMessages();
    Host().MoveMouse(S(X2, Y2).x, S(X2, Y2).y);
    Host().ProcessMessages();
    Host().MouseUp(S(X2, Y2).x, S(X2, Y2).y);
    Host().ProcessMessages();
  }
  void ClickAt(Integer X, Integer Y, TMouseButton B = TMouseButton::Left) {
    Host().Click(S(X, Y).x, S(X, Y).y, B);
    Host().ProcessMessages();
  }
  Integer MaskCount() const {
    Integer n = 0;
    TIEMask* m = V->SelectionMask();
    for (Integer y = 0; y < m->Height(); ++y)
      for (Integer x = 0; x < m->Width(); ++x) n += m->IsPointInside(x, y) ? 1 : 0;
    return n;
  }
};
}  // namespace

TEST_F(MouseTest, WithoutInteractionOnlyThePointsAreKept) {
  Make(TIEMouseInteract{});
  V->SelectRect(10, 10, 50, 50, 0);  // client base: zoom 100 from the corner
  Drag(20, 20, 70, 60);
  EXPECT_EQ(Downs, 1);
  EXPECT_EQ(V->StartPoint().x, 20);
  EXPECT_EQ(V->LastPoint().x, 70);
  EXPECT_EQ(V->RawLastPoint().y, 60);
  EXPECT_EQ(V->GetPolySelCount(), 4);
  EXPECT_EQ(MaskCount(), 1600);
  EXPECT_GE(InSel, 1);  // the press point lies in the selection
  EXPECT_EQ(Changes, 0);
  EXPECT_EQ(V->GetSelectionBase(), iesbClientArea);
}

TEST_F(MouseTest, ARubberBandFillsTheMaskAtReleaseAndAClickDeselects) {
  Make(TIEMouseInteract{miSelect});
  Host().MouseDown(S(10, 10).x, S(10, 10).y);
  Host().ProcessMessages();
  Host().MoveMouse(S(60, 40).x, S(60, 40).y);
  Host().ProcessMessages();
  EXPECT_EQ(V->GetPolySelCount(), 4);
  EXPECT_TRUE(V->SelectionMask()->IsEmpty());  // not before the release
  EXPECT_GT(Changing, 0);
  Host().MouseUp(S(60, 40).x, S(60, 40).y);
  Host().ProcessMessages();
  EXPECT_EQ(MaskCount(), 50 * 30);
  EXPECT_TRUE(V->Selected());
  EXPECT_EQ(Changes, 1);

  // Shift adds a second rectangle; the first stays in the mask.
  Host().KeyDown(VK_SHIFT);
  Drag(100, 60, 120, 80);
  Host().KeyUp(VK_SHIFT);
  Host().ProcessMessages();
  EXPECT_EQ(V->GetPolySelCount(), 9);
  EXPECT_EQ(MaskCount(), 50 * 30 + 20 * 20);

  ClickAt(150, 100);
  EXPECT_FALSE(V->Selected());
  EXPECT_TRUE(V->SelectionMask()->IsEmpty());
  EXPECT_EQ(Changes, 3);
}

TEST_F(MouseTest, DraggingInsideMovesTheSelectionOnlyWhenMoveable) {
  Make(TIEMouseInteract{miSelect});
  V->SetSelectionOptions(TIESelectionOptions{iesoAnimated, iesoMoveable});
  Drag(10, 10, 40, 40);
  Drag(20, 20, 30, 25);
  EXPECT_EQ(V->OwnOutline()->X1, 20);
  EXPECT_EQ(V->OwnOutline()->Y1, 15);
  EXPECT_TRUE(V->SelectionMask()->IsPointInside(20, 15));
  EXPECT_FALSE(V->SelectionMask()->IsPointInside(15, 12));
  EXPECT_EQ(MaskCount(), 900);

  V->SetSelectionOptions(TIESelectionOptions{iesoAnimated});
  Drag(25, 25, 35, 45);  // a new rubber band from inside
  EXPECT_EQ(V->OwnOutline()->X1, 25);
  EXPECT_EQ(V->OwnOutline()->Y2, 45);
  EXPECT_EQ(MaskCount(), 200);
}

TEST_F(MouseTest, PolygonClicksAddPointsAndADoubleClickClosesIt) {
  Make(TIEMouseInteract{miSelectPolygon});
  ClickAt(10, 10);
  ClickAt(80, 10);
  Host().MoveMouse(S(50, 50).x, S(50, 50).y);
  Host().ProcessMessages();
  EXPECT_EQ(V->CurrentPoint().x, 50);  // the rubber line follows
  ClickAt(80, 60);
  EXPECT_EQ(V->GetPolySelCount(), 3);
  EXPECT_TRUE(V->PolygonInProgress());
  EXPECT_TRUE(V->SelectionMask()->IsEmpty());
  ClickAt(10, 60);
  ClickAt(10, 60);  // the second click of a double click
  EXPECT_FALSE(V->PolygonInProgress());
  EXPECT_EQ(V->GetPolySelCount(), 4);
  EXPECT_EQ(MaskCount(), 70 * 50);
}

TEST_F(MouseTest, DragScrollMovesTheViewByTheDrag) {
  Make(TIEMouseInteract{miScroll}, 800, 600);
  Drag(100, 50, 70, 50);
  EXPECT_EQ(V->GetViewX(), 30);
  EXPECT_EQ(V->GetViewY(), 0);
}

TEST_F(MouseTest, ZoomClicksStepThroughTheTable) {
  Make(TIEMouseInteract{miZoom});
  struct Case {
    double From;
    TMouseButton Button;
    double To;
  };
  for (const Case c : {Case{100, TMouseButton::Left, 200}, Case{33, TMouseButton::Left, 50},
                       Case{1, TMouseButton::Left, 2}, Case{100, TMouseButton::Right, 75},
                       Case{150, TMouseButton::Right, 100}, Case{250, TMouseButton::Right, 150},
                       Case{2, TMouseButton::Right, 2}}) {
    V->SetZoom(c.From);
    Host().ProcessMessages();
    ClickAt(1, 1, c.Button);  // inside the image at every zoom
    EXPECT_EQ(V->GetZoom(), c.To) << c.From;
  }
  // A handler may change the step; the current zoom means no zooming.
  V->SetZoom(100);
  V->OnZoomIn = [](TObject*, double& Z) { Z = 100; };
  ClickAt(20, 20);
  EXPECT_EQ(V->GetZoom(), 100);
}

TEST_F(MouseTest, ASmallCircleStillHasFiftyPointsAndIsFilledAtRelease) {
  Make(TIEMouseInteract{miSelectCircle});
  Drag(50, 50, 53, 53);
  EXPECT_EQ(V->GetPolySelCount(), 50);
  EXPECT_TRUE(V->SelectionMask()->IsPointInside(50, 50));
  EXPECT_FALSE(V->SelectionMask()->IsPointInside(55, 50));
  // A flat ellipse (no rows) fills nothing: the selection goes.
  Drag(100, 60, 130, 60);
  EXPECT_EQ(V->GetPolySelCount(), 0);
  EXPECT_FALSE(V->Selected());
}

TEST_F(MouseTest, ALassoFollowsTheDragAndChangingTheModeClosesAPolygon) {
  Make(TIEMouseInteract{miSelectLasso});
  Host().MouseDown(S(10, 10).x, S(10, 10).y);
  for (TPoint p : {TPoint{60, 10}, TPoint{60, 50}, TPoint{10, 50}}) {
    Host().MoveMouse(S(p.x, p.y).x, S(p.x, p.y).y);
    Host().ProcessMessages();
  }
  Host().MouseUp(S(10, 50).x, S(10, 50).y);
  Host().ProcessMessages();
  EXPECT_GE(V->GetPolySelCount(), 4);  // one point per move (the release may repeat the last)
  EXPECT_FALSE(V->PolygonInProgress());
  EXPECT_EQ(MaskCount(), 50 * 40);

  V->SetMouseInteract(TIEMouseInteract{miSelectPolygon});
  for (TPoint p : {TPoint{100, 10}, TPoint{150, 10}, TPoint{150, 60}, TPoint{100, 60}, TPoint{120, 100}}) ClickAt(p.x, p.y);
  EXPECT_TRUE(V->PolygonInProgress());
  V->SetMouseInteract(TIEMouseInteract{miSelect});
  EXPECT_FALSE(V->PolygonInProgress());
  EXPECT_EQ(V->GetPolySelCount(), 4);  // the last click went with the closing
  EXPECT_EQ(MaskCount(), 50 * 50);
}

// Past the edge the view scrolls by the cursor's distance beyond the last visible column, one step
// per move and one per tick of its timer while the button stays down, and stops with the release.
TEST_F(MouseTest, AutoScrollStepsWhileTheButtonIsHeldPastTheEdgeAndStopsOnRelease) {
  Make(TIEMouseInteract{miSelect}, 800, 600, 200, 150);
  V->SetSelectionOptions(TIESelectionOptions{iesoAnimated, iesoSizeable, iesoCanScroll});
  Host().MouseDown(S(20, 20).x, S(20, 20).y);
  Host().ProcessMessages();
  Host().MoveMouse(S(230, 100).x, S(230, 100).y);  // 31 columns beyond the last visible one (199)
  Host().ProcessMessages();
  EXPECT_EQ(V->GetViewX(), 31);
  EXPECT_EQ(V->GetViewY(), 0);
  EXPECT_EQ(V->StartPoint().x, 20 - 31);
  EXPECT_EQ(V->OwnOutline()->X1, 20);  // the press's bitmap column
  // The end is clamped to one past the layer's drawn right edge (200).
  EXPECT_EQ(V->OwnOutline()->X2, 201 + 31);
  // Held still outside: more steps of the same size, at most one per tick of 50 ms.
  Host().RunFor(220);
  const Integer held = V->GetViewX();
  EXPECT_GT(held, 31);
  EXPECT_EQ(held % 31, 0);
  EXPECT_LE(held, 31 * 6);
  EXPECT_EQ(V->OwnOutline()->X2, 201 + held);
  Host().MouseUp(S(230, 100).x, S(230, 100).y);
  Host().ProcessMessages();
  const Integer released = V->GetViewX();
  Host().RunFor(200);
  EXPECT_EQ(V->GetViewX(), released);
  EXPECT_EQ(V->OwnOutline()->X1, 20);
  EXPECT_EQ(V->OwnOutline()->X2, 201 + released);
  // Back inside, a drag does not scroll.
  Drag(50, 50, 120, 100);
  Host().RunFor(200);
  EXPECT_EQ(V->GetViewX(), released);
}

TEST_F(MouseTest, ANavigatorFramesTheVisiblePartAndScrollsTheView) {
  Make(TIEMouseInteract{}, 800, 600, 200, 150);
  auto* nav = new TIEImageView(Form);
  nav->SetBorderStyle(bsNone);
  nav->SetBounds(210, 0, 160, 120);
  nav->SetParent(Form);
  V->SetNavigator(nav);
  Host().ProcessMessages();
  EXPECT_EQ(nav->GetIEBitmap(), V->GetIEBitmap());
  EXPECT_TRUE(nav->Selected());
  EXPECT_EQ(nav->SelX1(), 0);
  EXPECT_EQ(nav->SelX2(), 199);
  EXPECT_EQ(nav->SelY2(), 149);
  V->SetViewXY(100, 50);
  EXPECT_EQ(nav->SelX1(), 100);
  EXPECT_EQ(nav->SelY1(), 50);
  // Dragging the frame in the navigator (zoom 20) scrolls the view.
  const double z = nav->GetZoomX() / 100;
  const POINT from = ScreenOf(nav, Integer(150 * z), Integer(100 * z));
  const POINT to = ScreenOf(nav, Integer(150 * z) + 20, Integer(100 * z) + 10);
  Host().MouseDown(from.x, from.y);
  Host().ProcessMessages();
  Host().MoveMouse(to.x, to.y);
  Host().ProcessMessages();
  Host().MouseUp(to.x, to.y);
  Host().ProcessMessages();
  EXPECT_GT(V->GetViewX(), 150);
  EXPECT_GT(V->GetViewY(), 75);
  EXPECT_EQ(V->GetViewX(), nav->SelX1());
  V->SetNavigator(nullptr);
  EXPECT_NE(nav->GetIEBitmap(), V->GetIEBitmap());
}

TEST_F(MouseTest, AGripResizesTheRectangleAndShowsItsCursor) {
  Make(TIEMouseInteract{miSelect});
  Drag(40, 40, 100, 80);
  Host().MoveMouse(S(100, 80).x, S(100, 80).y);
  Host().ProcessMessages();
  EXPECT_EQ(Host().CurrentCursor(), Screen->Cursors(1786));  // bottom-right
  Host().MoveMouse(S(70, 60).x, S(70, 60).y);
  Host().ProcessMessages();
  EXPECT_EQ(Host().CurrentCursor(), Screen->Cursors(1790));  // inside a moveable selection
  Drag(100, 80, 120, 90);
  // The corner's column and row are one past the pointer's pixel.
  EXPECT_EQ(V->OwnOutline()->X2, 121);
  EXPECT_EQ(V->OwnOutline()->Y2, 91);
  EXPECT_EQ(V->OwnOutline()->X1, 40);
  EXPECT_EQ(MaskCount(), 81 * 51);
}

TEST_F(MouseTest, TheWandFloodsTheClickedRegion) {
  Make(TIEMouseInteract{miSelectMagicWand});
  TIEBitmap* b = V->GetIEBitmap();
  for (Integer y = 30; y < 50; ++y)
    for (Integer x = 60; x < 90; ++x) b->SetPixel24(x, y, TIERGBTriple{0, 0, 255});
  V->SetMagicWand(false, 15, 1);
  ClickAt(70, 40);
  EXPECT_TRUE(V->Selected());
  EXPECT_EQ(MaskCount(), 30 * 20);
  EXPECT_TRUE(V->SelectionMask()->IsPointInside(60, 30));
  EXPECT_EQ(Changes, 1);
  ClickAt(250, 150);  // outside the image: ignored
  EXPECT_EQ(MaskCount(), 30 * 20);
}

TEST_F(MouseTest, AltMakesTheRubberBandSquare) {
  Make(TIEMouseInteract{miSelect});
  Host().KeyDown(VK_MENU);
  Drag(10, 10, 60, 30);
  Host().KeyUp(VK_MENU);
  Host().ProcessMessages();
  EXPECT_EQ(V->OwnOutline()->Y2, 60);
  EXPECT_EQ(MaskCount(), 50 * 50);
}

TEST_F(MouseTest, ALayerDraggedMovesByTheDragAndReportsIt) {
  Make(TIEMouseInteract{miMoveLayers});
  const Integer l = V->LayersAdd();
  V->GetLayer(l)->Bitmap->Allocate(40, 40, ie24RGB);
  V->GetLayer(l)->PosX = 50;
  V->GetLayer(l)->PosY = 30;
  V->SetLayersCurrent(0);
  V->Update();
  Host().ProcessMessages();
  std::vector<TIELayerEvent> events;
  V->OnLayerNotify = [&](TObject*, Integer, TIELayerEvent E) { events.push_back(E); };
  Drag(60, 40, 80, 50);
  EXPECT_EQ(V->LayersCurrent(), l);
  EXPECT_EQ(V->GetLayer(l)->PosX, 70);
  EXPECT_EQ(V->GetLayer(l)->PosY, 40);
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events.front(), ielSelected);
  EXPECT_EQ(events[1], ielMoving);
  EXPECT_EQ(events.back(), ielMoved);
}

TEST_F(MouseTest, ARectangleDrawnWithSelectZoomFillsTheView) {
  Make(TIEMouseInteract{miSelectZoom});
  V->SelectRect(150, 100, 160, 110, 0);  // in client coordinates: zoom 100 from the corner
  Drag(20, 20, 70, 45);
  EXPECT_EQ(V->GetZoom(), 520);  // min(160 / 0.25, 260 / 0.5)
  // The selection from before comes back.
  EXPECT_TRUE(V->Selected());
  EXPECT_EQ(V->SelectionMask()->X1, 150);
  EXPECT_EQ(V->SavedSelectionCount(), 0);
}

// Resizing the current layer by its grips: a corner follows the pointer from the rectangle at the
// press, a side grows by each step of the drag, and Alt keeps the layer image's aspect ratio.
TEST_F(MouseTest, LayerGripsResizeTheLayer) {
  Make(TIEMouseInteract{miResizeLayers});
  const Integer l = V->LayersAdd();
  TIELayer* layer = V->GetLayer(l);
  std::vector<TIELayerEvent> events;
  V->OnLayerNotify = [&](TObject*, Integer, TIELayerEvent E) { events.push_back(E); };
  auto place = [&](Integer BitmapW, Integer BitmapH) {
    layer->Bitmap->Allocate(BitmapW, BitmapH, ie24RGB);
    layer->PosX = 50;
    layer->PosY = 30;
    layer->Width = layer->Height = 0;
    V->SetLayersCurrent(l);
    V->Update();
    Host().ProcessMessages();
    events.clear();
  };
  struct TCase {
    const char* Name;
    Integer BitmapW, BitmapH;
    bool Alt;
    Integer X1, Y1, X2, Y2;
    Integer PosX, PosY, Width, Height;
  };
  const TCase cases[] = {
      {"bottom-right corner", 40, 40, false, 90, 70, 110, 80, 50, 30, 60, 50},
      {"top-left corner", 40, 40, false, 50, 30, 40, 36, 40, 36, 50, 34},
      {"left side, step by step", 40, 40, false, 50, 50, 40, 60, 40, 30, 50, 40},
      {"bottom side, step by step", 40, 40, false, 70, 70, 90, 90, 50, 30, 40, 60},
      {"bottom-right corner with Alt", 40, 20, true, 90, 50, 110, 90, 50, 30, 60, 30},
      {"right side with Alt turns into the corner", 40, 20, true, 90, 40, 130, 45, 50, 30, 80, 40},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    place(c.BitmapW, c.BitmapH);
    Host().MoveMouse(S(c.X1, c.Y1).x, S(c.X1, c.Y1).y);
    Host().ProcessMessages();
    EXPECT_NE(Host().CurrentCursor(), Screen->Cursors(crDefault));  // a grip's cursor
    if (c.Alt) Host().KeyDown(VK_MENU);
    Drag(c.X1, c.Y1, c.X2, c.Y2);
    if (c.Alt) Host().KeyUp(VK_MENU);
    Host().ProcessMessages();
    EXPECT_EQ(layer->PosX, c.PosX);
    EXPECT_EQ(layer->PosY, c.PosY);
    EXPECT_EQ(layer->GetWidth(), c.Width);
    EXPECT_EQ(layer->GetHeight(), c.Height);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), ielResizing);
    EXPECT_EQ(events.back(), ielResized);
  }
}

// With an aspect ratio of 0 the rectangle and the ellipse have the fixed size and follow the mouse.
TEST_F(MouseTest, FixedSizeSelectionsFollowThePointer) {
  Make(TIEMouseInteract{miSelect});
  V->SetSelectionAspectRatio(0);
  V->SetFixedSelectionSize(20, 10);
  Drag(30, 30, 60, 40);
  EXPECT_EQ(V->OwnOutline()->X1, 50);
  EXPECT_EQ(V->OwnOutline()->Y1, 35);
  EXPECT_EQ(MaskCount(), 20 * 10);  // the fixed size, not one pixel less each way
  EXPECT_TRUE(V->SelectionMask()->IsPointInside(69, 44));
  V->SetFixedSelectionSize(21, 9);
  Drag(30, 30, 60, 40);
  EXPECT_EQ(MaskCount(), 21 * 9);
  EXPECT_EQ(V->OwnOutline()->X1, 50);
  EXPECT_EQ(V->OwnOutline()->Y1, 36);

  V->SetMouseInteract(TIEMouseInteract{miSelectCircle});
  Drag(100, 60, 120, 50);
  ASSERT_EQ(V->GetPolySelCount(), 50);
  // Centred on the pointer with radii of half the fixed size: the first point lies 10 to the right.
  EXPECT_EQ(V->GetPolySelPoints()[0].x, 130);
  EXPECT_EQ(V->GetPolySelPoints()[0].y, 50);
  EXPECT_TRUE(V->SelectionMask()->IsPointInside(120, 50));
  EXPECT_FALSE(V->SelectionMask()->IsPointInside(120, 57));
  EXPECT_FALSE(V->SelectionMask()->IsPointInside(100, 60));
}

TEST_F(MouseTest, AltSnapsPolygonPointsToTheLinesThroughTheLastPoint) {
  Make(TIEMouseInteract{miSelectPolygon});
  ClickAt(10, 10);
  Host().KeyDown(VK_MENU);
  ClickAt(60, 14);  // nearly horizontal
  ClickAt(64, 60);  // nearly vertical
  ClickAt(30, 27);  // nearly diagonal
  Host().KeyUp(VK_MENU);
  Host().ProcessMessages();
  ASSERT_EQ(V->GetPolySelCount(), 4);
  const TIEPolyPoint* p = V->GetPolySelPoints();
  EXPECT_EQ(p[1].x, 60);
  EXPECT_EQ(p[1].y, 10);
  EXPECT_EQ(p[2].x, 60);
  EXPECT_EQ(p[2].y, 60);
  EXPECT_EQ(p[3].x - p[2].x, p[3].y - p[2].y);  // on the diagonal through (60, 60)
}

TEST_F(MouseTest, DragScrollingShowsTheHandUntilRelease) {
  Make(TIEMouseInteract{miScroll}, 800, 600);
  Host().MouseDown(S(100, 50).x, S(100, 50).y);
  Host().ProcessMessages();
  EXPECT_EQ(Host().CurrentCursor(), Screen->Cursors(1782));
  Host().MoveMouse(S(80, 40).x, S(80, 40).y);
  Host().ProcessMessages();
  EXPECT_EQ(V->GetViewX(), 20);
  EXPECT_EQ(V->GetViewY(), 10);
  Host().MouseUp(S(80, 40).x, S(80, 40).y);
  Host().ProcessMessages();
  EXPECT_NE(Host().CurrentCursor(), Screen->Cursors(1782));
  // An image that fits cannot scroll: no hand.
  V->GetIEBitmap()->Allocate(200, 120, ie24RGB);
  V->Update();
  Host().ProcessMessages();
  Host().MouseDown(S(100, 50).x, S(100, 50).y);
  Host().ProcessMessages();
  EXPECT_NE(Host().CurrentCursor(), Screen->Cursors(1782));
  Host().MouseUp(S(100, 50).x, S(100, 50).y);
  Host().ProcessMessages();
}

TEST_F(MouseTest, WandOutlineAndColourModes) {
  Make(TIEMouseInteract{miSelectMagicWand});
  TIEBitmap* b = V->GetIEBitmap();
  auto block = [&](Integer X0, Integer Y0, Integer W, Integer H) {
    for (Integer y = Y0; y < Y0 + H; ++y)
      for (Integer x = X0; x < X0 + W; ++x) b->SetPixel24(x, y, TIERGBTriple{0, 0, 255});
  };
  block(20, 20, 30, 20);
  block(120, 60, 20, 10);
  V->Update();
  // Mode 2: every pixel of the clicked colour, connected or not.
  V->SetMagicWand(false, 15, 2);
  ClickAt(30, 30);
  EXPECT_EQ(MaskCount(), 30 * 20 + 20 * 10);
  EXPECT_TRUE(V->SelectionMask()->IsPointInside(139, 69));

  // Mode 0: the region's outline becomes the selection polygon, filled into an emptied mask.
  // (A click inside a moveable selection is a move, not a wand click.)
  V->Deselect();
  V->SetMagicWand(false, 15, 0);
  ClickAt(30, 30);
  EXPECT_TRUE(V->Selected());
  EXPECT_GE(V->GetPolySelCount(), 4);
  EXPECT_TRUE(V->SelectionMask()->IsPointInside(35, 30));
  EXPECT_FALSE(V->SelectionMask()->IsPointInside(130, 65));
  EXPECT_EQ(MaskCount(), 30 * 20);
  const Integer points = V->GetPolySelCount();
  // Shift adds the second region's outline after a separator.
  Host().KeyDown(VK_SHIFT);
  ClickAt(130, 65);
  Host().KeyUp(VK_SHIFT);
  Host().ProcessMessages();
  EXPECT_GT(V->GetPolySelCount(), points + 1);
  EXPECT_TRUE(V->SelectionMask()->IsPointInside(130, 65));
  EXPECT_TRUE(V->SelectionMask()->IsPointInside(35, 30));
  EXPECT_EQ(MaskCount(), 30 * 20 + 20 * 10);
}

TEST_F(MouseTest, TheRubberBandReportsEachEdgeThroughOnDrawPolygon) {
  Make(TIEMouseInteract{miSelect});
  std::vector<std::array<Integer, 4>> calls;
  V->OnDrawPolygon = [&](TObject*, Integer Polygon, Integer Point, TCanvas*, Integer X, Integer Y) {
    calls.push_back({Polygon, Point, X, Y});
  };
  Host().MouseDown(S(10, 10).x, S(10, 10).y);
  Host().ProcessMessages();
  Host().MoveMouse(S(60, 40).x, S(60, 40).y);
  Host().ProcessMessages();
  ASSERT_GE(calls.size(), 4u);
  const std::vector<std::array<Integer, 4>> last(calls.end() - 4, calls.end());
  EXPECT_EQ(last, (std::vector<std::array<Integer, 4>>{{0, 1, 59, 10}, {0, 2, 59, 39}, {0, 3, 10, 39}, {0, 0, 10, 10}}));
  Host().MouseUp(S(60, 40).x, S(60, 40).y);
  Host().ProcessMessages();
}

// Alt keeps the box's proportions while a corner grip is dragged.
TEST_F(MouseTest, AGripDraggedWithAltKeepsTheRatio) {
  Make(TIEMouseInteract{miSelect});
  Drag(40, 40, 100, 80);
  Host().KeyDown(VK_MENU);
  Drag(100, 80, 130, 90);
  Host().KeyUp(VK_MENU);
  Host().ProcessMessages();
  EXPECT_EQ(V->OwnOutline()->X1, 40);
  EXPECT_EQ(V->OwnOutline()->Y1, 40);
  EXPECT_EQ(V->OwnOutline()->X2, 131);
  EXPECT_EQ(V->OwnOutline()->Y2, 101);
  EXPECT_EQ(MaskCount(), 91 * 61);
}
