// The base control's built-in bars: which are shown for what the descendant asks, the swing between
// them, the metrics message, the wheel, and middle-button scrolling: its direction and speed, and
// the mode itself run through its own message loop.
#include <functional>
#include <string>
#include <vector>

#include "FrameworkFixture.h"
#include "controls/framework/control/ControlScrollBars.h"
#include "controls/framework/painters/CustomPainter.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/forms/Mouse.h"
#include "platform/forms/Panel.h"
#include "platform/ui/SystemMetrics.h"
#include "platform/ui/VirtualKeys.h"

namespace {

// Shows content of ContentW x ContentH in its client bounds.
class TContentControl : public TuiControl {
  DECLARE_METACLASS(TContentControl, TuiControl)
 public:
  explicit TContentControl(TComponent* AOwner) : TuiControl(AOwner) {}
  Integer ContentW = 0, ContentH = 0, MinH = 0;
  bool MayHide = true;
  std::vector<std::pair<TScrollBarKind, TScrollCode>> Scrolls;
  void PrepareScrollBarParams() override {
    TRect r;
    GetClientBounds(r);
    SetScrollBarInfo(sbHorizontal, 0, ContentW - 1, 1, r.right - r.left, 0, true, true);
    SetScrollBarInfo(sbVertical, MinH, ContentH - 1, 1, r.bottom - r.top, MinH, true, true);
  }
  bool ScrollBarMayHide(TScrollBarKind) override { return MayHide; }
  void Scroll(TScrollBarKind AKind, TScrollCode ACode, Integer&) override { Scrolls.push_back({AKind, ACode}); }
};
DEFINE_METACLASS(TContentControl)

class ControlScrollBarsTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    Form = new TForm(Application);
    Form->SetBorderStyle(bsNone);
    Form->SetBounds(100, 100, 400, 400);
    Control = new TContentControl(Form);
    Control->SetBounds(0, 0, 200, 100);
    Control->SetParent(Form);
    Form->Show();
    Host().ProcessMessages();
  }
  void Show(Integer W, Integer H) {
    Control->ContentW = W;
    Control->ContentH = H;
    Control->RefreshScrollBars();
  }
  bool HShown() { return Control->HScrollBar()->GetVisible(); }
  bool VShown() { return Control->VScrollBar()->GetVisible(); }
  TForm* Form = nullptr;
  TContentControl* Control = nullptr;
  int FocusChanges = 0;
};

}  // namespace

TEST_F(ControlScrollBarsTest, BarsAppearForWhatDoesNotFit) {
  const int h = GetSystemMetrics(SM_CYHSCROLL), w = GetSystemMetrics(SM_CXVSCROLL);
  Show(100, 50);
  EXPECT_FALSE(HShown());
  EXPECT_FALSE(VShown());
  Show(300, 50);
  EXPECT_TRUE(HShown());
  EXPECT_FALSE(VShown());
  EXPECT_EQ(Control->HScrollBar()->GetTop(), 100 - h);
  EXPECT_EQ(Control->HScrollBar()->GetWidth(), 200);
  Show(300, 300);
  EXPECT_TRUE(HShown());
  EXPECT_TRUE(VShown());
  EXPECT_TRUE(Control->SizeGrip()->GetVisible());
  EXPECT_EQ(Control->SizeGrip()->GetLeft(), 200 - w);
  EXPECT_EQ(Control->SizeGrip()->GetTop(), 100 - h);
  EXPECT_EQ(Control->HScrollBar()->GetMax(), 299);
  EXPECT_EQ(Control->HScrollBar()->GetPageSize(), 200 - w);
  // The grip is painted in the painter's corner colour, whatever lies around it.
  Form->SetColor(clYellow);
  Control->SetColor(clYellow);
  Form->Update();
  const TPoint grip = Form->ScreenToClient(Control->ClientToScreen(TPoint{200 - w / 2, 100 - h / 2}));
  EXPECT_EQ(Host().Pixel(Form->Handle(), grip.x, grip.y),
            ColorToRGB(Control->SizeGrip()->LookAndFeel()->GetPainter()->SizeGripCornerColor()));
}

