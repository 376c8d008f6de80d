// Axes: ranges, value-to-pixel mapping, the checks of their setters, label increments and the
// labels they draw, on a plain chart without series.
#include <cmath>

#include "ChartFormSupport.h"
#include "ChartTestSupport.h"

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
