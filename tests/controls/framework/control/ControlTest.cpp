// The base control: the keys it asks for, focus on click, context menus, the mouse-capture object,
// the library's drag and drop and a window procedure that survives a handler freeing the control.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "FrameworkFixture.h"
#include "controls/framework/control/Control.h"
#include "controls/framework/control/DragAndDrop.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/forms/Menus.h"
#include "platform/forms/Panel.h"
#include "platform/forms/Mouse.h"
#include "platform/ui/HostInput.h"
#include "platform/ui/VirtualKeys.h"

namespace {

class TTestUiControl : public TuiControl {
  DECLARE_METACLASS(TTestUiControl, TuiControl)
 public:
  explicit TTestUiControl(TComponent* AOwner) : TuiControl(AOwner) {}
  bool DragEnabled = false;
  bool WithoutFocus = false;
  bool StartDragAndDrop(const TPoint& P) override { return DragEnabled; }
  bool Refuse = false;
  bool AcceptDragObject(TDragObject*) override { return !Refuse; }
  bool AllowMouseDownWithoutFocus() override { return WithoutFocus; }
};
DEFINE_METACLASS(TTestUiControl)

class TRecordingMenu : public TComponent, public IuiPopupMenu {
 public:
  explicit TRecordingMenu(TComponent* AOwner) : TComponent(AOwner) {}
  bool IsShortCutMessage(TWMKey& Message) override { return Message.CharCode == 'M'; }
  void ShowPopupAt(Integer X, Integer Y) override { Shown.push_back(TPoint{X, Y}); }
  std::vector<TPoint> Shown;
};

class TCaptureObject : public TObject, public IuiMouseCaptureObject {
 public:
  void DoCancelMode() override { ++Cancels; }
  int Cancels = 0;
};

class ControlTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    Form = new TForm(Application);
    Form->SetBorderStyle(bsNone);
    Form->SetBounds(100, 100, 400, 300);
    Other = new TPanel(Form);
    Other->SetBounds(300, 0, 50, 50);
    Other->SetParent(Form);
    Other->SetTabStop(true);
    Control = new TTestUiControl(Form);
    Control->SetBounds(10, 10, 200, 150);
    Control->SetParent(Form);
    Form->Show();
    Host().ProcessMessages();
  }
  TPoint At(int X, int Y) { return Control->ClientToScreen(TPoint{X, Y}); }
  void ClickAt(int X, int Y) {
    const TPoint p = At(X, Y);
    Host().MoveMouse(p.x, p.y);
    Host().Click(p.x, p.y);
    Host().ProcessMessages();
  }
  TForm* Form = nullptr;
  TPanel* Other = nullptr;
  TTestUiControl* Control = nullptr;
};

}  // namespace

TEST_F(ControlTest, DialogCodesFollowTheWantedKeysAndTabOnlyWithoutCtrl) {
  HWND h = Control->Handle();
  EXPECT_EQ(SendMessage(h, WM_GETDLGCODE, 0, 0), 0);
  Control->SetWantedKeys(TuiKeys{kArrows, kChars});
  EXPECT_EQ(SendMessage(h, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS + DLGC_WANTCHARS);
  Control->SetWantedKeys(TuiKeys{kTab});
  EXPECT_EQ(SendMessage(h, WM_GETDLGCODE, 0, 0), DLGC_WANTTAB);
  Host().KeyDown(VK_CONTROL);
  Host().ProcessMessages();
  EXPECT_EQ(SendMessage(h, WM_GETDLGCODE, 0, 0), 0);
  Host().KeyUp(VK_CONTROL);
  Host().ProcessMessages();
  Control->SetWantedKeys(TuiKeys{kAll});
  EXPECT_EQ(SendMessage(h, WM_GETDLGCODE, 0, 0), DLGC_WANTALLKEYS);
}

TEST_F(ControlTest, ClicksFocusUnlessSwitchedOffAndDoubleClicksNever) {
  Other->SetFocus();
  Control->SetFocusOnClick(false);
  ClickAt(20, 20);
  EXPECT_TRUE(Other->Focused());
  Control->SetFocusOnClick(true);
  ClickAt(20, 20);  // the second click on the spot is a double click
  EXPECT_TRUE(Other->Focused());
  ClickAt(120, 100);
  EXPECT_TRUE(Control->Focused());
}

TEST_F(ControlTest, AClickThatCannotFocusSkipsOnMouseDownUnlessAllowed) {
  int downs = 0;
  Control->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++downs; };
  Other->SetFocus();
  // The focus stays where it is: the form refuses to hand it over.
  Control->OnEnter = [&](TObject*) { Other->SetFocus(); };
  ClickAt(20, 20);
  EXPECT_EQ(downs, 0);
  EXPECT_NE(GetCaptureControl(), Control);
  Control->WithoutFocus = true;
  ClickAt(20, 20);
  EXPECT_EQ(downs, 1);
}

