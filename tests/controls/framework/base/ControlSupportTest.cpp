#include <gtest/gtest.h>

#include <memory>

#include "FrameworkFixture.h"
#include "controls/framework/base/ControlSupport.h"
#include "controls/framework/control/Control.h"
#include "controls/framework/popups/PopupWindow.h"
#include "platform/forms/Panel.h"
#include "platform/gdi/Gdi.h"
#include "platform/ui/SystemMetrics.h"

namespace {

using ControlSupportTest = FrameworkTest;

// The window timers read a clock the test moves: ticks come exactly when the interval has passed,
// however busy the machine.
long long gNow = 0;
struct TSetClock {
  TSetClock() { SetTickClock([] { return gNow; }); }
  ~TSetClock() { SetTickClock(nullptr); }
};

TEST_F(ControlSupportTest, TimerRunsOnlyEnabledWithAnEventAndIgnoresIntervalZero) {
  gNow = 100000;
  TSetClock clock;
  TuiTimer timer(nullptr);
  int ticks = 0;
  EXPECT_FALSE(timer.TimerOn());
  timer.SetInterval(0);
  EXPECT_EQ(timer.GetInterval(), 1000u);
  timer.SetInterval(20);
  timer.SetOnTimer([&](TObject*) { ++ticks; });
  EXPECT_TRUE(timer.TimerOn());
  Host().ProcessMessages();
  EXPECT_EQ(ticks, 0);
  gNow += 19;
  Host().ProcessMessages();
  EXPECT_EQ(ticks, 0);
  gNow += 1;
  Host().ProcessMessages();
  EXPECT_EQ(ticks, 1);
  gNow += 20;
  Host().ProcessMessages();
  EXPECT_EQ(ticks, 2);
  timer.SetOnTimer(nullptr);
  EXPECT_FALSE(timer.TimerOn());
  SendMessage(uiTimerWindow(), WM_TIMER, timer.EventId(), 0);  // a late message of the old timer
  gNow += 100;
  Host().ProcessMessages();
  EXPECT_EQ(ticks, 2);
  timer.SetOnTimer([&](TObject*) { ++ticks; });
  timer.SetEnabled(false);
  EXPECT_FALSE(timer.TimerOn());
  gNow += 100;
  Host().ProcessMessages();
  EXPECT_EQ(ticks, 2);
}

TEST_F(ControlSupportTest, StaleTimerMessageIsDropped) {
  int ticks = 0;
  auto timer = std::make_unique<TuiTimer>(nullptr);
  timer->SetOnTimer([&](TObject*) { ++ticks; });
  const UINT_PTR id = timer->EventId();
  PostMessage(uiTimerWindow(), WM_TIMER, id, 0);
  timer.reset();
  Host().ProcessMessages();
  EXPECT_EQ(ticks, 0);
  // A live one is served.
  TuiTimer live(nullptr);
  live.SetOnTimer([&](TObject*) { ++ticks; });
  SendMessage(uiTimerWindow(), WM_TIMER, live.EventId(), 0);
  EXPECT_EQ(ticks, 1);
}

struct TCaller : IuiMouseTrackingCaller {
  int Leaves = 0;
  void MouseLeave() override { ++Leaves; }
};

TEST_F(ControlSupportTest, MouseLeavingTheBoundsIsReportedOnce) {
  TCaller caller;
  Host().MoveMouse(50, 50);
  Host().ProcessMessages();
  StartMouseTracking(nullptr, TRect{40, 40, 60, 60}, &caller);
  StartMouseTracking(nullptr, TRect{0, 0, 1000, 1000}, &caller);  // already tracked: first bounds stay
  EXPECT_EQ(MouseTrackingTimerCount(), 1);
  Host().RunFor(40);
  EXPECT_EQ(caller.Leaves, 0);
  Host().MoveMouse(100, 100);
  Host().RunFor(40);
  EXPECT_EQ(caller.Leaves, 1);
  EXPECT_FALSE(MouseTrackingActive(&caller));
  Host().RunFor(30);
  EXPECT_EQ(caller.Leaves, 1);
  EXPECT_EQ(MouseTrackingTimerCount(), 0);
}

TEST_F(ControlSupportTest, LeftoverTrackingIsReportedAtShutDown) {
  TCaller caller;
  StartMouseTracking(nullptr, TRect{0, 0, 10, 10}, &caller);
  EXPECT_THROW(FUnits->Finalize(), Exception);
  FUnits->Initialize();
}

TEST(ControlRoutines, HotkeyPrefixesAndMouseKeys) {
  EXPECT_EQ(StripHotkeyPrefixes("&File"), "File");
  EXPECT_EQ(StripHotkeyPrefixes("Save && Exit"), "Save & Exit");
  EXPECT_EQ(StripHotkeyPrefixes("End&"), "End_");
  EXPECT_EQ(ShiftStateToMouseKeys(TShiftState{ssShift, ssLeft, ssAlt, ssMiddle}), MK_SHIFT | MK_LBUTTON | MK_MBUTTON);
}

// A popup of 100 x 50 below or above an owner rectangle, in an injected work area.
class PopupOriginTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    SetWorkAreaProvider([](const TPoint&) { return TRect{0, 0, 800, 600}; });
    Popup = new TuiPopupWindow;
    Popup->SetBounds(0, 0, 100, 50);
  }
  void TearDown() override {
    delete Popup;
    SetWorkAreaProvider(nullptr);
    FrameworkTest::TearDown();
  }
  TPoint Origin(const TRect& Owner) {
    Popup->AnchorBounds = Owner;
    TPoint p{};
    Popup->ComputePopupOrigin(p);
    return p;
  }
  TuiPopupWindow* Popup = nullptr;
};

