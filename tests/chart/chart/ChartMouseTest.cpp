// The two charts of the results page under the mouse, driven through the headless host's input as a
// user would: the histogram zooms by a left drag, undoes by a reverse drag, pans by a right drag and
// scrolls by the wheel; the distribution chart ignores all of it. Clicks reach the chart's events.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ChartFormSupport.h"
#include "FormText.h"
#include "platform/forms/Menus.h"

namespace {

double MouseHistogram(int i) { return 100 * std::exp(-(i - 90) * (i - 90) / 800.0) + 10; }

class ChartMouseTest : public ChartFormTest {
 protected:
  void SetUp() override {
    ChartFormTest::SetUp();
    MakeForm();
    FillLevel(LevelBar, 97, MouseHistogram);
    const int counts[10] = {0, 1, 3, 7, 12, 9, 6, 4, 2, 1};
    FillKorvex(KorvexBar, counts);
    Form->Show();
    Application->ProcessMessages();
  }
  // A drag with a button from one client point of the chart to another, in three moves.
  void Drag(TChart* C, TPoint From, TPoint To, TMouseButton Button) {
    const POINT a = ScreenOf(C, From.x, From.y), b = ScreenOf(C, To.x, To.y);
    Host().MoveMouse(a.x, a.y);
    Host().MouseDown(a.x, a.y, Button);
    Application->ProcessMessages();
    for (int k = 1; k <= 3; ++k) {
      Host().MoveMouse(a.x + (b.x - a.x) * k / 3, a.y + (b.y - a.y) * k / 3);
      Application->ProcessMessages();
    }
    Host().MouseUp(b.x, b.y, Button);
    Application->ProcessMessages();
  }
  TPoint PlotCentre(TChart* C) {
    return TPoint{(C->PlotRect.left + C->PlotRect.right) / 2, (C->PlotRect.top + C->PlotRect.bottom) / 2};
  }
};

}  // namespace

TEST_F(ChartMouseTest, TheHistogramZoomsToALeftDragAndUndoesOnAReverseOne) {
  TChart* c = Level;
  const int x0 = c->PlotRect.left + 40, x1 = c->PlotRect.left + 140;
  const int y0 = c->PlotRect.top + 10, y1 = c->PlotRect.bottom - 10;
  const double xa = c->BottomAxis->PixelToValue(x0), xb = c->BottomAxis->PixelToValue(x1);
  const double ya = c->LeftAxis->PixelToValue(y1), yb = c->LeftAxis->PixelToValue(y0);
  int zooms = 0, undos = 0;
  c->OnZoom = [&](TObject*) { ++zooms; };
  c->OnUndoZoom = [&](TObject*) { ++undos; };

  // A drag narrower than the 16-pixel minimum neither zooms nor undoes.
  Drag(c, TPoint{x0, y0}, TPoint{x0 + 10, y1}, mbLeft);
  EXPECT_EQ(zooms + undos, 0);
  EXPECT_TRUE(c->BottomAxis->Automatic);

  Drag(c, TPoint{x0, y0}, TPoint{x1, y1}, mbLeft);
  EXPECT_EQ(zooms, 1);
  EXPECT_TRUE(c->ZoomApplied);
  EXPECT_FALSE(c->Zoom()->Dragging);
  EXPECT_FALSE(c->BottomAxis->Automatic);
  EXPECT_NEAR(c->BottomAxis->Minimum, xa, 1e-9);
  EXPECT_NEAR(c->BottomAxis->Maximum, xb, 1e-9);
  EXPECT_NEAR(c->LeftAxis->Minimum, ya, 1e-9);
  EXPECT_NEAR(c->LeftAxis->Maximum, yb, 1e-9);
  EXPECT_FALSE(c->ScalesRestorable);

  // Right to left: back to the automatic scales.
  Drag(c, TPoint{x1, y0}, TPoint{x0, y1}, mbLeft);
  EXPECT_EQ(undos, 1);
  EXPECT_FALSE(c->ZoomApplied);
  EXPECT_TRUE(c->BottomAxis->Automatic);
  EXPECT_TRUE(c->LeftAxis->Automatic);
  EXPECT_TRUE(c->ScalesRestorable);

  // Horizontal zooming spans the plot from top to bottom whatever the mouse does.
  c->Zoom()->Direction = tzdHorizontal;
  c->Zoom()->Animated = true;
  const double fullLo = c->LeftAxis->PixelToValue(c->PlotRect.bottom), fullHi = c->LeftAxis->PixelToValue(c->PlotRect.top);
  int paints = 0;
  c->OnAfterDraw = [&](TObject*) { ++paints; };
  Drag(c, TPoint{x0, y0 + 20}, TPoint{x1, y0 + 22}, mbLeft);
  EXPECT_EQ(zooms, 2);
  EXPECT_NEAR(c->BottomAxis->Minimum, xa, 1e-9);
  EXPECT_NEAR(c->LeftAxis->Minimum, fullLo, 1e-9);
  EXPECT_NEAR(c->LeftAxis->Maximum, fullHi, 1e-9);
  EXPECT_GE(paints, c->Zoom()->AnimatedSteps - 1) << "each animation step is painted";
}