TEST_F(ControlTest, PopupMenuTakesOnlyMenus) {
  auto* timer = new TTimer(Form);
  Control->SetPopupMenu(timer);
  EXPECT_EQ(Control->GetPopupMenu(), nullptr);
  auto* menu = new TRecordingMenu(Form);
  Control->SetPopupMenu(menu);
  EXPECT_EQ(Control->GetPopupMenu(), menu);
  delete menu;
  EXPECT_EQ(Control->GetPopupMenu(), nullptr);
}

TEST_F(ControlTest, ContextMenusFromKeyboardOpenAtTheClientOriginAndOutsideGoToTheFramework) {
  auto* menu = new TRecordingMenu(Form);
  Control->SetPopupMenu(menu);
  SendMessage(Control->Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Control->Handle()), MAKELPARAM(-1, -1));
  ASSERT_EQ(menu->Shown.size(), 1u);
  EXPECT_EQ(menu->Shown[0].x, At(0, 0).x);
  EXPECT_EQ(menu->Shown[0].y, At(0, 0).y);
  const TPoint inside = At(30, 40);
  SendMessage(Control->Handle(), WM_CONTEXTMENU, 0, MAKELPARAM(inside.x, inside.y));
  ASSERT_EQ(menu->Shown.size(), 2u);
  EXPECT_EQ(menu->Shown[1].x, inside.x);
  const TPoint outside = At(300, 40);
  SendMessage(Control->Handle(), WM_CONTEXTMENU, 0, MAKELPARAM(outside.x, outside.y));
  EXPECT_EQ(menu->Shown.size(), 2u);
  // A popup-menu shortcut is taken before the key goes anywhere else.
  EXPECT_EQ(Control->Perform(CN_KEYDOWN, 'M', 0), 1);
}

TEST_F(ControlTest, CaptureObjectHoldsTheMouseAndTheOldOneIsCancelled) {
  TCaptureObject first, second;
  Control->SetMouseCaptureObject(&first);
  EXPECT_EQ(GetCapture(), Control->Handle());
  Control->SetMouseCaptureObject(&second);
  EXPECT_EQ(first.Cancels, 1);
  Control->SetMouseCaptureObject(nullptr);
  EXPECT_EQ(second.Cancels, 1);
  EXPECT_NE(GetCapture(), Control->Handle());
}

TEST_F(ControlTest, LibraryDragAndDropStartsBeyondTheThresholdAndEndsAcceptedOrNot) {
  Control->DragEnabled = true;
  const TPoint p = At(50, 50);
  Host().MoveMouse(p.x, p.y);
  Host().MouseDown(p.x, p.y);
  Host().ProcessMessages();
  EXPECT_EQ(Control->DragAndDropState(), ddsStarting);
  Host().MoveMouse(p.x + 1, p.y + 1);  // inside the drag-detect area
  Host().ProcessMessages();
  EXPECT_EQ(Control->DragAndDropState(), ddsStarting);
  Host().MoveMouse(p.x + Mouse->DragThreshold() + 2, p.y);
  Host().ProcessMessages();
  EXPECT_EQ(Control->DragAndDropState(), ddsInProcess);
  EXPECT_EQ(Screen->Cursor(), crNoDrop);
  // Esc, also as the control's CN_KEYDOWN, ends it without a drop and gives the cursor back.
  EXPECT_EQ(Control->Perform(CN_KEYDOWN, VK_ESCAPE, 0), 1);
  EXPECT_EQ(Control->DragAndDropState(), ddsNone);
  EXPECT_FALSE(Control->HasDragAndDropObject());
  EXPECT_EQ(Screen->Cursor(), crDefault);
  Host().MouseUp(p.x, p.y);
  Host().ProcessMessages();

  // Released in process: accepted (pressed elsewhere, so that it is no double click).
  const TPoint q = At(120, 100);
  Host().MoveMouse(q.x, q.y);
  Host().MouseDown(q.x, q.y);
  Host().MoveMouse(q.x + 20, q.y);
  Host().ProcessMessages();
  ASSERT_EQ(Control->DragAndDropState(), ddsInProcess);
  Host().MouseUp(q.x + 20, q.y);
  Host().ProcessMessages();
  EXPECT_EQ(Control->DragAndDropState(), ddsNone);
  EXPECT_NE(GetCapture(), Control->Handle());
}