TEST_F(PopupOriginTest, FlipsAboveOnlyWithMoreRoomAndClampsAcross) {
  TPoint p = Origin(TRect{10, 100, 60, 120});
  EXPECT_EQ(p.x, 10);
  EXPECT_EQ(p.y, 120);
  // Near the bottom with more room above: opens above.
  p = Origin(TRect{10, 570, 60, 590});
  EXPECT_EQ(p.y, 520);
  // Near the bottom but less room above: stays below, not clamped vertically.
  Popup->SetBounds(0, 0, 100, 700);
  p = Origin(TRect{10, 200, 60, 220});
  EXPECT_EQ(p.y, 220);
  Popup->SetBounds(0, 0, 100, 50);
  // Wider than the room to the right: pushed left, never past the work area's left edge.
  p = Origin(TRect{750, 100, 790, 120});
  EXPECT_EQ(p.x, 700);
  Popup->SetBounds(0, 0, 900, 50);
  p = Origin(TRect{750, 100, 790, 120});
  EXPECT_EQ(p.x, 0);
  // Beside, to the right, flipping left when the right has less room.
  Popup->SetBounds(0, 0, 100, 50);
  Popup->Direction = 0;
  p = Origin(TRect{750, 100, 790, 120});
  EXPECT_EQ(p.x, 650);
  EXPECT_EQ(p.y, 70);
  // Centred.
  Popup->Direction = 1;
  Popup->HorzAlignment = 1;
  p = Origin(TRect{100, 100, 300, 120});
  EXPECT_EQ(p.x, 150);
}

