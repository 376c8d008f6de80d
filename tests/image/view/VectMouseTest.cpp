// The vector view driven through the headless host's mouse and keyboard, as a user would.
#include "VectFixture.h"
#include "image/view/TIETextControl.h"
#include <algorithm>
#include <functional>
#include <map>
#include <sstream>

#include "image/model/mask/TIEMask.h"
#include "image/proc/TIEImageProc.h"
#include "platform/forms/Messages.h"
#include "platform/rtl/MemoryStream.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/VirtualKeys.h"
#include "platform/ui/WinMessages.h"
#include "support/ScratchDir.h"

namespace {
class VectMouseTest : public VectUnitsTest {
 protected:
  TCountingVect* V = nullptr;
  std::vector<hobj> Clicks, DblClicks, NewObjects, UserSelected, UserDeselected;
  Integer Changes = 0;
  // A 200 x 120 image shown at 100 % from the view's corner.
  void Make(TIEVMouseModes Modes, Integer ClientW = 260, Integer ClientH = 160) {
    V = MakeVect(ClientW, ClientH);
    V->SetCenter(false);
    V->SetScrollBars(ssNone);
    ResultImage(V, 200, 120);
    V->SetMouseInteractVt(Modes);
    V->OnObjectClick = [this](TObject*, hobj h) { Clicks.push_back(h); };
    V->OnObjectDblClick = [this](TObject*, hobj h) { DblClicks.push_back(h); };
    V->OnNewObject = [this](TObject*, hobj h) { NewObjects.push_back(h); };
    V->OnUserSelectObject = [this](TObject*, hobj h) { UserSelected.push_back(h); };
    V->OnUserDeselectObject = [this](TObject*, hobj h) { UserDeselected.push_back(h); };
    V->OnVectorialChanged = [this](TObject*) { ++Changes; };
    Host().ProcessMessages();
  }
  POINT S(Integer X, Integer Y) { return ScreenOf(V, X, Y); }
  void Down(Integer X, Integer Y) {
    Host().MouseDown(S(X, Y).x, S(X, Y).y);
    Host().ProcessMessages();
  }
  void Move(Integer X, Integer Y) {
    Host().MoveMouse(S(X, Y).x, S(X, Y).y);
    Host().ProcessMessages();
  }
  void Up(Integer X, Integer Y) {
    Host().MouseUp(S(X, Y).x, S(X, Y).y);
    Host().ProcessMessages();
  }
  void Click(Integer X, Integer Y) {
    Host().Click(S(X, Y).x, S(X, Y).y);
    Host().ProcessMessages();
  }
  void DblClick(Integer X, Integer Y) {
    Click(X, Y);
    Click(X, Y);
  }
  void Drag(Integer X1, Integer Y1, Integer X2, Integer Y2) {
    Down(X1, Y1);
    Move((X1 + X2) / 2, (Y1 + Y2) / 2);
    Move(X2, Y2);
    Up(X2, Y2);
  }
  // Runs Fn with the modifier key held.
  template <class F>
  void With(int Vk, F Fn) {
    Host().KeyDown(Vk);
    Host().ProcessMessages();
    Fn();
    Host().KeyUp(Vk);
    Host().ProcessMessages();
  }
  hobj AddBox(Integer X1, Integer Y1, Integer X2, Integer Y2, Byte Style = 15) {
    V->SetObjKind(IEV_TEMPLATE, iekBOX);
    const hobj h = V->AddNewObject();
    TIEVObjRecord& r = V->ObjRecord(h);
    r.X1 = X1, r.Y1 = Y1, r.X2 = X2, r.Y2 = Y2;
    V->SetObjStyle(h, Style);
    Host().ProcessMessages();
    return h;
  }
  using Q = std::array<Integer, 4>;
  using P = std::pair<Integer, Integer>;
  static Q Box(const TIEVObjRecord& R) { return Q{R.X1, R.Y1, R.X2, R.Y2}; }
  static P Pt(const TPoint& T) { return P{T.x, T.y}; }
};
}  // namespace

// ---- the measuring program's result view ----

TEST_F(VectMouseTest, ResultOutlinesAreSelectedNeverMovedAndReportTheirHandles) {
  Make(vmSelectObject);
  AddKernel(V, 50, 60, 30, 64);
  AddKernel(V, 150, 60, 30, 80);
  Host().ProcessMessages();
  const Q before = Box(V->ObjRecord(0));

  Drag(80, 60, 110, 90);  // pressed on the first outline's right edge
  ASSERT_EQ(V->SelectedObjects(), std::vector<hobj>{0});
  EXPECT_EQ(UserSelected, std::vector<hobj>{0});
  EXPECT_EQ(Box(V->ObjRecord(0)), before);
  ASSERT_FALSE(Clicks.empty());
  EXPECT_EQ(Clicks.back(), 1);  // released nearer the second outline

  Clicks.clear();
  DblClick(95, 60);  // 15 pixels from the first outline, 25 from the second
  EXPECT_EQ(DblClicks, std::vector<hobj>{0});
  DblClick(112, 62);
  EXPECT_EQ(DblClicks, (std::vector<hobj>{0, 1}));
  EXPECT_EQ(Clicks.size(), 4u);
  EXPECT_EQ(V->GetObjName(DblClicks.back()), "80%");
  EXPECT_EQ(SendMessage(V->Handle(), WM_GETDLGCODE, 0, 0), 129);
}