TEST_F(ChartMouseTest, ARightDragPansTheHistogramAndThePopupMenuOpensOnRelease) {
  TChart* c = Level;
  auto* menu = new TPopupMenu(Form);
  auto* item = new TMenuItem(menu);
  item->SetCaption("Copy");
  menu->Items()->Add(item);
  c->SetPopupMenu(menu);
  int popups = 0;
  Application->OnIdle = [&](TObject*, bool& Done) {
    Done = false;
    if (menu->PopupWindow() != nullptr && IsWindowVisible(menu->PopupWindow()->WindowHandle())) {
      ++popups;
      Host().PressKey(VK_ESCAPE);
    }
  };
  c->BottomAxis->SetRange(0, 100);
  c->LeftAxis->SetRange(0, 200);
  Application->ProcessMessages();
  const TPoint from = PlotCentre(c);
  const double step = c->BottomAxis->PixelToValue(from.x + 20) - c->BottomAxis->PixelToValue(from.x);
  int scrolls = 0;
  c->OnScroll = [&](TObject*) { ++scrolls; };
  Drag(c, from, TPoint{from.x + 20, from.y}, mbRight);
  EXPECT_NEAR(c->BottomAxis->Minimum, -step, 1e-9);
  EXPECT_NEAR(c->BottomAxis->Maximum, 100 - step, 1e-9);
  EXPECT_NEAR(c->LeftAxis->Minimum, 0, 1e-9) << "no vertical move, no vertical pan";
  EXPECT_EQ(scrolls, 3);
  EXPECT_FALSE(c->Panning()->Dragging);
  EXPECT_EQ(popups, 1) << "the release of the right button opens the chart's menu after the pan";
  // The pan saved the scales once; undoing brings back the range set before it.
  c->UndoZoom();
  EXPECT_NEAR(c->BottomAxis->Minimum, 0, 1e-9);
  EXPECT_NEAR(c->BottomAxis->Maximum, 100, 1e-9);

  // Leaving the plot ends the pan.
  const double before = c->BottomAxis->Minimum;
  Drag(c, from, TPoint{c->PlotRect.right + 6, from.y}, mbRight);
  EXPECT_FALSE(c->Panning()->Dragging);
  EXPECT_LT(c->BottomAxis->Minimum, before);
  EXPECT_EQ(popups, 2);
  Application->OnIdle = nullptr;
}