TEST_F(ControlScrollBarsTest, ContentThatFitsWithoutBothBarsHidesBoth) {
  // Each bar alone would be needed only because the other takes room.
  const int h = GetSystemMetrics(SM_CYHSCROLL);
  Control->ContentW = 200;
  Control->ContentH = 100;
  Control->SetBounds(0, 0, 200, 100);
  Show(200, 100);
  EXPECT_FALSE(HShown());
  EXPECT_FALSE(VShown());
  Show(200, 100 + h);
  EXPECT_TRUE(VShown());
}

TEST_F(ControlScrollBarsTest, AScrollStyleWithoutAKindNeverShowsThatBar) {
  Control->SetScrollBars(ssVertical);
  Show(500, 500);
  EXPECT_FALSE(HShown());
  EXPECT_TRUE(VShown());
  EXPECT_FALSE(Control->SizeGrip()->GetVisible());
}

TEST_F(ControlScrollBarsTest, DataThatPassedTheCheckIsAppliedWithoutRaising) {
  // Min -10, Max 5, page 12: a range of 16 is larger than the page, but Max is below it.
  Control->MinH = -10;
  Control->ContentW = 10;
  Control->ContentH = 6;
  Control->SetBounds(0, 0, 200, 12);
  EXPECT_NO_THROW(Control->RefreshScrollBars());
  EXPECT_TRUE(VShown());
  EXPECT_EQ(Control->VScrollBar()->GetMin(), -10);
  EXPECT_EQ(Control->VScrollBar()->GetMax(), 5);
}

TEST_F(ControlScrollBarsTest, TheMetricsMessageGivesTheBarsTheSystemThickness) {
  Show(500, 500);
  Control->HScrollBar()->SetHeight(30);
  Control->VScrollBar()->SetWidth(30);
  SendMessage(uiSettingsControllerWindow(), WM_SETTINGCHANGE, SPI_SETNONCLIENTMETRICS, 0);
  EXPECT_EQ(Control->HScrollBar()->GetHeight(), GetSystemMetrics(SM_CYHSCROLL));
  EXPECT_EQ(Control->VScrollBar()->GetWidth(), GetSystemMetrics(SM_CXVSCROLL));
}

TEST_F(ControlScrollBarsTest, OneWheelNotchScrollsTheSystemsLinesPerNotch) {
  Show(100, 500);
  const TPoint p = Control->ClientToScreen(TPoint{50, 50});
  Host().MoveMouse(p.x, p.y);
  Host().Wheel(p.x, p.y, -120);
  Host().ProcessMessages();
  ASSERT_EQ(static_cast<Integer>(Control->Scrolls.size()), Mouse->WheelScrollLines());
  for (const auto& s : Control->Scrolls) {
    EXPECT_EQ(s.first, sbVertical);
    EXPECT_EQ(s.second, scLineDown);
  }
  Control->Scrolls.clear();
  Host().Wheel(p.x, p.y, 120);
  Host().ProcessMessages();
  ASSERT_FALSE(Control->Scrolls.empty());
  EXPECT_EQ(Control->Scrolls[0].second, scLineUp);
}