TEST_F(VectMouseTest, KeysReachTheViewOnceAndTheUnitRegistersItsValues) {
  Make(vmSelectObject);
  Integer downs = 0;
  V->OnKeyDown = [&](TObject*, Word&, TShiftState) { ++downs; };
  Click(10, 10);
  EXPECT_TRUE(V->Focused());
  Host().PressKey(VK_RIGHT);
  Host().PressKey('A');
  Host().ProcessMessages();
  EXPECT_EQ(downs, 2);

  const TIEVectUnitValues& u = IEVectUnitValues();
  EXPECT_EQ(u.ClipboardFormat, RegisterClipboardFormat("ZUZARAD AVUV"));
  EXPECT_GE(u.ClipboardFormat, 0xC000u);
  EXPECT_EQ(u.MemoShortCuts[iesLeft], scCtrl | 'L');
  EXPECT_EQ(u.MemoShortCuts[iesBackColor], scCtrl | 'G');
  EXPECT_EQ(u.MemoShortCuts[iesPaste], scCtrl | 'V');
}

// ---- creating objects ----

TEST_F(VectMouseTest, BoxesByClickAndByDragWithCtrlAndDragOnly) {
  Make(vmPutBox);
  Click(30, 20);  // the template's 64 x 64
  ASSERT_EQ(V->ObjectsCount(), 1);
  EXPECT_EQ(Box(V->ObjRecord(0)), (Q{30, 20, 93, 83}));
  EXPECT_EQ(V->ObjRecord(0).Kind, iekBOX);
  EXPECT_EQ(NewObjects, std::vector<hobj>{0});
  EXPECT_EQ(V->SelectedObjects(), std::vector<hobj>{0});

  With(VK_CONTROL, [&] { Drag(10, 10, 50, 30); });
  ASSERT_EQ(V->ObjectsCount(), 2);
  EXPECT_EQ(Box(V->ObjRecord(1)), (Q{10, 10, 50, 50}));

  Drag(120, 70, 100, 40);  // ordered when added
  EXPECT_EQ(Box(V->ObjRecord(2)), (Q{100, 40, 120, 70}));

  V->SetMouseInteractVt(vmPutBox | vmDragOnly);
  Click(60, 60);
  EXPECT_EQ(V->ObjectsCount(), 3);
  Drag(60, 60, 70, 75);
  EXPECT_EQ(V->ObjectsCount(), 4);

  V->Template().Style = ievsSelectable | ievsVisible;  // not sizeable: a drag places by the release point
  V->SetMouseInteractVt(vmPutEllipse);
  Drag(20, 90, 60, 100);
  ASSERT_EQ(V->ObjectsCount(), 5);
  EXPECT_EQ(V->ObjRecord(4).Kind, iekELLIPSE);
  EXPECT_EQ(V->ObjRecord(4).X1, 60);
  EXPECT_EQ(V->ObjRecord(4).X2 - V->ObjRecord(4).X1, 70 - 60);  // the last template's width
}

TEST_F(VectMouseTest, EachPutModeCreatesItsKindByDragAndByClick) {
  struct Case {
    TIEVMouseModes Mode;
    TIEVObjectKind Kind;
  };
  const Case cases[] = {{vmPutLine, iekLINE},   {vmPutBox, iekBOX},         {vmPutEllipse, iekELLIPSE},
                        {vmPutBitmap, iekBITMAP}, {vmPutText, iekTEXT},     {vmPutRuler, iekRULER},
                        {vmPutMemo, iekMEMO},   {vmPutLabelLine, iekLINELABEL}, {vmPutAttached, iekEXTENDED}};
  Make(vmPutLine);
  V->EditNewText = false;
  // Without its editor a text is made only with letters to show.
  V->Template().Text = AnsiString("T");
  Integer n = 0;
  for (const Case& c : cases) {
    V->SetMouseInteractVt(c.Mode);
    V->Template().X1 = V->Template().Y1 = 0;
    V->Template().X2 = V->Template().Y2 = 9;
    Drag(20, 30, 70, 50);
    ASSERT_EQ(V->ObjectsCount(), ++n) << c.Kind;
    const TIEVObjRecord& r = V->ObjRecord(n - 1);
    EXPECT_EQ(r.Kind, c.Kind);
    EXPECT_EQ(Box(r), (Q{20, 30, 70, 50})) << c.Kind;
    Click(100, 40);
    ASSERT_EQ(V->ObjectsCount(), ++n) << c.Kind;
    EXPECT_EQ(Box(V->ObjRecord(n - 1)), (Q{100, 40, 150, 60})) << c.Kind;
  }
  EXPECT_EQ(static_cast<Integer>(NewObjects.size()), n);
}