TEST_F(ChartMouseTest, TheWheelScrollsTheHistogramsVerticalAxis) {
  TChart* c = Level;
  c->LeftAxis->SetRange(0, 100);
  c->SetFocus();  // the wheel goes to the focus window
  const POINT at = ScreenOf(c, PlotCentre(c).x, PlotCentre(c).y);
  Host().Wheel(at.x, at.y, -WHEEL_DELTA);
  Application->ProcessMessages();
  EXPECT_NEAR(c->LeftAxis->Minimum, 3, 1e-9);
  EXPECT_NEAR(c->LeftAxis->Maximum, 103, 1e-9);
  Host().Wheel(at.x, at.y, WHEEL_DELTA);
  Application->ProcessMessages();
  EXPECT_NEAR(c->LeftAxis->Minimum, 0, 1e-9);
  // An OnAllowScroll that refuses keeps the axis where it is.
  c->OnAllowScroll = [](TChartAxis*, double&, double&, bool& Allow) { Allow = false; };
  Host().Wheel(at.x, at.y, -WHEEL_DELTA);
  Application->ProcessMessages();
  EXPECT_NEAR(c->LeftAxis->Minimum, 0, 1e-9);
}

// A wheel click is a pan of the vertical axes: it reports itself through OnScroll and the first
// one of a series of wheel clicks, zooms and pans saves the view, which the reverse drag brings back.
// Steps: 'd' wheel down, 'u' wheel up, 'z' a left-drag zoom.
TEST_F(ChartMouseTest, AWheelScrollIsAPanThatTheReverseDragUndoes) {
  enum TRefuse { kNone, kEvery, kLeft };  // the axes OnAllowScroll says no to
  struct TCase {
    const char* Steps;
    TRefuse Refuse;
    std::vector<double> ScrolledTo;  // the left axis' minimum at each OnScroll
    double Min, Max;                 // the left axis after the steps
    bool Restorable;
  };
  const double zoomed = std::nan("");  // a value the zoom gave, not checked
  // 3 % of a range of 100 per click; the range keeps its size.
  const TCase cases[] = {
      {"dd", kNone, {3, 6}, 6, 106, false},
      {"du", kNone, {3, 0}, 0, 100, false},
      {"ud", kNone, {-3, 0}, 0, 100, false},
      {"dz", kNone, {3}, zoomed, zoomed, false},
      {"zd", kNone, {zoomed}, zoomed, zoomed, false},
      {"d", kEvery, {}, 0, 100, true},
      {"d", kLeft, {0}, 0, 100, false},  // the right axis still scrolls
  };
  TChart* c = Level;
  const TPoint centre = PlotCentre(c);
  const TPoint from{c->PlotRect.left + 40, c->PlotRect.top + 10}, to{c->PlotRect.left + 140, c->PlotRect.bottom - 10};
  for (const TCase& k : cases) {
    SCOPED_TRACE(std::string(k.Steps) + " refused " + std::to_string(k.Refuse));
    c->LeftAxis->SetRange(0, 100);
    c->RightAxis->SetRange(0, 50);
    c->BottomAxis->SetRange(0, 200);
    c->SetFocus();
    Application->ProcessMessages();
    std::vector<double> scrolledTo;
    c->OnScroll = [&](TObject*) { scrolledTo.push_back(c->LeftAxis->Minimum); };
    if (k.Refuse != kNone)
      c->OnAllowScroll = [&](TChartAxis* A, double&, double&, bool& Allow) {
        Allow = k.Refuse == kLeft && A != c->LeftAxis;
      };
    for (const char* step = k.Steps; *step; ++step) {
      const POINT at = ScreenOf(c, centre.x, centre.y);
      if (*step == 'z') Drag(c, from, to, mbLeft);
      else Host().Wheel(at.x, at.y, *step == 'd' ? -WHEEL_DELTA : WHEEL_DELTA);
      Application->ProcessMessages();
    }
    EXPECT_EQ(scrolledTo.size(), k.ScrolledTo.size());
    for (size_t i = 0; i < std::min(scrolledTo.size(), k.ScrolledTo.size()); ++i) {
      if (!std::isnan(k.ScrolledTo[i])) {
        EXPECT_NEAR(scrolledTo[i], k.ScrolledTo[i], 1e-9) << i;
      }
    }
    if (!std::isnan(k.Min)) {
      EXPECT_NEAR(c->LeftAxis->Minimum, k.Min, 1e-9);
      EXPECT_NEAR(c->LeftAxis->Maximum, k.Max, 1e-9);
    }
    EXPECT_EQ(c->ScalesRestorable, k.Restorable);
    EXPECT_EQ(c->SavedScales.empty(), k.Restorable) << "the view is saved exactly when undo has something to do";
    if (k.Refuse == kLeft) {
      EXPECT_NEAR(c->RightAxis->Minimum, 1.5, 1e-9) << "3 % of the right axis' 50";
    }

    // The user's undo: a left drag up and to the left. The view before the first step comes back.
    Drag(c, to, from, mbLeft);
    EXPECT_TRUE(c->ScalesRestorable);
    EXPECT_NEAR(c->LeftAxis->Minimum, 0, 1e-9);
    EXPECT_NEAR(c->LeftAxis->Maximum, 100, 1e-9);
    EXPECT_NEAR(c->BottomAxis->Minimum, 0, 1e-9);
    EXPECT_NEAR(c->BottomAxis->Maximum, 200, 1e-9);
    EXPECT_NEAR(c->RightAxis->Minimum, 0, 1e-9);
    EXPECT_NEAR(c->RightAxis->Maximum, 50, 1e-9);
    c->OnScroll = nullptr;
    c->OnAllowScroll = nullptr;
  }
}