TEST_F(ControlTest, AHandlerThatFreesTheControlEndsTheMessage) {
  // The handler lives in the control it frees: it reads its captures before the delete, never after.
  Control->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { delete std::exchange(Control, nullptr); };
  const TPoint p = Control->ClientToScreen(TPoint{20, 20});
  Host().MoveMouse(p.x, p.y);
  Host().Click(p.x, p.y);
  Host().ProcessMessages();
  EXPECT_EQ(Control, nullptr);
  EXPECT_EQ(GetCaptureControl(), nullptr);
}

TEST_F(ControlTest, ClientBoundsLeaveOutTheBorderAndTheShownBars) {
  TRect r;
  Control->GetClientBounds(r);
  EXPECT_EQ(r.right, 200);
  EXPECT_EQ(r.bottom, 150);
  Control->SetBorderStyle(cbsSingle);
  const Integer border = Control->GetBorderSize();
  EXPECT_GT(border, 0);
  Control->GetClientBounds(r);
  EXPECT_EQ(r.left, border);
  EXPECT_EQ(r.right, 200 - border);
}

TEST_F(ControlTest, AnAutomaticFrameworkDragWaitsForTheMouseToMove) {
  Control->SetDragMode(dmAutomatic);
  int ups = 0, overs = 0;
  Control->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { ++ups; };
  Other->OnDragOver = [&](TObject*, TObject*, int, int, TDragState, bool& Accept) {
    ++overs;
    Accept = true;
  };
  // A press and release in place: no drag, and the release still reaches the control.
  const TPoint p = At(50, 50);
  Host().MoveMouse(p.x, p.y);
  Host().MouseDown(p.x, p.y);
  Host().MouseUp(p.x, p.y);
  Host().ProcessMessages();
  EXPECT_FALSE(Control->Dragging());
  EXPECT_EQ(ups, 1);
  // Pressed elsewhere and moved out of the square: the drag runs with the control's own object.
  const TPoint q = At(120, 100);
  Host().MoveMouse(q.x, q.y);
  Host().MouseDown(q.x, q.y);
  Host().MoveMouse(q.x + 10, q.y);
  Host().ProcessMessages();
  ASSERT_TRUE(Control->Dragging());
  EXPECT_NE(dynamic_cast<TuiDragControlObject*>(CurrentDragObject()), nullptr);
  // Ctrl over an accepting target shows the copy cursor.
  Host().KeyDown(VK_CONTROL);
  const TPoint o = Other->ClientToScreen(TPoint{10, 10});
  Host().MoveMouse(o.x, o.y);
  Host().ProcessMessages();
  EXPECT_GT(overs, 0);
  EXPECT_EQ(Host().CurrentCursor(), Screen->Cursors(crUiDragCopy));
  Host().KeyUp(VK_CONTROL);
  Host().MouseUp(o.x, o.y);
  Host().ProcessMessages();
  EXPECT_FALSE(Control->Dragging());
}

TEST_F(ControlTest, ARefusedDragObjectCancelsBeforeAnyDragOver) {
  Control->Refuse = true;
  int overs = 0, ends = 0;
  Other->OnDragOver = [&](TObject*, TObject*, int, int, TDragState, bool& Accept) { ++overs; };
  Control->OnEndDrag = [&](TObject*, TObject*, int, int) { ++ends; };
  Control->BeginDrag(true);
  const TPoint o = Other->ClientToScreen(TPoint{10, 10});
  Host().MoveMouse(o.x, o.y);
  Host().ProcessMessages();
  EXPECT_FALSE(Control->Dragging());
  EXPECT_EQ(overs, 0);
  EXPECT_EQ(ends, 1);
}

namespace {
// A control painted navy (inside its border, if any) whose drag picture is a green square on white
// (white, the corner colour, is transparent).
class TPictureControl : public TTestUiControl {
 public:
  explicit TPictureControl(TComponent* AOwner) : TTestUiControl(AOwner) {}
  int Paints = 0;

