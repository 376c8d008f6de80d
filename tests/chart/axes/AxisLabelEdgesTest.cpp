// Axis labels at their edges, in the fixed-advance test face on a chart whose bottom axis maps
// value V to pixel V: overlap dropping of series labels and their ticks, the exponent form, and a
// label that OnDrawLabel suppresses.
#include <string>
#include <vector>

#include "ChartFormSupport.h"
#include "ChartTestSupport.h"
#include "platform/gdi/Text.h"

namespace {

class AxisLabelEdgesTest : public PlainChartTest {
 protected:
  void SetUp() override {
    PlainChartTest::SetUp();
    Chart->SetMarginUnits(muPixels);
    for (int side = 0; side < 4; ++side) Chart->SetMargin(side, 0);
    Chart->BackWall()->SetVisible(false);
    Chart->Title()->SetVisible(false);
    Chart->LeftAxis->SetVisible(false);
    Chart->Legend()->SetVisible(false);
    for (TChartAxis* a : {Chart->BottomAxis, Chart->RightAxis}) {
      a->LabelsFont()->SetName(kGdiTestFaceName);
      a->LabelsFont()->SetHeight(-10);  // 5 pixels a character
    }
    Series = new TColumnStandIn(nullptr);
    Chart->AddSeries(Series);
  }
  void TearDown() override {
    Chart->RemoveSeries(Series);
    delete Series;
    PlainChartTest::TearDown();
  }
  // Values of the labels the bottom axis drew in the last draw.
  std::vector<double> DrawnLabels() {
    std::vector<double> v;
    TAxisItems* items = Chart->BottomAxis->ItemsList.get();
    for (int i = 0; i < items->Count(); ++i) v.push_back((*items)[i]->GetValue());
    return v;
  }
  TColumnStandIn* Series = nullptr;
};

}  // namespace

TEST_F(AxisLabelEdgesTest, SeriesLabelsThatOverlapAreDroppedButKeepTheirTicksWhenAsked) {
  // Labels 40 pixels wide with separation 10: the second, 30 pixels on, has half size
  // (40 + 8) / 2 = 24 and 30 - 24 < 20, so it is dropped; the third, 45 on, fits; a short one far
  // off fits too. The fitting is measured from the last label drawn, not the dropped one.
  Series->AddPoint(100, 1, "AAAAAAAA");
  Series->AddPoint(130, 1, "BBBBBBBB");
  Series->AddPoint(145, 1, "CCCCCCCC");
  Series->AddPoint(200, 1, "DD");
  Chart->BottomAxis->SetRange(0, 400);
  ASSERT_EQ(Chart->BottomAxis->LabelsSeparation, 10);
  Draw(400, 100);
  ASSERT_EQ(Chart->BottomAxis->StartPixel, 0);
  ASSERT_EQ(Chart->BottomAxis->EndPixel, 400);
  EXPECT_EQ(DrawnLabels(), (std::vector<double>{100, 145, 200}));
  EXPECT_EQ(Chart->BottomAxis->TickPixels, (TAxisTicks{100, 145, 200}));
  // Without TickOnLabelsOnly every point in range gets its tick, the dropped one too.
  Chart->BottomAxis->SetTickOnLabelsOnly(false);
  Draw(400, 100);
  EXPECT_EQ(DrawnLabels(), (std::vector<double>{100, 145, 200}));
  EXPECT_EQ(Chart->BottomAxis->TickPixels, (TAxisTicks{100, 130, 145, 200}));
  // Separation 0 drops nothing.
  Chart->BottomAxis->SetLabelsSeparation(0);
  Draw(400, 100);
  EXPECT_EQ(DrawnLabels(), (std::vector<double>{100, 130, 145, 200}));
}