// The wheel goes to the control with the keyboard: a chart gets it by a click, as every control
// the user points at does, and by Tab from the one before it.
TEST_F(ChartMouseTest, AClickOrTabGivesAChartTheKeyboardAndWithItTheWheel) {
  // Shown, the form hands the keyboard to its first chart.
  EXPECT_TRUE(Level->Focused());
  const POINT korvex = ScreenOf(Korvex, PlotCentre(Korvex).x, PlotCentre(Korvex).y);
  Host().Click(korvex.x, korvex.y);
  Application->ProcessMessages();
  EXPECT_TRUE(Korvex->Focused());
  Host().PressKey(VK_TAB);
  Application->ProcessMessages();
  EXPECT_TRUE(Level->Focused()) << "Tab goes round to the other chart";
  Level->LeftAxis->SetRange(0, 100);
  const POINT at = ScreenOf(Level, PlotCentre(Level).x, PlotCentre(Level).y);
  Host().Wheel(at.x, at.y, -WHEEL_DELTA);
  Application->ProcessMessages();
  EXPECT_NEAR(Level->LeftAxis->Minimum, 3, 1e-9);
  EXPECT_NEAR(Level->LeftAxis->Maximum, 103, 1e-9);
  // A right click, which opens a chart's menu, takes the keyboard too.
  Host().Click(korvex.x, korvex.y, TMouseButton::Right);
  Application->ProcessMessages();
  EXPECT_TRUE(Korvex->Focused());
  // Being a tab stop is a chart's default: a form description says so only to turn it off.
  TChart fresh(nullptr);
  EXPECT_EQ(Text(&fresh).find("TabStop"), std::string::npos);
  fresh.SetTabStop(false);
  EXPECT_NE(Text(&fresh).find("TabStop = False"), std::string::npos);
}

// On a form the arrow keys belong to the chart (its own key handler sees them and the keyboard
// stays), while Tab still leads on to the next control.
TEST_F(ChartMouseTest, ArrowKeysStayWithTheChartAndTabLeavesIt) {
  Level->SetFocus();
  Application->ProcessMessages();
  std::vector<Word> seen;
  Level->OnKeyDown = [&](TObject*, Word& Key, TShiftState) { seen.push_back(Key); };
  for (Word key : {VK_RIGHT, VK_DOWN, VK_LEFT, VK_UP}) {
    Host().PressKey(key);
    Application->ProcessMessages();
    EXPECT_TRUE(Level->Focused()) << "arrow " << key << " moved the keyboard away";
  }
  EXPECT_EQ(seen, (std::vector<Word>{VK_RIGHT, VK_DOWN, VK_LEFT, VK_UP}));
  Host().PressKey(VK_TAB);
  Application->ProcessMessages();
  EXPECT_TRUE(Korvex->Focused());
  EXPECT_EQ(seen.size(), 4u) << "Tab is the form's, not the chart's";
}

