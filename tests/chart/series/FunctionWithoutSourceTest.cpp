// A series fed by a function that makes its points from nothing; the engine's class grouping.
#include <gtest/gtest.h>

#include <vector>

#include "NoSourceFunctions.h"
#include "chart/axes/ChartAxis.h"
#include "chart/series/PlotEngine.h"
#include "platform/rtl/ClassGroups.h"
#include "chart/base/PlotConst.h"
#include "chart/chart/Chart.h"
#include "chart/series/BarSeries.h"
#include "chart/series/ChartSeries.h"
#include "chart/series/SeriesMarks.h"
#include "chart/series/SeriesSupport.h"
#include "support/HeadlessForms.h"

namespace {

std::vector<double> Ys(TChartSeries* S) {
  std::vector<double> v;
  for (int i = 0; i < S->PointCount(); ++i) v.push_back(S->YValues()->Value(i));
  return v;
}

using FunctionWithoutSource = HeadlessFormsTest;

// A function that needs no source replaces the series' points with its own, told to dependents as
// one change; a function that needs a source leaves a series without one as it is.
TEST_F(FunctionWithoutSource, RefreshFillsTheSeriesFromTheFunction) {
  PlotAssignMessages();
  // Declared before the chart: freeing its series clears the follower's points.
  int refreshes = 0, runs = 0;
  TChart Chart(nullptr);
  auto* S = new TChartSeries(&Chart);
  Chart.AddSeries(S);
  S->AddPoint(10, 5);
  S->AddPoint(11, 6);
  auto* Follower = new TChartSeries(&Chart);
  Chart.AddSeries(Follower);
  Follower->SetDataSource(S);
  Follower->OnClearValues = [&](TChartSeries*) { ++refreshes; };

  S->SetPlotFunction(NewSquaresFunction(S, &runs));
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(Ys(S), (std::vector<double>{0, 1, 4, 9})) << "the old points are cleared first";
  EXPECT_EQ(S->XValues()->Value(3), 3);
  EXPECT_EQ(refreshes, 1) << "one change for the whole refill";
  EXPECT_EQ(Ys(Follower), Ys(S));
  Chart.RefreshSeriesData(S);
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(Ys(S), (std::vector<double>{0, 1, 4, 9})) << "a second refresh does not add to the first";

  auto* T = new TChartSeries(&Chart);
  Chart.AddSeries(T);
  T->AddPoint(1, 7);
  T->SetPlotFunction(NewSourcedFunction(T));
  EXPECT_EQ(Ys(T), (std::vector<double>{7}));
}

// A function moved to another series feeds that one (its points made anew); the series it left
// keeps the points it has but no longer the function, and going away leaves the function to its
// new series. Moving it to the series it already feeds changes nothing.
TEST_F(FunctionWithoutSource, AFunctionAttachedToAnotherSeriesFeedsThatOne) {
  PlotAssignMessages();
  TChart Chart(nullptr);
  auto* A = new TChartSeries(&Chart);
  auto* B = new TChartSeries(&Chart);
  Chart.AddSeries(A);
  Chart.AddSeries(B);
  B->AddPoint(1, 7);
  int runs = 0;
  TPlotFunction* f = NewSquaresFunction(nullptr, &runs);
  A->SetPlotFunction(f);
  ASSERT_EQ(runs, 1);
  AttachFunction(f, A);
  EXPECT_EQ(runs, 1) << "attached where it is";
  EXPECT_EQ(A->PlotFunction(), f);

  AttachFunction(f, B);
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(Ys(B), (std::vector<double>{0, 1, 4, 9})) << "the new series' own point is replaced";
  EXPECT_EQ(B->PlotFunction(), f);
  EXPECT_EQ(FunctionParent(f), B);
  EXPECT_EQ(A->PlotFunction(), nullptr);
  EXPECT_EQ(Ys(A), (std::vector<double>{0, 1, 4, 9})) << "the old series keeps its points";
  Chart.RemoveSeries(A);
  delete A;
  Chart.RefreshSeriesData(B);
  EXPECT_EQ(runs, 3) << "the function outlives the series it left";
  EXPECT_EQ(Ys(B), (std::vector<double>{0, 1, 4, 9}));
}

// A function's gallery preview gives every series of the chart the gallery's look: four sample
// points, marks hidden, a colour per point, the palette's first colour for the first series and its
// fourth for the others; bars become gradient bars of 85 % width.
TEST_F(FunctionWithoutSource, AGalleryPreviewGivesEverySeriesTheGalleryLook) {
  PlotAssignMessages();
  TChart Chart(nullptr);
  auto* line = new TChartSeries(&Chart);
  auto* bars = new TBarSeries(&Chart);
  Chart.AddSeries(line);
  Chart.AddSeries(bars);
  for (TChartSeries* s : {line, static_cast<TChartSeries*>(bars)}) {
    s->AddPoint(1, 2);
    s->Marks()->SetVisible(true);
    s->SetSeriesColor(clBlack);
  }
  Chart.ChartPalette = {clRed, clLime, clBlue, clYellow, clFuchsia};
  int runs = 0;
  TPlotFunction* f = NewSquaresFunction(nullptr, &runs);
  PreviewFunctionGallery(f, &Chart);
  const TColor colours[] = {clRed, clYellow};
  int i = 0;
  for (TChartSeries* s : {line, static_cast<TChartSeries*>(bars)}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(s->PointCount(), 4);
    EXPECT_FALSE(s->Marks()->GetVisible());
    EXPECT_TRUE(s->ColorEachPoint());
    EXPECT_EQ(s->SeriesColor(), colours[i++]);
  }
  EXPECT_EQ(bars->GetBarStyle(), bsRectGradient);
  EXPECT_EQ(bars->GetBarWidthPercent(), 85);
  EXPECT_EQ(runs, 0) << "the function itself is not run";
  delete f;
}

}  // namespace