TEST_F(VectMouseTest, LinesSnapWithCtrlAndDragLengthReportsWithoutAnObject) {
  Make(vmPutLine);
  With(VK_CONTROL, [&] { Drag(20, 20, 80, 27); });
  ASSERT_EQ(V->ObjectsCount(), 1);
  EXPECT_EQ(V->ObjRecord(0).Y2, 20);  // snapped horizontal
  EXPECT_EQ(V->ObjRecord(0).X2, 80);

  V->SetMouseInteractVt(vmDragLength);
  double length = -1;
  V->OnDragLenEnd = [&](TObject*, double L) { length = L; };
  Drag(10, 10, 39, 49);
  EXPECT_EQ(V->ObjectsCount(), 1);
  EXPECT_DOUBLE_EQ(length, 50.0);  // (30, 40) counting both end pixels
  EXPECT_FALSE(V->MeasureHintShown());
}

TEST_F(VectMouseTest, PolylinesByClicksEndWithADoubleClickAndDragDrawsFreehand) {
  Make(vmPutPolyline);
  Click(20, 20);
  Click(60, 20);
  Click(60, 70);
  Click(60, 70);  // the double click at the third point
  ASSERT_EQ(V->ObjectsCount(), 1);
  const TIEVObjRecord& r = V->ObjRecord(0);
  EXPECT_EQ(r.Kind, iekPOLYLINE);
  EXPECT_EQ(r.PolyCount(), 3);
  EXPECT_EQ(Box(r), (Q{20, 20, 60, 70}));
  EXPECT_EQ(NewObjects, std::vector<hobj>{0});
  EXPECT_EQ(V->SelectedObjects(), std::vector<hobj>{0});
  EXPECT_EQ(V->CreatingKind(), iekNONE);

  // Clicks outside the image are clamped to it; Ctrl snaps from the last point.
  Click(10, 100);
  With(VK_CONTROL, [&] { Click(50, 104); });
  Click(250, 104);
  Click(250, 104);
  ASSERT_EQ(V->ObjectsCount(), 2);
  const TIEVObjRecord& q = V->ObjRecord(1);
  ASSERT_EQ(q.PolyCount(), 3);
  EXPECT_EQ(Pt(q.PolyPoints[1]), (P{50, 100}));
  EXPECT_EQ(Pt(q.PolyPoints[2]), (P{199, 104}));

  Down(100, 10);
  Move(110, 12);
  Move(120, 18);
  Move(130, 30);
  EXPECT_EQ(V->ObjRecord(2).PolyCount(), 4);
  Up(130, 30);
  DblClick(130, 30);
  EXPECT_EQ(V->ObjectsCount(), 3);
  EXPECT_EQ(NewObjects.size(), 3u);
}

TEST_F(VectMouseTest, AnglesArePlacedInThreeClicks) {
  Make(vmPutAngle);
  Click(50, 20);
  Move(70, 30);
  Click(50, 60);
  EXPECT_TRUE(NewObjects.empty());
  With(VK_CONTROL, [&] { Click(92, 63); });  // snapped horizontal from the vertex
  ASSERT_EQ(NewObjects, std::vector<hobj>{0});
  const TIEVObjRecord& r = V->ObjRecord(0);
  EXPECT_EQ(r.Kind, iekANGLE);
  EXPECT_EQ(Pt(r.AnglePoints[0]), (P{50, 20}));
  EXPECT_EQ(Pt(r.AnglePoints[1]), (P{50, 60}));
  EXPECT_EQ(Pt(r.AnglePoints[2]), (P{92, 60}));
  EXPECT_NEAR(AngleAtVertex(r.AnglePoints[0], r.AnglePoints[1], r.AnglePoints[2]) * 180 / kPi, 270.0, 1e-9);
  EXPECT_EQ(V->SelectedObjects(), std::vector<hobj>{0});
  Click(10, 10);  // a new angle starts
  EXPECT_EQ(V->ObjectsCount(), 2);
  EXPECT_EQ(V->CreatingKind(), iekANGLE);
}

// ---- selecting, moving and resizing ----