 protected:
  bool HasDragPictures() override { return true; }
  void DragPictureSize(TSize& ASize) override { ASize = TSize{12, 12}; }
  void PaintDragPicture(TuiCanvas* ACanvas, const TRect& R) override {
    ACanvas->Canvas()->Brush()->SetColor(clWhite);
    ACanvas->Canvas()->FillRect(R);
    ACanvas->Canvas()->Brush()->SetColor(clLime);
    ACanvas->Canvas()->FillRect(Rect(2, 2, 10, 10));
  }
  void Paint() override {
    ++Paints;
    TuiControl::Paint();
    Canvas()->Brush()->SetColor(clNavy);
    Canvas()->FillRect(GetClientRect());
  }
};
}  // namespace

// A control with drag pictures shows them under the pointer while it drags over itself; its paints
// during the drag hide the picture only for their duration.
TEST_F(ControlTest, ADragPictureFollowsThePointerAndSurvivesPaints) {
  auto* c = new TPictureControl(Form);
  c->SetBounds(10, 170, 200, 100);
  c->SetParent(Form);
  c->SetDragMode(dmAutomatic);
  Host().ProcessMessages();
  EXPECT_TRUE(c->ControlStyle.Contains(csDisplayDragImage));
  EXPECT_FALSE(Control->ControlStyle.Contains(csDisplayDragImage));
  auto at = [&](int X, int Y) { return c->ClientToScreen(TPoint{X, Y}); };
  Host().MoveMouse(at(50, 50).x, at(50, 50).y);
  Host().MouseDown(at(50, 50).x, at(50, 50).y);
  Host().MoveMouse(at(80, 40).x, at(80, 40).y);
  Host().ProcessMessages();
  ASSERT_TRUE(c->Dragging());
  // The picture's top-left corner sits at the pointer.
  EXPECT_EQ(Host().ScreenPixel(at(85, 45).x, at(85, 45).y), RGB(0, 255, 0));
  EXPECT_EQ(Host().ScreenPixel(at(81, 41).x, at(81, 41).y), RGB(0, 0, 128));  // transparent white
  const int paints = c->Paints;
  c->Invalidate();
  Host().ProcessMessages();  // returns: hiding the picture for a paint asks for no further paint
  EXPECT_EQ(c->Paints, paints + 1);
  EXPECT_EQ(Host().ScreenPixel(at(85, 45).x, at(85, 45).y), RGB(0, 255, 0));
  // Over a control without drag images the picture is hidden.
  const TPoint o = Control->ClientToScreen(TPoint{20, 20});
  Host().MoveMouse(o.x, o.y);
  Host().ProcessMessages();
  EXPECT_NE(Host().ScreenPixel(o.x + 5, o.y + 5), RGB(0, 255, 0));
  Host().MouseUp(o.x, o.y);
  Host().ProcessMessages();
  EXPECT_FALSE(c->Dragging());
}

// A control freed while the framework drags it ends the drag first: its picture leaves the screen
// and OnEndDrag runs once, without a target, on a control that is still a TuiControl.
TEST_F(ControlTest, AControlFreedDuringItsDragEndsTheDragFirst) {
  auto* c = new TPictureControl(Form);
  c->SetBounds(10, 170, 200, 100);
  c->SetParent(Form);
  c->SetDragMode(dmAutomatic);
  int ends = 0;
  TObject* target = Form;
  bool whole = false;
  c->OnEndDrag = [&](TObject* Sender, TObject* Target, int, int) {
    ++ends;
    target = Target;
    whole = dynamic_cast<TuiControl*>(Sender) != nullptr;
  };
  Host().ProcessMessages();
  const TPoint p = c->ClientToScreen(TPoint{50, 50}), q = c->ClientToScreen(TPoint{80, 40});
  Host().MoveMouse(p.x, p.y);
  Host().MouseDown(p.x, p.y);
  Host().MoveMouse(q.x, q.y);
  Host().ProcessMessages();
  ASSERT_TRUE(c->Dragging());
  ASSERT_EQ(Host().ScreenPixel(q.x + 5, q.y + 5), RGB(0, 255, 0));
  delete c;
  Host().ProcessMessages();
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(target, nullptr);
  EXPECT_TRUE(whole);
  EXPECT_EQ(CurrentDragObject(), nullptr);
  EXPECT_NE(Host().ScreenPixel(q.x + 5, q.y + 5), RGB(0, 255, 0));
  Host().MouseUp(q.x, q.y);
  Host().ProcessMessages();
}