TEST(ContentScrollStep, DirectionAndSpeedAroundTheAnchor) {
  const TSize screen{1280, 1024};
  const TPoint anchor{500, 400};
  struct TCase {
    TPoint P;
    bool Horz, Vert;
    TuiDirection Direction;
    Integer Speed;
  };
  const TCase cases[] = {
      {{505, 405}, true, true, dirNone, 0},      // inside the 28-pixel neutral square
      {{500, 380}, true, true, dirUp, 2},        // (20 - 14) div 5 + 1
      {{500, 430}, true, true, dirDown, 4},      // (30 - 14) div 5 + 1
      {{460, 410}, true, true, dirLeft, 6},      // |dx| 40 beats |dy| 10
      {{900, 400}, true, true, dirRight, 12},    // at most 12
      {{530, 430}, true, true, dirDown, 4},      // a tie goes vertical
      {{700, 400}, false, true, dirNone, 0},     // no horizontal bar: no horizontal movement
      {{700, 300}, false, true, dirUp, 12},
      {{500, 700}, true, false, dirNone, 0},     // no vertical bar: the zone spans the screen's height
      {{530, 700}, true, false, dirRight, 4},
  };
  for (const TCase& c : cases) {
    const TuiContentScrollStep step = uiContentScrollStep(anchor, c.P, 28, c.Horz, c.Vert, screen);
    EXPECT_EQ(step.Direction, c.Direction) << c.P.x << "," << c.P.y;
    EXPECT_EQ(step.Speed, c.Speed) << c.P.x << "," << c.P.y;
  }
  EXPECT_EQ(uiContentScrollCursor(dirNone, true, true), 2101);
  EXPECT_EQ(uiContentScrollCursor(dirNone, true, false), 2102);
  EXPECT_EQ(uiContentScrollCursor(dirNone, false, true), 2103);
  EXPECT_EQ(uiContentScrollCursor(dirUp, true, true), 2104);
  EXPECT_EQ(uiContentScrollCursor(dirLeft, true, true), 2107);
}

TEST_F(ControlScrollBarsTest, TheSettingsWindowLivesWhileAControlHasBars) {
  HWND settings = uiSettingsControllerWindow();
  ASSERT_TRUE(IsWindow(settings));
  delete Control;
  Control = nullptr;
  EXPECT_EQ(uiSettingsControllerWindow(), nullptr);
  EXPECT_FALSE(IsWindow(settings));
}

namespace {

// A picture scaled to the width that its layout, made whenever the bounds change, leaves beside the
// vertical bar (or, with FromClientBounds, to the client bounds asked while the bars are worked out):
// beside the bar the picture is narrower and so lower, and fits; without the bar it does not.
class TZoomToWidthControl : public TuiControl {
 public:
  explicit TZoomToWidthControl(TComponent* AOwner) : TuiControl(AOwner) {}
  Integer PictureW = 0, PictureH = 0, LayoutWidth = 0;
  bool FromClientBounds = false;
  void BoundsChanged() override {
    LayoutWidth = GetWidth() - (VScrollBar()->GetVisible() ? VScrollBar()->GetWidth() : 0);
    TuiControl::BoundsChanged();
  }
  void PrepareScrollBarParams() override {
    if (PictureW == 0) return;
    TRect r;
    GetClientBounds(r);
    const Integer width = FromClientBounds ? r.right - r.left : LayoutWidth;
    SetScrollBarInfo(sbVertical, 0, PictureH * width / PictureW - 1, 1, r.bottom - r.top, 0, true, true);
    SetScrollBarInfo(sbHorizontal, 0, 0, 1, r.right - r.left, 0, true, true);
  }
};

}  // namespace

TEST_F(ControlScrollBarsTest, ABarWhoseShowingMakesItNeedlessStaysShownAndDisabled) {
  for (const bool fromClientBounds : {false, true}) {
    SCOPED_TRACE(fromClientBounds ? "laid out in the client bounds" : "laid out at bounds changes");
    const int w = GetSystemMetrics(SM_CXVSCROLL);
    auto* zoom = new TZoomToWidthControl(Form);
    zoom->FromClientBounds = fromClientBounds;
    zoom->SetParent(Form);
    Host().ProcessMessages();  // the bars take the system's thickness
    // 200 wide the picture is 105 high; beside the bar it is 200 - w wide and lower than 100.
    zoom->PictureW = 200;
    zoom->PictureH = 105;
    ASSERT_LE(105 * (200 - w) / 200, 100);
    zoom->SetBounds(0, 150, 200, 100);
    EXPECT_TRUE(zoom->VScrollBar()->GetVisible());
    EXPECT_FALSE(zoom->VScrollBar()->GetEnabled());
    EXPECT_FALSE(zoom->HScrollBar()->GetVisible());
    EXPECT_FALSE(zoom->SizeGrip()->GetVisible());
    EXPECT_EQ(zoom->VScrollBar()->GetLeft(), 200 - w);
    // Refreshed again, it stays so.
    for (int i = 0; i < 3; ++i) {
      zoom->RefreshScrollBars();
      EXPECT_TRUE(zoom->VScrollBar()->GetVisible());
      EXPECT_FALSE(zoom->VScrollBar()->GetEnabled());
    }
    // A picture that needs the bar with or without it gets a working bar.
    zoom->PictureH = 300;
    zoom->RefreshScrollBars();
    EXPECT_TRUE(zoom->VScrollBar()->GetVisible());
    EXPECT_TRUE(zoom->VScrollBar()->GetEnabled());
    // And one that fits either way gets none.
    zoom->PictureH = 60;
    zoom->RefreshScrollBars();
    EXPECT_FALSE(zoom->VScrollBar()->GetVisible());
    delete zoom;
  }
}