TEST_F(VectMouseTest, GripsMoveAndResizeSelectedBoxes) {
  Make(vmSelectObject);
  const hobj h = AddBox(40, 30, 100, 80);
  Integer grip = -1;
  V->OnObjectMoveResize = [&](TObject*, hobj, Integer G, Integer&, Integer&) { grip = G; };
  Click(40, 50);  // on the left side
  ASSERT_EQ(V->SelectedObjects(), std::vector<hobj>{h});

  struct Case {
    Integer X, Y;  // the grip's client point for the box (40, 30, 100, 80)
    Integer Grip;
    Q After;   // dragged by (+5, +4)
  };
  const Case cases[] = {
      {40, 30, 1, {45, 34, 100, 80}},  {100, 80, 2, {40, 30, 105, 84}}, {100, 30, 4, {40, 34, 105, 80}},
      {40, 80, 5, {45, 30, 100, 84}},  {40, 55, 6, {45, 30, 100, 80}},  {100, 55, 7, {40, 30, 105, 80}},
      {70, 30, 8, {40, 34, 100, 80}},  {70, 80, 9, {40, 30, 100, 84}},  {55, 30, 3, {45, 34, 105, 84}},
  };
  for (const Case& c : cases) {
    TIEVObjRecord& r = V->ObjRecord(h);
    r.X1 = 40, r.Y1 = 30, r.X2 = 100, r.Y2 = 80;
    Integer g = 0;
    EXPECT_EQ(V->ObjectGripAt(c.X, c.Y, g), 0);
    EXPECT_EQ(g, c.Grip);
    Drag(c.X, c.Y, c.X + 5, c.Y + 4);
    EXPECT_EQ(Box(V->ObjRecord(h)), c.After) << c.Grip;
    EXPECT_EQ(grip, c.Grip);
  }
  // Dragged past the opposite corner, the box is ordered at release.
  TIEVObjRecord& r = V->ObjRecord(h);
  r.X1 = 40, r.Y1 = 30, r.X2 = 100, r.Y2 = 80;
  Drag(40, 30, 120, 100);
  EXPECT_EQ(Box(V->ObjRecord(h)), (Q{100, 80, 120, 100}));
}

TEST_F(VectMouseTest, ObjectsThatMayNotLeaveTheImageStopAtItsBorder) {
  Make(vmSelectObject);
  const hobj h = AddBox(150, 40, 190, 70);
  Click(150, 50);
  V->ObjectsMayLeaveImage = false;
  Drag(150, 50, 165, 50);  // would end at 205
  EXPECT_EQ(V->ObjRecord(h).X1, 150);
  Drag(150, 50, 155, 50);
  EXPECT_EQ(V->ObjRecord(h).X1, 155);
  V->ObjectsMayLeaveImage = true;
  Drag(155, 50, 175, 50);
  EXPECT_EQ(V->ObjRecord(h).X1, 175);
}

TEST_F(VectMouseTest, ClickSelectionShiftAndTheDeferredSelection) {
  Make(vmSelectObject);
  const hobj a = AddBox(10, 10, 50, 50);
  const hobj b = AddBox(80, 10, 120, 50);
  Click(10, 30);
  Click(80, 30);
  EXPECT_EQ(V->SelectedObjects(), std::vector<hobj>{b});
  EXPECT_EQ(UserDeselected, std::vector<hobj>{a});
  With(VK_SHIFT, [&] { Click(10, 30); });
  EXPECT_EQ(V->SelectedObjects(), (std::vector<hobj>{b, a}));

  // A press on a selected object keeps the selection until the release.
  Down(80, 20);  // on the body, no grip
  EXPECT_EQ(V->SelectedObjects(), (std::vector<hobj>{b, a}));
  Up(80, 20);
  EXPECT_EQ(V->SelectedObjects(), std::vector<hobj>{b});

  With(VK_SHIFT, [&] { Click(86, 26); });  // Shift on a selected one unselects it (not a double click)
  EXPECT_TRUE(V->SelectedObjects().empty());
  Click(10, 30);
  Click(180, 110);  // far from every box: nothing is hit when a maximum is set
  V->MaxSelectionDistance = 2;
  Click(183, 113);
  EXPECT_TRUE(V->SelectedObjects().empty());
}

TEST_F(VectMouseTest, ARubberBandSelectsTheObjectsInsideIt) {
  Make(vmSelectObject);
  AddBox(10, 10, 40, 40);
  AddBox(60, 10, 90, 40);
  AddBox(60, 60, 190, 110);
  Drag(5, 5, 95, 45);
  EXPECT_EQ(V->SelectedObjects(), (std::vector<hobj>{0, 1}));
  With(VK_SHIFT, [&] { Drag(195, 115, 55, 55); });
  EXPECT_EQ(V->SelectedObjects(), (std::vector<hobj>{0, 1, 2}));
  Drag(55, 5, 95, 45);
  EXPECT_EQ(V->SelectedObjects(), std::vector<hobj>{1});
}

TEST_F(VectMouseTest, PolylinePointsAreDraggedRemovedAndInserted) {
  Make(vmSelectObject);
  V->SetObjKind(IEV_TEMPLATE, iekPOLYLINE);
  const hobj h = V->AddNewObject();
  V->SetObjPolylinePoints(h, std::vector<TPoint>{{20, 20}, {100, 20}, {100, 80}, {20, 80}});
  V->SelectObj(h);
  V->SetMouseInteractVt(vmEditPolyline);
  Host().ProcessMessages();  // drawn: the screen points are known
  EXPECT_EQ(V->PolylinePointAt(101, 22), 1);
  EXPECT_EQ(V->PolylineSegmentAt(60, 21), 0);
  EXPECT_EQ(V->PolylineSegmentAt(60, 25), -1);

  Drag(100, 20, 110, 10);
  const TIEVObjRecord& r = V->ObjRecord(h);
  EXPECT_EQ(Box(r), (Q{20, 10, 110, 80}));
  Host().ProcessMessages();

  Click(60, 80);  // on the bottom segment: a point is inserted after point 2
  ASSERT_EQ(r.PolyCount(), 5);
  EXPECT_EQ(Pt(r.PolyPoints[3]), (P{60, 80}));
  Host().ProcessMessages();

  With(VK_CONTROL, [&] { Click(60, 80); });  // Ctrl removes it again
  EXPECT_EQ(r.PolyCount(), 4);
}