// A control with drag pictures dropped on a target may be freed by the target's OnDragDrop or by
// its own OnEndDrag: each runs once and nothing of the control runs after it (the instrumented
// build reports freed memory read), and the picture leaves the screen.
TEST_F(ControlTest, AControlFreedByItsDropsHandlersLeavesNothingRunning) {
  for (const bool inTheDrop : {true, false}) {
    SCOPED_TRACE(inTheDrop ? "freed by the target's OnDragDrop" : "freed by its own OnEndDrag");
    auto* c = new TPictureControl(Form);
    c->SetBounds(10, 170, 200, 100);
    c->SetParent(Form);
    c->SetDragMode(dmAutomatic);
    int fired = 0;
    auto freeIt = [&] {
      ++fired;
      delete c;
    };
    Other->OnDragOver = [&](TObject*, TObject* Source, int, int, TDragState, bool& Accept) {
      auto* object = dynamic_cast<TDragControlObject*>(Source);
      Accept = object != nullptr && object->Control() == c;
    };
    Other->OnDragDrop = [&](TObject*, TObject*, int, int) {
      if (inTheDrop) freeIt();
    };
    c->OnEndDrag = [&](TObject*, TObject* Target, int, int) {
      EXPECT_EQ(Target, Other);
      if (!inTheDrop) freeIt();
    };
    Host().ProcessMessages();
    const TPoint p = c->ClientToScreen(TPoint{50, 50}), q = Other->ClientToScreen(TPoint{20, 20});
    Host().MoveMouse(p.x, p.y);
    Host().MouseDown(p.x, p.y);
    Host().MoveMouse(p.x + 20, p.y);
    Host().MoveMouse(q.x, q.y);
    Host().ProcessMessages();
    ASSERT_NE(CurrentDragObject(), nullptr);
    Host().MouseUp(q.x, q.y);
    Host().ProcessMessages();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(CurrentDragObject(), nullptr);
    EXPECT_NE(Host().ScreenPixel(q.x + 5, q.y + 5), RGB(0, 255, 0));
  }
}

// An automatic-drag control takes presses itself, except on a graphic child, which gets its own.
TEST_F(ControlTest, AnAutomaticDragControlLeavesPressesOnAGraphicChildToIt) {
  Control->SetDragMode(dmAutomatic);
  auto* child = new TImage(Form);
  child->SetBounds(100, 80, 40, 30);
  child->SetParent(Control);
  int childDowns = 0, ownDowns = 0;
  child->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int X, int Y) {
    ++childDowns;
    EXPECT_EQ(X, 10);
    EXPECT_EQ(Y, 5);
  };
  Control->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++ownDowns; };
  Host().ProcessMessages();
  for (const TPoint p : {At(110, 85), At(20, 20)}) {
    Host().MoveMouse(p.x, p.y);
    Host().MouseDown(p.x, p.y);
    Host().MouseUp(p.x, p.y);
    Host().ProcessMessages();
  }
  EXPECT_EQ(childDowns, 1);
  EXPECT_EQ(ownDowns, 1);
  EXPECT_FALSE(Control->Dragging());
}

namespace {
class TWideControl : public TTestUiControl {
 public:
  explicit TWideControl(TComponent* AOwner) : TTestUiControl(AOwner) {}
  std::vector<TPoint> Asked;
  bool CanDrag(Integer X, Integer Y) override {
    Asked.push_back(TPoint{X, Y});
    return false;
  }
};
}  // namespace

// A press on a control wider than the 16 bits of a mouse message is placed by the cursor itself.
TEST_F(ControlTest, APressOnAVeryWideControlIsPlacedByTheCursor) {
  auto* wide = new TWideControl(Form);
  wide->SetParent(Form);
  wide->SetBounds(-34900, 200, 40000, 50);
  wide->SetDragMode(dmAutomatic);
  Host().ProcessMessages();
  const TPoint p = wide->ClientToScreen(TPoint{35000, 20});
  Host().MoveMouse(p.x, p.y);
  Host().MouseDown(p.x, p.y);
  Host().MouseUp(p.x, p.y);
  Host().ProcessMessages();
  ASSERT_EQ(wide->Asked.size(), 1u);
  EXPECT_EQ(wide->Asked[0].x, 35000);
  EXPECT_EQ(wide->Asked[0].y, 20);
}

