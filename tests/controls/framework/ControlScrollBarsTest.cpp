// The base control's built-in bars: which are shown for what the descendant asks, the swing between
// them, the metrics message, the wheel, and the direction and speed of middle-button scrolling.
#include <vector>

#include "FrameworkFixture.h"
#include "controls/framework/ControlScrollBars.h"
#include "platform/forms/Mouse.h"
#include "platform/ui/SystemMetrics.h"

namespace {

// Shows content of ContentW x ContentH in its client bounds.
class TContentControl : public TuiControl {
  DECLARE_METACLASS(TContentControl, TuiControl)
 public:
  explicit TContentControl(TComponent* AOwner) : TuiControl(AOwner) {}
  // MinH is both the vertical bar's minimum and its position. ContentW and ContentH are pixel
  // counts, so the bars get the last index as their maximum: a width of 300 gives 299.
  Integer ContentW = 0, ContentH = 0, MinH = 0;
  bool MayHide = true;
  std::vector<std::pair<TScrollBarKind, TScrollCode>> Scrolls;
  // The page is the client size at the time of the call, so a bar that takes room shortens the
  // page of the other one. With both bars shown, a control 200 wide has a horizontal page of 200
  // less the vertical bar's width.
  void PrepareScrollBarParams() override {
    TRect r;
    GetClientBounds(r);
    SetScrollBarInfo(sbHorizontal, 0, ContentW - 1, 1, r.right - r.left, 0, true, true);
    SetScrollBarInfo(sbVertical, MinH, ContentH - 1, 1, r.bottom - r.top, MinH, true, true);
  }
  bool ScrollBarMayHide(TScrollBarKind) override { return MayHide; }
  // Only records the request, in order of arrival. The position is left as it came in, so the
  // content never moves.
  void Scroll(TScrollBarKind AKind, TScrollCode ACode, Integer&) override { Scrolls.push_back({AKind, ACode}); }
};
DEFINE_METACLASS(TContentControl)

class ControlScrollBarsTest : public FrameworkTest {
 protected:
  // The form has no border, so the control's client corner lies at 100, 100 on the screen. The
  // form is shown and its messages are handled before a test begins.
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
  // The new sizes reach the bars only through PrepareScrollBarParams, hence the refresh after both
  // are set.
  void Show(Integer W, Integer H) {
    Control->ContentW = W;
    Control->ContentH = H;
    Control->RefreshScrollBars();
  }
  bool HShown() { return Control->HScrollBar()->GetVisible(); }
  bool VShown() { return Control->VScrollBar()->GetVisible(); }
  TForm* Form = nullptr;
  TContentControl* Control = nullptr;
};

}  // namespace

TEST_F(ControlScrollBarsTest, BarsAppearForWhatDoesNotFit) {
  // Taken from the system, so the expected positions hold for whatever thickness it reports.
  const int h = GetSystemMetrics(SM_CYHSCROLL), w = GetSystemMetrics(SM_CXVSCROLL);
  Show(100, 50);
  EXPECT_FALSE(HShown());
  EXPECT_FALSE(VShown());
  Show(300, 50);
  EXPECT_TRUE(HShown());
  EXPECT_FALSE(VShown());
  EXPECT_EQ(Control->HScrollBar()->GetTop(), 100 - h);
  // With no vertical bar beside it, the horizontal bar spans the whole width.
  EXPECT_EQ(Control->HScrollBar()->GetWidth(), 200);
  Show(300, 300);
  EXPECT_TRUE(HShown());
  EXPECT_TRUE(VShown());
  EXPECT_TRUE(Control->SizeGrip()->GetVisible());
  EXPECT_EQ(Control->SizeGrip()->GetLeft(), 200 - w);
  EXPECT_EQ(Control->SizeGrip()->GetTop(), 100 - h);
  EXPECT_EQ(Control->HScrollBar()->GetMax(), 299);
  EXPECT_EQ(Control->HScrollBar()->GetPageSize(), 200 - w);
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
  // Taller than the control even with no horizontal bar, so the vertical bar is needed in any
  // case.
  Show(200, 100 + h);
  EXPECT_TRUE(VShown());
}