// ---- object undo ----

TEST_F(VectMouseTest, ObjectUndoKeepsSnapshotsOfGesturesThatChangedSomething) {
  Make(vmPutBox);
  V->SetObjAutoUndo(true);
  V->ObjUndoLimit = 3;
  Click(20, 20);
  EXPECT_EQ(V->ObjUndoCount(), 1);  // the state before the box
  V->SetMouseInteractVt(vmSelectObject);
  Click(150, 100);  // changes nothing
  EXPECT_EQ(V->ObjUndoCount(), 1);
  Drag(20, 40, 30, 40);  // moves the box
  EXPECT_EQ(V->ObjUndoCount(), 2);
  // At the limit too, a press that changes nothing leaves the list as it was.
  V->ObjUndoLimit = 2;
  TMemoryStream* oldest = V->ObjUndo(0);
  Click(150, 100);
  ASSERT_EQ(V->ObjUndoCount(), 2);
  EXPECT_EQ(V->ObjUndo(0), oldest);

  // Two removals with a limit of 1 leave the state before the second.
  V->ObjUndoLimit = 1;
  V->RemoveAllObjects();
  V->RemoveAllObjects();
  ASSERT_EQ(V->ObjUndoCount(), 1);
  TIEImageVect other(nullptr);
  V->ObjUndo(0)->SetPosition(0);
  ASSERT_TRUE(other.LoadObjectsFromStream(*V->ObjUndo(0)));
  EXPECT_EQ(other.ObjectsCount(), 0);

  V->ObjUndoLimit = 0;
  V->ClearObjUndo();
  V->RemoveAllObjects();
  EXPECT_EQ(V->ObjUndoCount(), 0);
}

TEST_F(VectMouseTest, SharedObjectUndoGoesToTheProcessingComponent) {
  Make(vmPutBox);
  V->SetObjAutoUndo(true);
  V->SetObjUndoMode(ieumShared);
  for (const Integer limit : {2, 1}) {
    SCOPED_TRACE(limit);
    V->RemoveAllObjects();
    V->GetProc()->ClearUndoList();
    V->GetProc()->UndoLimit = limit;
    V->SetMouseInteractVt(vmPutBox);
    Click(20, 20);
    EXPECT_EQ(V->GetProc()->UndoCount(), 1);
    EXPECT_EQ(V->ObjUndoCount(), 0);
    V->SetMouseInteractVt(vmSelectObject);
    // A press that changes nothing gives back the entry its snapshot pushed out, even at limit 1.
    Click(150, 100);
    EXPECT_EQ(V->GetProc()->UndoCount(), 1);
    V->GetProc()->Undo();
    EXPECT_EQ(V->ObjectsCount(), 0);
  }
}