namespace {

// The top-level "STATIC" windows on the screen that are shown: the anchor of the middle-button mode.
std::vector<HWND> ShownStaticWindows() {
  std::vector<HWND> found;
  for (HWND w = GetTopWindow(nullptr); w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
    char name[32] = {};
    GetClassName(w, name, sizeof name);
    if (IsWindowVisible(w) && std::string(name) == "STATIC") found.push_back(w);
  }
  return found;
}

// Steps run one after the other on a timer of the test, which the middle-button mode's own message
// loop dispatches while it runs; the last step is Esc, so the loop ends whatever happened.
class TScript {
 public:
  TScript(TComponent* AOwner, std::vector<std::function<void()>> ASteps) : FSteps(std::move(ASteps)) {
    FTimer = new TTimer(AOwner);
    FTimer->SetInterval(150);
    FTimer->OnTimer = [this](TObject*) {
      if (FNext < FSteps.size()) FSteps[FNext++]();
      else if (FNext++ == FSteps.size()) TestHost().PressKey(VK_ESCAPE);
    };
  }
  std::size_t Done() const { return FNext; }

 private:
  std::vector<std::function<void()>> FSteps;
  std::size_t FNext = 0;
  TTimer* FTimer = nullptr;
};

}  // namespace

// The middle button pressed over a control with a vertical bar only: an anchor appears under the
// pointer, sideways movement scrolls nothing, movement downward scrolls down line by line, and the
// release after the pointer left the anchor ends the mode.
TEST_F(ControlScrollBarsTest, TheMiddleButtonScrollsTowardThePointerUntilReleased) {
  Show(100, 500);
  ASSERT_TRUE(VShown());
  ASSERT_FALSE(HShown());
  const TPoint anchor = Control->ClientToScreen(TPoint{50, 50});
  HWND anchorWnd = nullptr;
  bool captured = false;
  HCURSOR neutralCursor = nullptr, downCursor = nullptr;
  std::size_t sideways = 0, downward = 0;
  TScript script(Form, {
      [&] {
        const std::vector<HWND> shown = ShownStaticWindows();
        if (shown.size() == 1) anchorWnd = shown[0];
        captured = GetCapture() == Control->Handle();
        neutralCursor = Host().CurrentCursor();
        Host().MoveMouse(anchor.x + 300, anchor.y + 5);
      },
      [&] {
        sideways = Control->Scrolls.size();
        Host().MoveMouse(anchor.x, anchor.y + 100);
      },
      [&] {},
      [&] {
        downward = Control->Scrolls.size();
        downCursor = Host().CurrentCursor();
        Host().MouseUp(anchor.x, anchor.y + 100, TMouseButton::Middle);
      },
  });
  Host().MoveMouse(anchor.x, anchor.y);
  Host().MouseDown(anchor.x, anchor.y, TMouseButton::Middle);
  Host().ProcessMessages();  // returns when the mode ends
  EXPECT_EQ(script.Done(), 4u);  // ended by the release, not by the script's Esc
  ASSERT_NE(anchorWnd, nullptr);
  EXPECT_TRUE(captured);
  EXPECT_EQ(neutralCursor, Screen->Cursors(crUiVerScroll));
  EXPECT_EQ(downCursor, Screen->Cursors(crUiDownScroll));
  EXPECT_EQ(sideways, 0u);
  // 100 pixels down is full speed: a line on every 20 ms tick, some 15 in 300 ms.
  EXPECT_GE(downward, 5u);
  for (const auto& s : Control->Scrolls) {
    EXPECT_EQ(s.first, sbVertical);
    EXPECT_EQ(s.second, scLineDown);
  }
  // Afterwards: no anchor, no capture, no timer.
  EXPECT_FALSE(IsWindow(anchorWnd));
  EXPECT_NE(GetCapture(), Control->Handle());
  const std::size_t after = Control->Scrolls.size();
  Host().RunFor(100);
  EXPECT_EQ(Control->Scrolls.size(), after);
}

