// Axes: ranges, value-to-pixel mapping, the checks of their setters, label increments and the
// labels they draw, on a plain chart without series.
#include <cmath>
#include <functional>

#include "ChartFormSupport.h"
#include "ChartTestSupport.h"
#include "FormText.h"

namespace {

class ChartAxisTest : public ChartFormTest {
 protected:
  void SetUp() override {
    ChartFormTest::SetUp();
    Chart = std::make_unique<TChart>(nullptr);
    Chart->SetView3D(false);
  }
  void TearDown() override {
    Chart.reset();
    ChartFormTest::TearDown();
  }
  // A bottom axis placed over Pixels pixels from 0, its range Min .. Max, the chart's canvas on a
  // bitmap as in a draw cycle.
  TChartAxis* Bottom(double Min, double Max, int Pixels) {
    Surface.SetSize(Pixels + 10, 100);
    Chart->Canvas3D()->SetBufferedDisplay(false);
    Chart->Canvas3D()->BeginDraw(Surface.Canvas(), nullptr, clWhite, false, TRect{0, 0, Pixels + 10, 100});
    TChartAxis* a = Chart->BottomAxis;
    a->SetRange(Min, Max);
    a->StartPixel = 0;
    a->EndPixel = Pixels;
    a->RangeMin = a->Minimum;
    a->RangeMax = a->Maximum;
    a->UpdatePixelSize();
    return a;
  }
  std::unique_ptr<TChart> Chart;
  TBitmap Surface;
};

}  // namespace

TEST_F(ChartAxisTest, ValuesMapToPixelsAndFarOffValuesAreClamped) {
  TChartAxis* a = Bottom(0, 100, 400);
  EXPECT_EQ(a->PixelOf(25), 100);
  EXPECT_EQ(a->PixelToValue(100), 25);
  a->SetInverted(true);
  EXPECT_EQ(a->PixelOf(25), 300);
  a->SetInverted(false);
  a = Bottom(0, 1, 400);
  EXPECT_EQ(a->PixelOf(1e12), IsNTPlatform ? 67108863 : 32767);
  EXPECT_EQ(a->PixelOf(-1e12), IsNTPlatform ? -67108863 : -32767);
  // A zero range maps every value to the centre.
  a->RangeMin = a->RangeMax = 5;
  a->UpdateScales();
  EXPECT_TRUE(a->ZeroRange);
  EXPECT_EQ(a->PixelOf(1234), 200);
  // Logarithmic: values at or below 0 go to the start.
  a->SetLogarithmic(true);
  a->RangeMin = 0;
  a->RangeMax = 1000;
  a->UpdateScales();
  EXPECT_EQ(a->PixelOf(-3), a->StartPixel);
  EXPECT_EQ(Chart->LeftAxis->Horizontal, false);
}

TEST_F(ChartAxisTest, SettersCheckTheirValuesAndKeepTheOldOnes) {
  TChartAxis* a = Chart->BottomAxis;
  a->SetMaximum(10);
  EXPECT_THROW(a->SetMinimum(11), AxisException);
  EXPECT_EQ(a->Minimum, 0);
  EXPECT_THROW(a->SetMaximum(-1), AxisException);
  EXPECT_THROW(a->SetIncrement(-1), AxisException);
  EXPECT_THROW(a->SetLogarithmicBase(1), AxisException);
  EXPECT_THROW(a->SetLogarithmicBase(0), AxisException);
  EXPECT_EQ(a->LogarithmicBase, 10);
  EXPECT_THROW(a->SetLabelsSeparation(-1), AxisException);
  a->SetLabelsSeparation(0);
  EXPECT_EQ(a->LabelsSeparation, 0);
  try {
    a->SetMinimum(11);
  } catch (const AxisException& e) {
    EXPECT_STREQ(e.what(), "Axis Minimum Value must be <= Maximum");
  }
  a->SetRange(5, 1);
  EXPECT_EQ(a->Minimum, 1);
  EXPECT_EQ(a->Maximum, 5);
  EXPECT_FALSE(a->Automatic || a->AutomaticMinimum || a->AutomaticMaximum);
  a->SetRange(3, 3);
  EXPECT_EQ(a->Maximum, 3 + 1e-10);
  a->SetLabelsAngle(450);
  EXPECT_EQ(a->LabelsAngle, 90);
  // The 3-D percent raises the base exception, which is no axis exception.
  try {
    Chart->SetChart3DPercent(0);
    ADD_FAILURE();
  } catch (const AxisException&) {
    ADD_FAILURE() << "not an axis exception";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "3D effect percent must be between 1 and 100");
  }
  EXPECT_EQ(Chart->GetChart3DPercent(), 15);
}