// A session as a user works: every Undo takes back one change of the objects. Clicks that only
// select and a rubber band over empty image flag a change of the selection and leave no step.
TEST_F(VectMouseTest, EachUndoOfASessionTakesBackOneRealChange) {
  Make(vmPutBox);
  V->SetObjAutoUndo(true);
  V->SetObjUndoMode(ieumShared);
  V->GetProc()->UndoLimit = 20;
  using TState = std::vector<std::pair<Q, AnsiString>>;
  auto state = [&] {
    TState s;
    for (hobj h = 0; h < V->ObjectsCount(); ++h) {
      const TIEVObjRecord& r = V->ObjRecord(h);
      s.push_back({Q{r.X1, r.Y1, r.X2, r.Y2}, r.Text ? *r.Text : AnsiString()});
    }
    return s;
  };
  std::vector<TState> states{state()};
  auto changed = [&] { states.push_back(state()); };

  Drag(20, 20, 60, 50);  // a box
  changed();
  V->SetMouseInteractVt(vmPutLine);
  Drag(80, 20, 140, 60);  // a line
  changed();
  V->SetMouseInteractVt(vmPutText);
  Drag(20, 70, 100, 90);  // a text, typed into at once
  ASSERT_TRUE(V->IsEditingText());
  Host().TypeText("Ab");
  Host().PressKey(VK_RETURN);
  Host().ProcessMessages();
  ASSERT_FALSE(V->IsEditingText());
  changed();
  ASSERT_EQ(states.back().size(), 3u);
  EXPECT_EQ(states.back()[2].second, "Ab");

  V->SetMouseInteractVt(vmSelectObject);
  Click(60, 35);  // selects the box on its right side's grip
  EXPECT_EQ(V->SelectedObjects(), std::vector<hobj>{0});
  Drag(150, 80, 190, 110);  // a rubber band over empty image
  EXPECT_TRUE(V->SelectedObjects().empty());
  Click(180, 10);  // a click on empty image
  EXPECT_EQ(state(), states.back());
  EXPECT_EQ(V->GetProc()->UndoCount(), 3) << "selecting is no change";

  Drag(30, 20, 40, 30);  // moves the box by its top side
  changed();
  EXPECT_EQ(states.back()[0].first, (Q{30, 30, 70, 60}));
  Drag(70, 60, 90, 70);  // resizes it by its corner
  changed();
  EXPECT_EQ(states.back()[0].first, (Q{30, 30, 90, 70}));
  Drag(140, 60, 150, 40);  // drags the line's end
  changed();
  EXPECT_EQ(states.back()[1].first, (Q{80, 20, 150, 40}));
  Drag(60, 84, 70, 94);  // moves the text
  changed();
  EXPECT_EQ(states.back()[2].first, (Q{30, 80, 110, 100}));
  Drag(75, 90, 75, 90);  // a press and release on the selected text: no move
  EXPECT_EQ(state(), states.back());

  ASSERT_EQ(V->GetProc()->UndoCount(), static_cast<Integer>(states.size()) - 1);
  // The program's Undo: the newest entry restored, then taken off the list.
  for (std::size_t k = states.size() - 1; k-- > 0;) {
    SCOPED_TRACE(k);
    V->GetProc()->Undo();
    V->GetProc()->DropLastUndo();
    EXPECT_EQ(state(), states[k]);
  }
}

// A text is its letters: one made by the mouse and left without any gives way as if the press had
// not been, whichever way its editor closes: no object, no undo step (the step the limit pushed out
// comes back), nothing in the saved file. Letters typed keep it, with its step.
TEST_F(VectMouseTest, ATextLeftWithoutLettersLeavesNoObjectNoUndoStepAndNothingSaved) {
  RequireTools({"python3"});
  Make(vmPutBox);
  V->SetObjAutoUndo(true);
  V->ObjUndoLimit = 1;
  V->GetProc()->UndoLimit = 1;
  TScratchDir dir;
  const std::string path = dir / "objects.korvex";
  // The objects of the saved file, read by the independent parser: their count and the first's kind.
  auto parsed = [&] {
    std::map<std::string, std::string> f;
    std::istringstream out(ShOutput("python3 " + Script("korvex_parse.py") + " " + path + " " + dir / "layer0.png"));
    for (std::string line; std::getline(out, line);) f[line.substr(0, line.find('='))] = line.substr(line.find('=') + 1);
    return f["object_count"] + " objects, first " + f["object0"];
  };
  auto newestUndo = [&]() -> const void* {
    if (V->GetObjUndoMode() == ieumSeparated) return V->ObjUndoCount() > 0 ? V->ObjUndo(V->ObjUndoCount() - 1) : nullptr;
    TIEImageProc* p = V->GetProc();
    return p->UndoCount() > 0 ? p->UndoObjects(p->UndoCount() - 1) : nullptr;
  };
  auto undoCount = [&] {
    return V->GetObjUndoMode() == ieumSeparated ? V->ObjUndoCount() : V->GetProc()->UndoCount();
  };
  auto key = [&](int Vk) {
    Host().PressKey(Vk);
    Host().ProcessMessages();
  };
  struct Case {
    const char* Name;
    std::function<void()> Gesture;
  };
  const Case cases[] = {
      {"a click, then another mode", [&] { Click(60, 40); V->SetMouseInteractVt(vmSelectObject); }},
      {"a click, then Esc", [&] { Click(60, 40); key(VK_ESCAPE); }},
      {"a drag, then Enter", [&] { Drag(100, 20, 180, 40); key(VK_RETURN); }},
      {"a click, a click elsewhere, then Esc", [&] { Click(60, 40); Click(120, 60); key(VK_ESCAPE); }},
      {"letters typed and rubbed out, then Enter",
       [&] {
         Click(60, 40);
         Host().TypeText("Ab");
         key(VK_BACK);
         key(VK_BACK);
         key(VK_RETURN);
       }},
      {"no editor for new texts", [&] {
         V->EditNewText = false;
         Click(60, 40);
         Drag(100, 20, 180, 40);
         V->EditNewText = true;
       }}};
  for (const TIEVUndoMode mode : {ieumSeparated, ieumShared}) {
    V->SetObjUndoMode(mode);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.Name) + (mode == ieumSeparated ? ", own undo" : ", shared undo"));
      V->SetMouseInteractVt(vmPutBox);
      V->RemoveAllObjects();
      Click(10, 70);  // a box: a real step
      ASSERT_EQ(V->ObjectsCount(), 1);
      ASSERT_EQ(undoCount(), 1);
      const void* step = newestUndo();
      V->SetMouseInteractVt(vmPutText);
      c.Gesture();
      EXPECT_FALSE(V->IsEditingText());
      ASSERT_EQ(V->ObjectsCount(), 1);
      EXPECT_EQ(V->ObjRecord(0).Kind, iekBOX);
      EXPECT_EQ(V->DrawingOrder(), std::vector<hobj>{0});
      EXPECT_EQ(undoCount(), 1);
      EXPECT_EQ(newestUndo(), step);
      V->SaveAllToFile(path, 8);
      if (mode == ieumSeparated && &c == &cases[0]) {
        EXPECT_EQ(parsed(), "1 objects, first 0 2");
      }
      TCountingVect* back = MakeVect();
      ASSERT_TRUE(back->LoadAllFromFile(path));
      EXPECT_EQ(back->ObjectsCount(), 1);
      delete back;
    }
    // Letters typed keep the text and its step.
    SCOPED_TRACE(mode == ieumSeparated ? "typed, own undo" : "typed, shared undo");
    const void* step = newestUndo();
    Click(60, 40);
    Host().TypeText("Ab");
    key(VK_RETURN);
    ASSERT_EQ(V->ObjectsCount(), 2);
    EXPECT_EQ(*V->ObjRecord(1).Text, "Ab");
    EXPECT_NE(newestUndo(), step);
    V->SaveAllToFile(path, 8);
    if (mode == ieumSeparated) {
      EXPECT_EQ(parsed(), "2 objects, first 0 2");
    }
    TCountingVect* back = MakeVect();
    ASSERT_TRUE(back->LoadAllFromFile(path));
    ASSERT_EQ(back->ObjectsCount(), 2);
    EXPECT_EQ(*back->ObjRecord(1).Text, "Ab");
    delete back;
  }
}