// The anchor: the 28-pixel picture centred on the press, cut to an ellipse and framed in the window
// text colour, shown over the form without taking the activation.
TEST_F(ControlScrollBarsTest, TheMiddleButtonAnchorIsAnEllipseUnderThePointer) {
  Show(500, 500);
  const TPoint anchor = Control->ClientToScreen(TPoint{60, 50});
  HWND active = GetActiveWindow();
  RECT r{};
  COLORREF corner = 0, frameLeft = 0, centre = 0;
  HWND activeDuring = nullptr;
  TScript script(Form, {[&] {
    const std::vector<HWND> shown = ShownStaticWindows();
    ASSERT_EQ(shown.size(), 1u);
    GetWindowRect(shown[0], &r);
    corner = Host().ScreenPixel(r.left, r.top);
    frameLeft = Host().ScreenPixel(r.left, (r.top + r.bottom) / 2);
    centre = Host().ScreenPixel((r.left + r.right) / 2 + 1, (r.top + r.bottom) / 2 + 1);
    activeDuring = GetActiveWindow();
    Host().MouseDown(anchor.x, anchor.y);  // any other press ends the mode
  }});
  const COLORREF under = Host().ScreenPixel(anchor.x - 13, anchor.y - 13);
  int downs = 0;
  Control->OnMouseDown = [&](TObject*, TMouseButton Button, TShiftState, int, int) { downs += Button == mbLeft; };
  Host().MoveMouse(anchor.x, anchor.y);
  Host().MouseDown(anchor.x, anchor.y, TMouseButton::Middle);
  Host().MouseUp(anchor.x, anchor.y, TMouseButton::Middle);  // a plain click keeps the mode on
  Host().ProcessMessages();
  EXPECT_EQ(script.Done(), 1u);
  EXPECT_EQ(r.right - r.left, 28);
  EXPECT_EQ(r.bottom - r.top, 28);
  EXPECT_EQ(r.left, anchor.x - 14);
  EXPECT_EQ(r.top, anchor.y - 14);
  EXPECT_EQ(corner, under);  // outside the ellipse the form shows through
  EXPECT_EQ(frameLeft, ColorToRGB(clWindowText));
  EXPECT_NE(centre, under);
  EXPECT_EQ(activeDuring, active);
  EXPECT_EQ(downs, 0);  // the press that ended the mode is not passed on
  Host().MouseUp(anchor.x, anchor.y);
  Host().ProcessMessages();
}

// A press on a built-in bar gives the control the focus (a posted WM_SETFOCUS), unless the control
// does not take the focus on clicks.
TEST_F(ControlScrollBarsTest, APressOnABarFocusesTheControlThatTakesFocusOnClicks) {
  Show(100, 500);
  // The count outlives the test body: the form, freed after it, still moves the focus.
  Control->OnFocusChanged = [this](TObject*) { ++FocusChanges; };
  const auto pressBar = [&](int Y) {
    const TPoint p = Control->VScrollBar()->ClientToScreen(TPoint{5, Y});
    Host().MoveMouse(p.x, p.y);
    Host().MouseDown(p.x, p.y);
    Host().MouseUp(p.x, p.y);
    Host().ProcessMessages();
  };
  Control->SetFocusOnClick(false);
  pressBar(40);
  EXPECT_EQ(FocusChanges, 0);
  Control->SetFocusOnClick(true);
  pressBar(60);
  EXPECT_GE(FocusChanges, 1);
}