TEST_F(ControlSupportTest, DragImageIsTranslucentShownWithoutActivationAndClickThrough) {
  auto* below = new TForm(Application);
  below->SetBorderStyle(bsNone);
  below->SetBounds(100, 100, 200, 200);
  below->SetColor(TColor(RGB(0, 0, 255)));
  int clicks = 0;
  below->Show();
  Application->ProcessMessages();
  below->OnClick = [&](TObject*) { ++clicks; };

  auto image = std::make_unique<TuiCustomDragImage>();
  // The image erases nothing: what it shows is what it paints.
  TuiCustomDragImage* raw = image.get();
  image->OnPaint = [raw](TObject*) { raw->UiCanvas()->FillRect(TRect{0, 0, 40, 20}, TColor(RGB(255, 0, 0))); };
  image->PlacementShift = TPoint{5, 5};
  image->SetBounds(0, 0, 40, 20);
  image->MoveImageTo(TPoint{155, 155});
  image->ShowImage();
  Application->ProcessMessages();
  EXPECT_EQ(image->GetLeft(), 150);
  EXPECT_EQ(image->GetTop(), 150);
  EXPECT_NE(GetActiveWindow(), image->Handle());
  const COLORREF mixed = Host().ScreenPixel(160, 160);
  EXPECT_EQ(GetRValue(mixed), (255 * 180 + 127) / 255);
  EXPECT_EQ(GetBValue(mixed), (255 * 75 + 127) / 255);
  Host().Click(160, 160);
  Application->ProcessMessages();
  EXPECT_EQ(clicks, 1);
}

}  // namespace

namespace {

// What lies under a control is painted by its parent, moved so that the control's corner lands on
// the canvas's rectangle.
TEST_F(ControlSupportTest, ParentPaintsWhatLiesUnderAControl) {
  auto* form = new TForm(Application);
  form->SetBounds(0, 0, 200, 150);
  auto* parent = new TPanel(form);
  parent->SetParent(form);
  parent->SetBounds(0, 0, 200, 150);
  parent->SetColor(TColor(RGB(0, 128, 0)));
  auto* marker = new TPanel(form);
  marker->SetParent(parent);
  marker->SetBounds(20, 20, 10, 10);
  marker->SetColor(TColor(RGB(255, 0, 0)));
  auto* control = new TPanel(form);
  control->SetParent(parent);
  control->SetBounds(15, 15, 40, 40);
  form->Show();
  Application->ProcessMessages();
  TBitmap target;
  target.SetPixelFormat(pf24bit);
  target.SetSize(40, 40);
  TuiCanvas canvas(target.Canvas());
  uiPaintParentUnderControl(control, &canvas, TRect{0, 0, 40, 40}, true);
  EXPECT_EQ(target.Canvas()->Pixels(30, 30), TColor(RGB(0, 128, 0)));
  EXPECT_EQ(target.Canvas()->Pixels(10, 10), TColor(RGB(255, 0, 0)));  // the sibling below it
  TBitmap without;
  without.SetPixelFormat(pf24bit);
  without.SetSize(40, 40);
  TuiCanvas plain(without.Canvas());
  uiPaintParentUnderControl(control, &plain, TRect{0, 0, 40, 40}, false);
  EXPECT_EQ(without.Canvas()->Pixels(10, 10), TColor(RGB(0, 128, 0)));
}

}  // namespace

namespace {

// Components that live as children of a control: attached by the control or by a form description
// naming the control as parent, owned by the control's owner when asked, and forgetting a control
// that is freed before them.
TEST_F(ControlSupportTest, ChildComponentsFollowTheirControlAndForgetItWhenItGoesFirst) {
  TForm form(nullptr);
  auto* control = new TuiControl(&form);
  auto* owned = new TuiControlChildComponent(control, true);
  EXPECT_EQ(owned->Owner(), &form);
  EXPECT_EQ(owned->Control(), control);
  EXPECT_TRUE(owned->HasParent());
  EXPECT_EQ(owned->GetParentComponent(), control);
  auto loose = std::make_unique<TuiControlChildComponent>(control, false);
  EXPECT_EQ(loose->Owner(), nullptr);
  EXPECT_EQ(loose->Control(), control);
  TuiControlChildComponent read(nullptr);
  EXPECT_FALSE(read.HasParent());
  read.SetParentComponent(control);
  EXPECT_EQ(read.Control(), control);
  delete owned;  // lets go of the control on its way
  delete control;
  EXPECT_EQ(loose->Control(), nullptr);
  EXPECT_FALSE(read.HasParent());
  loose.reset();  // nothing left to call back into
}

}  // namespace