// Colours the chart shows may be system colours: when they change, every chart on the form draws
// itself again (its buffered picture would otherwise keep the old ones).
TEST_F(ChartMouseTest, ASystemColourChangeRedrawsEveryChartOnTheForm) {
  int level = 0, korvex = 0;
  Level->OnAfterDraw = [&](TObject*) { ++level; };
  Korvex->OnAfterDraw = [&](TObject*) { ++korvex; };
  Application->ProcessMessages();
  ASSERT_EQ(level + korvex, 0) << "nothing else asks for a drawing";
  SendMessage(Form->Handle(), WM_SYSCOLORCHANGE, 0, 0);
  Application->ProcessMessages();
  EXPECT_EQ(level, 1);
  EXPECT_EQ(korvex, 1);
}

TEST_F(ChartMouseTest, TheDistributionChartIgnoresZoomPanAndWheel) {
  TChart* c = Korvex;
  const TPoint centre = PlotCentre(c);
  Drag(c, centre, TPoint{centre.x + 80, centre.y + 60}, mbLeft);
  Drag(c, centre, TPoint{centre.x + 40, centre.y}, mbRight);
  c->SetFocus();
  const POINT at = ScreenOf(c, centre.x, centre.y);
  Host().Wheel(at.x, at.y, -WHEEL_DELTA);
  Application->ProcessMessages();
  for (TChartAxis* a : {c->BottomAxis, c->LeftAxis}) EXPECT_TRUE(a->Automatic);
  EXPECT_FALSE(c->ZoomApplied);
  EXPECT_TRUE(c->ScalesRestorable);
}

TEST_F(ChartMouseTest, ClicksReachTheChartsEvents) {
  TChart* c = Korvex;
  TChartSeries* bars = KorvexBar;
  const TPoint top{bars->ScreenX(4), bars->ScreenY(4) + 5};  // inside the tallest bar
  // A bar of a series without click events counts as the chart rectangle.
  EXPECT_EQ(c->FindClickedPart(top, true).Part, pkChartRect);
  EXPECT_EQ(c->FindClickedPart(top, false).Part, pkSeries);
  EXPECT_EQ(c->FindClickedPart(top, false).ValueIndex, 4);
  EXPECT_EQ(c->FindClickedPart(TPoint{2, 2}, false).Part, pkNone);

  int series = 0, background = 0, index = -1;
  c->OnClickSeries = [&](TCustomChart*, TChartSeries*, int I, TMouseButton, TShiftState, int, int) {
    ++series;
    index = I;
  };
  const POINT p = ScreenOf(c, top.x, top.y);
  Host().Click(p.x, p.y);
  Application->ProcessMessages();
  EXPECT_EQ(series, 1);
  EXPECT_EQ(index, 4);
  // A background handler that passes the click on sees it twice.
  c->OnClickSeries = nullptr;
  c->OnClickBackground = [&](TCustomChart* C, TMouseButton, TShiftState, int, int) {
    ++background;
    C->MouseCancelled = false;
  };
  Host().Click(p.x, p.y);
  Application->ProcessMessages();
  EXPECT_EQ(background, 2);
  // On the histogram a click in the plot starts a zoom, which the release ends.
  const TPoint inside = PlotCentre(Level);
  EXPECT_EQ(Level->FindClickedPart(inside, true).Part, pkChartRect);
  const POINT q = ScreenOf(Level, inside.x, inside.y);
  Host().MouseDown(q.x, q.y);
  Application->ProcessMessages();
  EXPECT_TRUE(Level->Zoom()->Dragging);
  Host().MouseUp(q.x, q.y);
  Application->ProcessMessages();
  EXPECT_FALSE(Level->Zoom()->Dragging);
}