namespace {

// Writes down what the library's drag and drop tells it.
class TRecordingDragObject : public TuiDragAndDropObject {
  DECLARE_METACLASS(TRecordingDragObject, TuiDragAndDropObject)
 public:
  explicit TRecordingDragObject(TuiControl* AControl) : TuiDragAndDropObject(AControl) {}
  static inline std::vector<std::string> Log;
  static inline bool Immediate = false;
  bool GetImmediateStart() override { return Immediate; }
  void BeginDragAndDrop() override { Log.push_back("begin"); }
  void DragAndDrop(const TPoint& P, bool& Accepted) override {
    TuiDragAndDropObject::DragAndDrop(P, Accepted);
    Log.push_back("drag " + std::to_string(P.x) + "," + std::to_string(P.y) + " from " +
                  std::to_string(PrevMousePos().x) + "," + std::to_string(PrevMousePos().y));
  }
  void AfterDragAndDrop(bool Accepted) override {
    TuiDragAndDropObject::AfterDragAndDrop(Accepted);
    Log.push_back(std::string("after ") + (Accepted ? "accepted" : "not") + (Stale() ? ", stale" : ""));
  }
  void EndDragAndDrop(bool Accepted) override { Log.push_back(std::string("end ") + (Accepted ? "accepted" : "not")); }
};
DEFINE_METACLASS(TRecordingDragObject)

class TRecordingDragControl : public TTestUiControl {
 public:
  explicit TRecordingDragControl(TComponent* AOwner) : TTestUiControl(AOwner) { DragEnabled = true; }
  TClass DragObjectClass() override { return TRecordingDragObject::StaticClass(); }
};

}  // namespace

// The drag-and-drop object hears the start, each move with the one before, and the end: accepted
// for a release, not accepted for Esc, a lost capture or a press of another button.
TEST_F(ControlTest, TheDragAndDropObjectHearsEachStepAndHowItEnded) {
  auto* c = new TRecordingDragControl(Form);
  c->SetBounds(10, 170, 200, 100);
  c->SetParent(Form);
  Host().ProcessMessages();
  struct TCase {
    const char* How;
    std::function<void(TPoint)> End;
    const char* Ending;
  };
  const TCase cases[] = {
      // The buttons alone, without the host's move to the same point.
      {"release", [&](TPoint P) { HostInjectMouseButton(TMouseButton::Left, false, P); }, "accepted"},
      {"Esc", [&](TPoint) { Host().PressKey(VK_ESCAPE); }, "not"},
      {"lost capture", [&](TPoint) { SendMessage(c->Handle(), WM_CANCELMODE, 0, 0); }, "not"},
      {"right press", [&](TPoint P) { HostInjectMouseButton(TMouseButton::Right, true, P); }, "not"},
  };
  int x = 20;
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.How);
    TRecordingDragObject::Log.clear();
    x += 30;  // a new spot each time, so that no press is a double click
    const TPoint p = c->ClientToScreen(TPoint{x, 30});
    Host().MoveMouse(p.x, p.y);
    Host().MouseDown(p.x, p.y);
    Host().MoveMouse(p.x + 20, p.y);
    Host().MoveMouse(p.x + 25, p.y + 5);
    Host().ProcessMessages();
    ASSERT_EQ(c->DragAndDropState(), ddsInProcess);
    EXPECT_EQ(GetCapture(), c->Handle());
    k.End(TPoint{p.x + 25, p.y + 5});
    Host().ProcessMessages();
    const std::vector<std::string> expected{"begin",
                                            "drag " + std::to_string(x + 20) + ",30 from " + std::to_string(x + 20) + ",30",
                                            "drag " + std::to_string(x + 25) + ",35 from " + std::to_string(x + 20) + ",30",
                                            std::string("after ") + k.Ending + ", stale", std::string("end ") + k.Ending};
    EXPECT_EQ(TRecordingDragObject::Log, expected);
    EXPECT_EQ(c->DragAndDropState(), ddsNone);
    EXPECT_FALSE(c->HasDragAndDropObject());
    EXPECT_NE(GetCapture(), c->Handle());
    Host().MouseUp(p.x + 25, p.y + 5, TMouseButton::Right);
    Host().MouseUp(p.x + 25, p.y + 5);
    Host().ProcessMessages();
  }
  // An object that asks for an immediate start begins at the press.
  TRecordingDragObject::Log.clear();
  TRecordingDragObject::Immediate = true;
  const TPoint p = c->ClientToScreen(TPoint{180, 80});
  Host().MoveMouse(p.x, p.y);
  Host().MouseDown(p.x, p.y);
  Host().ProcessMessages();
  EXPECT_EQ(c->DragAndDropState(), ddsInProcess);
  EXPECT_EQ(TRecordingDragObject::Log, std::vector<std::string>{"begin"});
  Host().MouseUp(p.x, p.y);
  Host().ProcessMessages();
  TRecordingDragObject::Immediate = false;
}