TEST_F(AxisLabelEdgesTest, TheExponentFormRaisesASmallerExponentAndDropsTheE) {
  // The right axis aligns its labels left: "1.5E3" is the mantissa's three boxes, then one
  // smaller box one pixel after them, raised.
  Chart->BottomAxis->SetVisible(false);
  Chart->RightAxis->SetVisible(true);
  Chart->RightAxis->SetRange(0, 100);
  TAxisItem* item = Chart->RightAxis->ItemsList->AddItem(50, "1.5E3");
  item->Font()->SetName(kGdiTestFaceName);  // an item draws in its own font
  item->Font()->SetHeight(-10);
  Chart->RightAxis->SetLabelsExponent(true);
  Series->SetVertAxis(aRightAxis);
  Series->AddPoint(0, 0);
  auto b = Draw(200, 200);
  const int x0 = Chart->RightAxis->LabelsPixel;
  TBitmap labels;
  labels.SetPixelFormat(pf24bit);
  labels.SetSize(200 - x0, 200);
  labels.Canvas()->CopyRect(TRect{0, 0, 200 - x0, 200}, b->Canvas(), TRect{x0, 0, 200, 200});
  const TRect all = Ink(labels, RGB(0, 0, 0));
  ASSERT_LT(all.left, all.right) << "the label was drawn";
  // Column runs of ink along the label's rows.
  std::vector<std::pair<int, int>> runs;  // first column, width
  for (int x = all.left; x < all.right; ++x) {
    bool ink = false;
    for (int y = all.top; y < all.bottom && !ink; ++y) ink = ColorToRGB(labels.Canvas()->Pixels(x, y)) == RGB(0, 0, 0);
    if (ink && (runs.empty() || runs.back().first + runs.back().second != x)) runs.push_back({x, 0});
    if (ink) ++runs.back().second;
  }
  ASSERT_EQ(runs.size(), 4u) << "three mantissa boxes and one exponent box, no E";
  for (int i = 0; i < 3; ++i) EXPECT_EQ(runs[i].second, 4) << i;
  EXPECT_EQ(runs[3].first, runs[0].first + 15 + 1) << "one pixel after the mantissa";
  EXPECT_LT(runs[3].second, 4) << "a smaller face";
  auto rows = [&](int x) {
    TRect r{0, 200, 0, -1};
    for (int y = 0; y < 200; ++y)
      if (ColorToRGB(labels.Canvas()->Pixels(x, y)) == RGB(0, 0, 0)) r.top = std::min<int>(r.top, y), r.bottom = y + 1;
    return r;
  };
  const TRect m = rows(runs[0].first), e = rows(runs[3].first);
  EXPECT_LT(e.top, m.top) << "raised";
  EXPECT_LT(e.bottom - e.top, m.bottom - m.top);
  // Without the exponent form the E is drawn: five boxes.
  Chart->RightAxis->SetLabelsExponent(false);
  b = Draw(200, 200);
  labels.Canvas()->CopyRect(TRect{0, 0, 200 - x0, 200}, b->Canvas(), TRect{x0, 0, 200, 200});
  EXPECT_EQ(Ink(labels, RGB(0, 0, 0)).right - Ink(labels, RGB(0, 0, 0)).left, 5 * 5 - 1);
}

TEST_F(AxisLabelEdgesTest, OnDrawLabelSuppressesTheTextButNotTheShapeOrTheTick) {
  Chart->BottomAxis->SetRange(0, 400);
  TAxisItem* item = Chart->BottomAxis->ItemsList->AddItem(200, "WWWW");
  item->SetTransparent(false);
  item->SetColor(clRed);
  item->Brush()->SetColor(clRed);
  item->Pen()->SetVisible(false);
  Series->AddPoint(0, 0);
  int calls = 0;
  Chart->BottomAxis->OnDrawLabel = [&](TChartAxis*, int&, int&, int&, AnsiString& Text, bool& DrawLabel) {
    ++calls;
    EXPECT_EQ(Text, "WWWW");
    DrawLabel = false;
  };
  auto b = Draw(400, 100);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Chart->BottomAxis->TickPixels, (TAxisTicks{200}));
  const TRect red = Ink(*b, RGB(255, 0, 0));
  ASSERT_LT(red.left, red.right) << "the item's box is drawn";
  EXPECT_LE(red.left, 200 - 10);
  EXPECT_GE(red.right, 200 + 10);
  for (int y = red.top; y < red.bottom; ++y)
    for (int x = red.left; x < red.right; ++x)
      ASSERT_EQ(ColorToRGB(b->Canvas()->Pixels(x, y)), RGB(255, 0, 0)) << "no text in the box at " << x << "," << y;
  // Let through, the text shows inside the box.
  Chart->BottomAxis->OnDrawLabel = nullptr;
  b = Draw(400, 100);
  int ink = 0;
  for (int y = red.top; y < red.bottom; ++y)
    for (int x = red.left; x < red.right; ++x) ink += ColorToRGB(b->Canvas()->Pixels(x, y)) == RGB(0, 0, 0);
  EXPECT_GT(ink, 0);
}

// Mark labels on the right axis take the room of the widest shown mark text of the active series:
// the plot ends at 400 - that width - 7 (the axis line of 2 and 1, the tick of 4). Marks "ab" and
// "abcdefgh" are 10 and 40 pixels: with both shown the plot ends at 353 and no label reaches the
// chart's last column; with the wide one hidden on its point only "ab" counts (383). An inactive
// series, whose 60-pixel mark would push the plot to 333, counts in neither.
TEST_F(AxisLabelEdgesTest, MarkLabelsTakeTheRoomOfTheWidestShownMarkText) {
  TColumnStandIn idle(nullptr);
  Chart->AddSeries(&idle);
  for (TChartSeries* s : {static_cast<TChartSeries*>(Series), static_cast<TChartSeries*>(&idle)}) {
    s->SetVertAxis(aRightAxis);
    s->Marks()->SetVisible(true);
  }
  Series->AddPoint(100, 1, "ab");
  Series->AddPoint(200, 2, "abcdefgh");
  idle.AddPoint(100, 1, "abcdefghijkl");
  idle.SetActive(false);
  Chart->RightAxis->SetLabelStyle(talMark);
  auto b = Draw(400, 100);
  EXPECT_EQ(Chart->PlotRect.right, 353);
  for (int y = 0; y < 100; ++y) EXPECT_NE(ColorToRGB(b->Canvas()->Pixels(399, y)), RGB(0, 0, 0)) << y;
  Series->Marks()->Items().Item(1)->SetVisible(false);
  Draw(400, 100);
  EXPECT_EQ(Chart->PlotRect.right, 383);
  Chart->RemoveSeries(&idle);
}