TEST_F(ChartAxisTest, RoundedEndsMoveToMultiplesOfTheIncrement) {
  TChartAxis* a = Bottom(0, 97, 400);
  a->SetAutomatic(true);
  a->SetIncrement(10);
  a->MaximumRound = true;
  a->RangeMin = 0;
  a->RangeMax = 97;
  a->UpdateScales();
  a->RoundEnds();
  EXPECT_EQ(a->RangeMax, 100);
}

TEST_F(ChartAxisTest, TheLabelStepFitsTheLabelsAndStaysAFloatForHugeRanges) {
  // 0 .. 100 over 400 pixels in the test face: the widest sample label is "12.5" (the middle value
  // halved while whole), 20 pixels, so 400 / (20 + 2) gives 18 labels; integer labels (increment
  // 1) grow through 2 and 5 to 10.
  Chart->BottomAxis->LabelsFont()->SetName(kGdiTestFaceName);
  Chart->BottomAxis->LabelsFont()->SetHeight(-10);
  TChartAxis* a = Bottom(0, 100, 400);
  EXPECT_EQ(a->LabelStep(), 10);
  EXPECT_EQ(a->Increment, 0) << "the automatic increment is put back";
  // -1e20 .. 1e20: no conversion to an integer type anywhere; the step is a nice number.
  a = Bottom(-1e20, 1e20, 400);
  a->RoundFirstLabel = true;
  const double step = a->LabelStep();
  EXPECT_GT(step, 1e18);
  const double mantissa = step / std::pow(10, std::floor(std::log10(step)));
  EXPECT_TRUE(std::fabs(mantissa - 1) < 1e-9 || std::fabs(mantissa - 2) < 1e-9 || std::fabs(mantissa - 5) < 1e-9)
      << step;
  // And the labels of that range draw.
  TColumnStandIn series(nullptr);
  Chart->AddSeries(&series);
  series.AddPoint(-1e20, 1);
  series.AddPoint(1e20, 2);
  Chart->BottomAxis->SetAutomatic(true);
  auto b = Chart->RenderBitmap(clWhite, TRect{0, 0, 400, 250}, pf24bit);
  EXPECT_GE(Chart->BottomAxis->TickPixels.size(), 2u);
  Chart->RemoveSeries(&series);
}

TEST_F(ChartAxisTest, LabelsOffTheAxisEndsAreDroppedWhenAsked) {
  TColumnStandIn series(nullptr);
  Chart->AddSeries(&series);
  series.AddPoint(0, 1);
  series.AddPoint(100, 2);
  Chart->BottomAxis->SetRange(0, 100);
  Chart->LeftAxis->SetRange(0, 10);
  Chart->BottomAxis->AxisValuesFormat = "##0";
  auto b = Chart->RenderBitmap(clWhite, TRect{0, 0, 400, 250}, pf24bit);
  TChartAxis* a = Chart->BottomAxis;
  ASSERT_FALSE(a->TickPixels.empty());
  EXPECT_EQ(a->TickPixels.back(), a->StartPixel) << "label 0 at the start";
  a->SetLabelsOnAxis(false);
  b = Chart->RenderBitmap(clWhite, TRect{0, 0, 400, 250}, pf24bit);
  for (int p : a->TickPixels) {
    EXPECT_GT(p, a->StartPixel);
    EXPECT_LT(p, a->EndPixel);
  }
  // Multi-line labels split at their blanks.
  a->LabelsMultiLine = true;
  a->AxisValuesFormat = "0 'x'";
  EXPECT_EQ(a->ValueText(5), "5\rx");
  Chart->RemoveSeries(&series);
}