namespace {

class TFontListener : public IuiFontListener {
 public:
  void Changed(TObject* Sender, TFont* AFont) override { Heard.push_back({Sender, AFont->GetSize()}); }
  std::vector<std::pair<TObject*, int>> Heard;
};

// Counts the dynamic operations that the framework's notifications end in.
class TNotifiedControl : public TTestUiControl {
 public:
  explicit TNotifiedControl(TComponent* AOwner) : TTestUiControl(AOwner) {}
  int Colors = 0, Texts = 0, Visibles = 0;
  void DoColorChanged() override { ++Colors; }
  void TextChanged() override { ++Texts; }
  void VisibleChanged() override { ++Visibles; }
};

}  // namespace

// Font listeners hear each font change until they are removed; mouse enter and leave name the
// control from the message, or the control itself; colour, text, visibility and cursor changes reach
// their operations, the cursor becoming the default one.
TEST_F(ControlTest, NotificationsReachListenersEventsAndOperations) {
  auto* c = new TNotifiedControl(Form);
  c->SetParent(Form);
  TFontListener listener;
  c->AddFontListener(&listener);
  c->AddFontListener(&listener);  // once only
  c->Font()->SetSize(14);
  ASSERT_EQ(listener.Heard.size(), 1u);
  EXPECT_EQ(listener.Heard[0].first, c);
  EXPECT_EQ(listener.Heard[0].second, 14);
  c->RemoveFontListener(&listener);
  c->Font()->SetSize(16);
  EXPECT_EQ(listener.Heard.size(), 1u);

  std::vector<TObject*> entered, left;
  c->OnMouseEnter = [&](TObject* Sender) { entered.push_back(Sender); };
  c->OnMouseLeave = [&](TObject* Sender) { left.push_back(Sender); };
  c->Perform(CM_MOUSEENTER, 0, 0);
  c->Perform(CM_MOUSEENTER, 0, reinterpret_cast<LPARAM>(Other));
  c->Perform(CM_MOUSELEAVE, 0, reinterpret_cast<LPARAM>(Other));
  EXPECT_EQ(entered, (std::vector<TObject*>{c, Other}));
  EXPECT_EQ(left, (std::vector<TObject*>{Other}));

  c->Colors = c->Texts = c->Visibles = 0;
  c->SetColor(clYellow);
  c->SetText("x");
  c->SetVisible(false);
  EXPECT_EQ(c->Colors, 1);
  EXPECT_EQ(c->Texts, 1);
  EXPECT_EQ(c->Visibles, 1);
  c->SetCursor(crHandPoint);
  EXPECT_EQ(c->DefaultCursor(), crHandPoint);
}

// A single border is the painter's (the standard one: a two-pixel sunken frame) and what the control
// paints afterwards stays inside it.
TEST_F(ControlTest, TheBorderIsThePaintersAndPaintingStaysInsideIt) {
  auto* c = new TPictureControl(Form);
  c->SetBounds(220, 100, 60, 40);
  c->SetParent(Form);
  c->LookAndFeel()->SetKind(lfStandard);
  c->SetBorderStyle(cbsSingle);
  ASSERT_EQ(c->GetBorderSize(), 2);
  Form->Update();
  const auto pixel = [&](int X, int Y) {
    const TPoint p = Form->ScreenToClient(c->ClientToScreen(TPoint{X, Y}));
    return Host().Pixel(Form->Handle(), p.x, p.y);
  };
  EXPECT_EQ(pixel(0, 10), ColorToRGB(clBtnShadow));
  EXPECT_EQ(pixel(1, 10), ColorToRGB(cl3DDkShadow));
  EXPECT_EQ(pixel(59, 10), ColorToRGB(clBtnHighlight));
  EXPECT_EQ(pixel(58, 10), ColorToRGB(cl3DLight));
  EXPECT_EQ(pixel(2, 10), ColorToRGB(clNavy));
  EXPECT_EQ(pixel(57, 37), ColorToRGB(clNavy));
}
