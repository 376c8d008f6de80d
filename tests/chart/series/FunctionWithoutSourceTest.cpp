// A series fed by a function that makes its points from nothing; the engine's class grouping.
#include <gtest/gtest.h>

#include <vector>

#include "NoSourceFunctions.h"
#include "chart/axes/ChartAxis.h"
#include "chart/series/PlotEngine.h"
#include "platform/rtl/ClassGroups.h"
#include "chart/base/PlotConst.h"
#include "chart/chart/Chart.h"
#include "chart/series/ChartSeries.h"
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
  TChart Chart(nullptr);
  auto* S = new TChartSeries(&Chart);
  Chart.AddSeries(S);
  S->AddPoint(10, 5);
  S->AddPoint(11, 6);
  auto* Follower = new TChartSeries(&Chart);
  Chart.AddSeries(Follower);
  Follower->SetDataSource(S);
  int refreshes = 0;
  Follower->OnClearValues = [&](TChartSeries*) { ++refreshes; };

  int runs = 0;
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
