// A series on a chart: the colour it takes on joining, palettes, leaving the chart, its legend
// symbol, its visible range and pages.
#include <gtest/gtest.h>

#include "ChartFormSupport.h"
#include "FormText.h"
#include "chart/chart/ChartPalettes.h"
#include "chart/series/SeriesMarks.h"

namespace {

// A series whose legend box cannot be drawn.
class TFailingLegendSeries : public TChartSeries {
 public:
  using TChartSeries::TChartSeries;
  // Throws in the middle of drawing a legend symbol, so that a test can see what state
  // DrawLegendSymbol leaves the chart in.
  void DrawLegendRect(int ValueIndex, const TRect& Rect) override { throw ChartException("no room"); }
};

}  // namespace

TEST_F(ChartFormTest, SeriesTakeFreeColoursOnJoiningAndFollowPaletteChanges) {
  MakeForm();
  // The distribution chart stores palette 11; a series without a colour of its own takes its
  // first free colour and keeps following the chart.
  auto* A = new TChartSeries(Form);
  A->SetName("A");
  Korvex->AddSeries(A);
  // The stored colour stays clDefault while SeriesColor() gives the palette's. That difference is
  // what marks the series as following the chart.
  EXPECT_EQ(A->StoredSeriesColor(), clDefault);
  // KorvexBar is on the chart already, but it is grey, so entry 0 is still free.
  EXPECT_EQ(A->SeriesColor(), PaletteColors(11)[0]);
  auto* B = new TChartSeries(Form);
  Korvex->AddSeries(B);
  EXPECT_EQ(B->SeriesColor(), PaletteColors(11)[1]) << "the first colour is taken";
  EXPECT_EQ(Text(A).find("SeriesColor"), std::string::npos) << "a following colour is not stored";
  Korvex->SetColorPaletteIndex(4);
  EXPECT_EQ(A->SeriesColor(), PaletteColors(4)[0]);
  EXPECT_EQ(B->SeriesColor(), PaletteColors(4)[1]);
  EXPECT_EQ(KorvexBar->SeriesColor(), clGray) << "a series with its own colour keeps it";
  // Palette 0 has no colours, so the chart's own list becomes empty and the default palette steps
  // in.
  Korvex->SetColorPaletteIndex(0);
  EXPECT_TRUE(Korvex->ChartPalette.empty());
  EXPECT_EQ(A->SeriesColor(), DefaultPaletteColor(0));
  A->SetColorEachPoint(true);
  A->AddValue(1);
  A->AddValue(2);
  EXPECT_EQ(A->PointColor(1), Korvex->PaletteColorOf(1)) << "points take the chart's palette";
}

TEST_F(ChartFormTest, SeriesLeaveTheirChartWhenDetachedOrFreed) {
  MakeForm();
  auto* S = new TChartSeries(Form);
  Level->AddSeries(S);
  Level->AddSeries(S);
  EXPECT_EQ(Level->SeriesCount(), 2) << "listed once";
  // S was never given a name; the default one matches its place, second in the list.
  EXPECT_EQ(S->NameOrDefault(), "Series2");
  EXPECT_EQ(S->GetParentComponent(), Level);
  // A new parent moves the series: Level goes from 2 to 1 and Korvex from 1 to 2, so it is not
  // listed by both.
  S->SetParentComponent(Korvex);
  EXPECT_EQ(Level->SeriesCount(), 1);
  EXPECT_EQ(Korvex->SeriesCount(), 2);
  EXPECT_EQ(S->ParentChart(), Korvex);
  // The chart must drop a freed series from its list, or it would keep a dangling pointer.
  delete S;
  EXPECT_EQ(Korvex->SeriesCount(), 1);
  EXPECT_EQ(Korvex->SeriesAt(0), KorvexBar);
}

TEST_F(ChartFormTest, ALegendSymbolThatFailsLeavesTheChartRepainting) {
  MakeForm();
  auto* S = new TFailingLegendSeries(Form);
  Korvex->AddSeries(S);
  S->AddValue(1);
  // Has to be on beforehand, or the same check after the throw would prove nothing.
  ASSERT_TRUE(Korvex->RepaintOnChange);
  EXPECT_THROW(S->DrawLegendSymbol(0, TRect{0, 0, 10, 10}), ChartException);
  EXPECT_TRUE(Korvex->RepaintOnChange) << "restored even though drawing failed";
}

TEST_F(ChartFormTest, VisibleRangeAndPagesFollowTheAxes) {
  MakeForm();
  int Counts[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  FillKorvex(KorvexBar, Counts);
  Korvex->Draw();
  KorvexBar->CalcVisibleRange();
  EXPECT_EQ(KorvexBar->FirstVisible, 0);
  EXPECT_EQ(KorvexBar->LastVisible, 9);
  // The points stand at 0 to 9. A range from 2.5 to 6 leaves out 0, 1 and 2, and the point at 6,
  // right on the edge, still counts.
  Korvex->BottomAxis->SetRange(2.5, 6);
  Korvex->Draw();
  KorvexBar->CalcVisibleRange();
  EXPECT_EQ(KorvexBar->FirstVisible, 3);
  EXPECT_EQ(KorvexBar->LastVisible, 6);
  // Pages count from 1. Four points a page split the ten into 0-3, 4-7 and 8-9, so page 3 starts
  // at (3 - 1) * 4 = 8.
  Korvex->Pages()->SetMaxPointsPerPage(4);
  Korvex->Pages()->SetCurrent(3);
  int First, Last;
  KorvexBar->PageRange(First, Last);
  EXPECT_EQ(First, 8);
  EXPECT_EQ(Last, 9) << "the last page holds the rest";
}