namespace {

// A control without built-in bars that scrolls its content itself, upward only.
class TBarlessControl : public TuiControl {
 public:
  explicit TBarlessControl(TComponent* AOwner) : TuiControl(AOwner) {}
  std::vector<TScrollCode> Codes;
  bool HasScrollBars() override { return false; }
  bool ContentScrollAllowed(TuiDirection ADirection) override { return ADirection == dirUp; }
  Integer WheelScrollKind() override { return 2; }
  void Scroll(TScrollBarKind, TScrollCode ACode, Integer& APos) override {
    EXPECT_EQ(APos, 0);
    Codes.push_back(ACode);
  }
};

}  // namespace

TEST_F(ControlScrollBarsTest, AControlWithoutBarsScrollsOnlyWhereItAllows) {
  auto* c = new TBarlessControl(Form);
  c->SetParent(Form);
  c->SetBounds(0, 150, 200, 100);
  Host().ProcessMessages();
  EXPECT_EQ(c->HScrollBar(), nullptr);
  EXPECT_EQ(c->SizeGrip(), nullptr);
  c->SetFocus();  // the wheel goes to the focused control
  const TPoint p = c->ClientToScreen(TPoint{50, 50});
  Host().MoveMouse(p.x, p.y);
  Host().Wheel(p.x, p.y, 120);
  Host().Wheel(p.x, p.y, -120);
  Host().ProcessMessages();
  EXPECT_EQ(c->Codes, std::vector<TScrollCode>(Mouse->WheelScrollLines(), scLineUp));
  // Its middle button does nothing: there is no bar to scroll by.
  Host().MouseDown(p.x, p.y, TMouseButton::Middle);
  Host().MouseUp(p.x, p.y, TMouseButton::Middle);
  Host().ProcessMessages();
  EXPECT_NE(GetCapture(), c->Handle());
}

// A change of the system's scroll-bar metrics reaches every control that has bars.
TEST_F(ControlScrollBarsTest, AMetricsChangeReachesEveryControl) {
  auto* other = new TContentControl(Form);
  other->SetParent(Form);
  other->SetBounds(0, 150, 200, 100);
  Host().ProcessMessages();
  for (TContentControl* c : {Control, other}) c->VScrollBar()->SetWidth(40);
  SendMessage(uiSettingsControllerWindow(), WM_SETTINGCHANGE, SPI_SETNONCLIENTMETRICS, 0);
  Host().ProcessMessages();
  for (TContentControl* c : {Control, other}) EXPECT_EQ(c->VScrollBar()->GetWidth(), GetSystemMetrics(SM_CXVSCROLL));
  // Any other setting leaves them alone.
  other->VScrollBar()->SetWidth(40);
  SendMessage(uiSettingsControllerWindow(), WM_SETTINGCHANGE, 0, 0);
  Host().ProcessMessages();
  EXPECT_EQ(other->VScrollBar()->GetWidth(), 40);
}

// Children of the control added after its bars stay under them.
TEST_F(ControlScrollBarsTest, TheBarsStayAboveTheControlsChildren) {
  auto* child = new TPanel(Form);
  child->SetParent(Control);
  child->SetColor(clRed);
  child->SetBounds(0, 0, 200, 100);
  Show(300, 300);
  Form->Update();
  for (TControl* part : std::initializer_list<TControl*>{Control->HScrollBar(), Control->VScrollBar(), Control->SizeGrip()}) {
    const TPoint p = Form->ScreenToClient(part->ClientToScreen(TPoint{part->GetWidth() / 2, part->GetHeight() / 2}));
    EXPECT_NE(Host().Pixel(Form->Handle(), p.x, p.y), ColorToRGB(clRed)) << part->ClassName();
  }
}