// The engine's start-up puts chart elements (series among them), functions and series sources in the
// controls' class group; the axes and marks are only registered for stored forms.
TEST(PlotEngineStart, GroupsChartClassesWithTheControls) {
  PlotEngineInitialization();
  const TClass controls = TControl::StaticClass();
  EXPECT_EQ(ClassGroupOf(controls), controls);
  EXPECT_EQ(ClassGroupOf(TChartSeries::StaticClass()), controls);
  EXPECT_EQ(ClassGroupOf(PlotFunctionClass()), controls);
  EXPECT_EQ(ClassGroupOf(PlotSeriesSourceClass()), controls);
  EXPECT_EQ(ClassGroupOf(TChartAxis::StaticClass()), nullptr);
  EXPECT_NE(GetClass("TChartAxis"), nullptr);
  PlotEngineFinalization();
  EXPECT_EQ(GetClass("TChartAxis"), nullptr);
  EXPECT_EQ(ClassGroupOf(TChartSeries::StaticClass()), controls) << "the grouping stays";
}

namespace {
class TDesignedSeries : public TChartSeries {
 public:
  using TChartSeries::TChartSeries;
  void SetDesigning() { FComponentState.Include(TComponentStateFlag::csDesigning); }
};
}  // namespace

// Without a source or function, a series being designed shows sample points unless it holds its own
// data; at run time it is left alone.
TEST_F(FunctionWithoutSource, ADesignedSeriesWithoutOwnDataShowsSamples) {
  PlotAssignMessages();
  TChart Chart(nullptr);
  auto* S = new TDesignedSeries(&Chart);
  Chart.AddSeries(S);
  Chart.RefreshSeriesData(S);
  EXPECT_EQ(S->PointCount(), 0) << "not at run time";
  S->SetDesigning();
  Chart.RefreshSeriesData(S);
  EXPECT_EQ(S->PointCount(), S->DefaultSampleCount());
  S->ClearPoints();
  S->AddPoint(1, 2);
  S->HasOwnData = true;
  Chart.RefreshSeriesData(S);
  EXPECT_EQ(S->PointCount(), 1) << "own data is kept";
}