// A text whose letters are all rubbed out in its editor shows nothing, so it goes like one left
// without letters when made: typed "AB", double-clicked, Ctrl+A, Delete, Enter. The one dropped is
// the text edited, not the newest object: a handler of new objects may have added one meanwhile,
// which stays. The saved file, read by the independent parser, holds only what remains.
TEST_F(VectMouseTest, ATextRubbedOutInItsEditorGoesAndOnlyIt) {
  RequireTools({"python3"});
  Make(vmPutText);
  TScratchDir dir;
  const std::string path = dir / "objects.korvex";
  const auto objectsSaved = [&] {
    V->SaveAllToFile(path, 8);
    const std::string out = ShOutput("python3 " + Script("korvex_parse.py") + " " + path + " " + dir / "layer0.png");
    const auto at = out.find("object_count=");
    return at == std::string::npos ? -1 : std::stoi(out.substr(at + 13));
  };
  const auto key = [&](int Vk, bool Ctrl = false) {
    if (Ctrl) Host().KeyDown(VK_CONTROL);
    Host().PressKey(Vk);
    if (Ctrl) Host().KeyUp(VK_CONTROL);
    Host().ProcessMessages();
  };
  AddBox(150, 70, 190, 110);
  Click(30, 40);
  ASSERT_TRUE(V->IsEditingText());
  Host().TypeText("AB");
  key(VK_RETURN);
  ASSERT_EQ(V->ObjectsCount(), 2);
  ASSERT_EQ(*V->ObjRecord(1).Text, "AB");
  ASSERT_EQ(objectsSaved(), 2);

  V->SetMouseInteractVt(vmSelectObject);
  const TIEVObjRecord& text = V->ObjRecord(1);
  DblClick((text.X1 + text.X2) / 2, (text.Y1 + text.Y2) / 2);
  ASSERT_TRUE(V->IsEditingText());
  key('A', true);
  key(VK_DELETE);
  key(VK_RETURN);
  EXPECT_FALSE(V->IsEditingText());
  ASSERT_EQ(V->ObjectsCount(), 1);
  EXPECT_EQ(V->ObjRecord(0).Kind, iekBOX);
  EXPECT_EQ(V->DrawingOrder(), std::vector<hobj>{0});
  EXPECT_TRUE(V->SelectedObjects().empty());
  EXPECT_EQ(objectsSaved(), 1);

  // A handler that puts a box beside each new object: the new text left without letters goes,
  // the handler's box stays, its handle one lower.
  V->SetMouseInteractVt(vmPutText);
  bool adding = false;
  V->OnNewObject = [&](TObject*, hobj) {
    if (adding) return;
    adding = true;
    V->SetObjKind(IEV_TEMPLATE, iekBOX);
    TIEVObjRecord& box = V->ObjRecord(V->AddNewObject());
    box.X1 = 10, box.Y1 = 90, box.X2 = 40, box.Y2 = 110;
    adding = false;
  };
  Click(30, 40);
  ASSERT_TRUE(V->IsEditingText());
  ASSERT_EQ(V->ObjectsCount(), 3);
  key(VK_RETURN);
  ASSERT_EQ(V->ObjectsCount(), 2);
  EXPECT_EQ(V->ObjRecord(0).Kind, iekBOX);
  EXPECT_EQ(V->ObjRecord(1).Kind, iekBOX);
  EXPECT_EQ(V->ObjRecord(1).X1, 10);
  EXPECT_EQ(V->DrawingOrder(), (std::vector<hobj>{0, 1}));
  EXPECT_EQ(objectsSaved(), 2);
}