TEST_F(ControlScrollBarsTest, AScrollStyleWithoutAKindNeverShowsThatBar) {
  Control->SetScrollBars(ssVertical);
  Show(500, 500);
  EXPECT_FALSE(HShown());
  // Content 500 wide overflows too, but the style rules that bar out. The size grip fills the
  // corner between two bars, so it stays hidden with one.
  EXPECT_TRUE(VShown());
  EXPECT_FALSE(Control->SizeGrip()->GetVisible());
}

TEST_F(ControlScrollBarsTest, DataThatPassedTheCheckIsAppliedWithoutRaising) {
  // Min -10, Max 5, page 12: a range of 16 is larger than the page, but Max is below it.
  Control->MinH = -10;
  // A width of 10 needs no horizontal bar, which would take room from the 12 pixels of height and
  // change the page.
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
  // SendMessage returns only after the window has handled the message, so the bars can be checked
  // at once.
  SendMessage(uiSettingsControllerWindow(), WM_SETTINGCHANGE, SPI_SETNONCLIENTMETRICS, 0);
  EXPECT_EQ(Control->HScrollBar()->GetHeight(), GetSystemMetrics(SM_CYHSCROLL));
  EXPECT_EQ(Control->VScrollBar()->GetWidth(), GetSystemMetrics(SM_CXVSCROLL));
}

TEST_F(ControlScrollBarsTest, OneWheelNotchScrollsTheSystemsLinesPerNotch) {
  Show(100, 500);
  // Gives 150, 150 on the screen, a point over the content and clear of the vertical bar at the
  // right.
  const TPoint p = Control->ClientToScreen(TPoint{50, 50});
  Host().MoveMouse(p.x, p.y);
  Host().Wheel(p.x, p.y, -120);
  Host().ProcessMessages();
  // One entry is expected for each line: a setting of 3 lines per notch gives three scLineDown
  // entries.
  ASSERT_EQ(static_cast<Integer>(Control->Scrolls.size()), Mouse->WheelScrollLines());
  for (const auto& s : Control->Scrolls) {
    EXPECT_EQ(s.first, sbVertical);
    EXPECT_EQ(s.second, scLineDown);
  }
  // Cleared so that entry 0 below comes from the upward notch.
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
  // Half of the 28-pixel square, 14, is taken off the distance before the speed is worked out. At
  // 700, 300 without a horizontal bar only the 100 pixels upward count: (100 - 14) div 5 + 1 is
  // 18, cut to 12. At 530, 700 without a vertical bar only the 30 pixels to the right count, which
  // gives 4.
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
  // With no direction the cursor depends on which bars there are: both, only the horizontal or
  // only the vertical.
  EXPECT_EQ(uiContentScrollCursor(dirNone, true, true), 2101);
  EXPECT_EQ(uiContentScrollCursor(dirNone, true, false), 2102);
  EXPECT_EQ(uiContentScrollCursor(dirNone, false, true), 2103);
  EXPECT_EQ(uiContentScrollCursor(dirUp, true, true), 2104);
  EXPECT_EQ(uiContentScrollCursor(dirLeft, true, true), 2107);
}

TEST_F(ControlScrollBarsTest, TheSettingsWindowLivesWhileAControlHasBars) {
  // The handle is kept because the function returns null once the control is gone. IsWindow on the
  // old handle then shows that the window was destroyed and not merely forgotten.
  HWND settings = uiSettingsControllerWindow();
  ASSERT_TRUE(IsWindow(settings));
  delete Control;
  Control = nullptr;
  EXPECT_EQ(uiSettingsControllerWindow(), nullptr);
  EXPECT_FALSE(IsWindow(settings));
}