// After a draw on a flat chart whose plot rectangle is (10, 20, 370, 210) (pixel margins, no axes
// drawn), every axis maps values from its range onto that rectangle: 4 pixels a unit on the
// bottom axis (0 .. 90 over 10 .. 370), 10 on the left one (0 .. 19 over 20 .. 210). The
// horizontal use counts from the start pixel, the vertical use back from the end pixel, either
// swapped when inverted. In 3-D (depth 100 %) the depth is rnd(360 x 0.1) = 36 pixels and the
// orthogonal view takes it off the top, leaving a plot 154 pixels high.
TEST_F(ChartAxisTest, ValuesMapToPixelsByUseSideAndDepth) {
  const int far = IsNTPlatform ? 67108863 : 32767;
  const struct {
    const char* Name;
    std::function<void(TChart*)> Set;
    std::function<int(TChart*)> Pixel;
    int Expected;
  } cases[] = {
      {"bottom axis, horizontal use", nullptr, [](TChart* C) { return C->BottomAxis->XPixelOf(30); }, 130},
      {"bottom axis, vertical use", nullptr, [](TChart* C) { return C->BottomAxis->YPixelOf(30); }, 250},
      {"inverted bottom axis, horizontal use", [](TChart* C) { C->BottomAxis->SetInverted(true); },
       [](TChart* C) { return C->BottomAxis->XPixelOf(30); }, 250},
      {"inverted bottom axis, vertical use", [](TChart* C) { C->BottomAxis->SetInverted(true); },
       [](TChart* C) { return C->BottomAxis->YPixelOf(30); }, 130},
      {"left axis, vertical use", nullptr, [](TChart* C) { return C->LeftAxis->YPixelOf(5); }, 160},
      {"left axis, horizontal use", nullptr, [](TChart* C) { return C->LeftAxis->XPixelOf(5); }, 70},
      {"a far value, clamped", nullptr, [](TChart* C) { return C->BottomAxis->XPixelOf(1e8); }, far},
      {"a far value, clamped in vertical use", nullptr, [](TChart* C) { return C->BottomAxis->YPixelOf(1e8); }, -far},
      // An axis made while the axes list asks for unclamped positions keeps them: 10 + 4e8.
      {"a far value on an unclamped axis",
       [](TChart* C) {
         C->AxesList()->UnclampedPositions = true;
         static_cast<TChartAxis*>(C->CustomAxes()->Add())->SetHorizontal(true);
         C->CustomAxes()->Axis(0)->SetRange(0, 90);
       },
       [](TChart* C) { return C->CustomAxes()->Axis(0)->XPixelOf(1e8); }, 400000010},
      {"a far value on an unclamped axis, vertical use",
       [](TChart* C) {
         C->AxesList()->UnclampedPositions = true;
         static_cast<TChartAxis*>(C->CustomAxes()->Add())->SetHorizontal(true);
         C->CustomAxes()->Axis(0)->SetRange(0, 90);
       },
       [](TChart* C) { return C->CustomAxes()->Axis(0)->YPixelOf(1e8); }, 370 - 400000000},
      {"an axis made before the list asked stays clamped",
       [](TChart* C) { C->AxesList()->UnclampedPositions = true; },
       [](TChart* C) { return C->BottomAxis->XPixelOf(1e8); }, far},
      // Depth 0 .. 2 over 0 .. 36: 18 pixels a unit, 0.5 at 9, or at 27 counted from the back.
      {"depth axis", [](TChart* C) { C->SetView3D(true); }, [](TChart* C) { return C->DepthAxis->PixelOf(0.5); }, 9},
      {"depth axis inverted through its form, which inverts the other one too",
       [](TChart* C) {
         C->SetView3D(true);
         Read(C, "object Chart1: TChart\n  DepthAxis.Inverted = True\nend\n");
       },
       [](TChart* C) { return C->DepthTopAxis->PixelOf(0.5); }, 27},
      {"depth axis at a quarter of the plot height, rnd(38.5)",
       [](TChart* C) {
         C->SetView3D(true);
         Read(C, "object Chart1: TChart\n  DepthAxis.ZPosition = 25\nend\n");
       },
       [](TChart* C) { return C->DepthAxis->ZPixel; }, 38},
      {"a depth position of 0 is kept as 0.01 and ends on pixel 0",
       [](TChart* C) {
         C->SetView3D(true);
         C->DepthAxis->SetZPosition(0);
       },
       [](TChart* C) { return int(std::lround(C->DepthAxis->ZPosition * 100)) * 1000 + C->DepthAxis->ZPixel; }, 1000},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Chart = std::make_unique<TChart>(nullptr);
    Chart->SetName("Chart1");
    Chart->SetView3D(false);
    Chart->SetBevelOuter(bvNone);
    UsePixelPlot(Chart.get());
    Chart->SetChart3DPercent(100);
    Chart->DepthAxis->SetRange(0, 2);
    Chart->DepthTopAxis->SetRange(0, 2);
    if (c.Set) c.Set(Chart.get());
    Chart->RenderBitmap(clWhite, TRect{0, 0, 400, 250}, pf24bit);
    EXPECT_EQ(c.Pixel(Chart.get()), c.Expected);
  }
}