// ---- attached objects, hover and keep-aspect ----

namespace {
// An attached object that records what reaches it.
class TRecordingAttached : public TIEVAttachedObject {
 public:
  std::vector<std::string>* Log = nullptr;
  void SaveToStream(TStream&) override {}
  void LoadFromStream(TStream&) override {}
  std::unique_ptr<TIEVAttachedObject> Clone() override { return std::make_unique<TRecordingAttached>(*this); }
  void KeyDown(Word Key, Integer) override { Log->push_back("key " + std::to_string(Key)); }
  void MouseDown(TMouseButton, TShiftState, Integer X, Integer Y) override { Note("down", X, Y); }
  void MouseUp(TMouseButton, TShiftState, Integer X, Integer Y) override { Note("up", X, Y); }
  void MouseMove(TShiftState, Integer X, Integer Y) override { Note("move", X, Y); }
  void MouseEnter() override { Log->push_back("enter"); }
  void MouseLeave() override { Log->push_back("leave"); }

 private:
  void Note(const char* What, Integer X, Integer Y) {
    Log->push_back(std::string(What) + " " + std::to_string(X) + "," + std::to_string(Y));
  }
};
}  // namespace

TEST_F(VectMouseTest, TheMouseAndKeysOverAKind12ObjectReachItsAttachedObject) {
  Make(vmSelectObject);
  std::vector<std::string> log;
  const hobj h = AddBox(40, 30, 100, 80);
  V->SetObjKind(h, iekEXTENDED);
  auto a = std::make_unique<TRecordingAttached>();
  a->Log = &log;
  V->ObjRecord(h).Attached = std::move(a);
  Move(150, 100);
  Move(60, 50);
  Move(61, 50);
  Move(150, 100);
  EXPECT_EQ(log, (std::vector<std::string>{"enter", "move 60,50", "move 61,50", "leave"}));
  log.clear();
  Click(60, 55);
  EXPECT_EQ(log.front(), "enter");
  EXPECT_NE(std::find(log.begin(), log.end(), "down 60,55"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "up 60,55"), log.end());
  ASSERT_EQ(V->SelectedObjects(), std::vector<hobj>{h});
  log.clear();
  Host().PressKey('K');
  Host().ProcessMessages();
  EXPECT_EQ(log, std::vector<std::string>{"key 75"});
}

TEST_F(VectMouseTest, HoverReportsTheObjectAndSetsTheGripCursors) {
  Make(vmSelectObject);
  std::vector<hobj> over;
  V->OnObjectOver = [&](TObject*, hobj h) { over.push_back(h); };
  const hobj h = AddBox(40, 30, 100, 80);
  Move(45, 50);
  ASSERT_FALSE(over.empty());
  EXPECT_EQ(over.back(), h);
  Click(40, 40);
  struct Case {
    Integer X, Y;
    TCursor Cursor;
  };
  for (const Case& c : {Case{40, 30, 1786}, Case{100, 30, 1788}, Case{40, 55, 1789}, Case{70, 80, 1787},
                        Case{55, 30, 1790}}) {
    Move(c.X, c.Y);
    EXPECT_EQ(Host().CurrentCursor(), Screen->Cursors(c.Cursor)) << c.X << "," << c.Y;
  }
  Move(150, 110);
  EXPECT_NE(Host().CurrentCursor(), Screen->Cursors(1790));
}

TEST_F(VectMouseTest, KeepAspectResizesAlongTheStartingRatio) {
  Make(vmSelectObject);
  const hobj h = AddBox(20, 20, 80, 50);  // 60 x 30
  V->ObjRecord(h).KeepAspect = true;
  Click(20, 35);
  Drag(80, 50, 100, 52);  // the width grows by 20: the height follows to 40
  EXPECT_EQ(Box(V->ObjRecord(h)), (Q{20, 20, 100, 60}));
  if (const char* keep = std::getenv("VLET_KEEP_RENDERS")) {
    Host().ProcessMessages();
    SavePng(*V->BackBuffer(), std::string(keep) + "/grips.png");
  }
}

TEST_F(VectMouseTest, AltKeepsTheTemplateBitmapsRatioWhileDragging) {
  Make(vmPutBitmap);
  ASSERT_GE(V->Template().BitmapIndex, 0);  // the template's own 64 x 64 picture
  With(VK_MENU, [&] { Drag(10, 10, 50, 30); });
  ASSERT_EQ(V->ObjectsCount(), 1);
  EXPECT_EQ(Box(V->ObjRecord(0)), (Q{10, 10, 50, 50}));
  Drag(60, 10, 100, 30);
  EXPECT_EQ(Box(V->ObjRecord(1)), (Q{60, 10, 100, 30}));
}
