// What feeds a series and what a series feeds: labels, dependents and their notifications,
// functions over periods, series sources, groups, sample values and mark positions.
#include <gtest/gtest.h>

#include <vector>

#include "FormText.h"
#include "chart/series/ChartSeries.h"
#include "chart/base/PlotConst.h"
#include "chart/series/SeriesMarks.h"
#include "chart/series/SeriesPointer.h"
#include "chart/series/SeriesSupport.h"
#include "platform/rtl/Assertions.h"

namespace {

std::vector<double> Values(const TChartValueList* L) {
  std::vector<double> V;
  for (int i = 0; i < L->Count(); ++i) V.push_back(L->Value(i));
  return V;
}

// A function whose value is the number of source points in the range (the whole series: -1).
class TCountFunction : public TPlotFunction {
 public:
  using TPlotFunction::TPlotFunction;
  // A negative First stands for the whole source. Otherwise both ends are included, so 3 to 5
  // gives 3. Returning a count lets the tests read from the result which range was passed.
  double ComputeValue(TChartSeries* Source, int First, int Last) override {
    return First < 0 ? Source->PointCount() : Last - First + 1;
  }
};

class SeriesLinks : public testing::Test {
 protected:
  void SetUp() override { PlotAssignMessages(); }
};

}  // namespace

TEST_F(SeriesLinks, LabelsPadWithEmptyEntries) {
  TLabelsList L;
  L.PutLabel(0, "");
  EXPECT_EQ(L.Count(), 0) << "an empty text into an empty list stores nothing";
  // Indexes 0 to 2 are filled with empty entries first, so the text lands at 3 and the count
  // becomes 4.
  L.PutLabel(3, "T");
  ASSERT_EQ(L.Count(), 4);
  for (int i : {0, 1, 2}) EXPECT_FALSE(L.HasEntry(i)) << i;
  EXPECT_EQ(L.LabelAt(3), "T");
  EXPECT_EQ(L.LabelAt(0), "");
  EXPECT_EQ(L.LabelAt(10), "");
  // PutLabel inserts and does not replace: "T" moves from index 3 to 4.
  L.PutLabel(1, "");
  EXPECT_EQ(L.Count(), 5) << "an empty text inserts an empty entry once the list has entries";
  EXPECT_EQ(L.LabelAt(4), "T");
  TLabelsList Copy;
  // The copy must keep missing entries missing, not turn them into stored empty texts.
  Copy.Assign(L);
  EXPECT_EQ(Copy.Count(), 5);
  EXPECT_FALSE(Copy.HasEntry(1));
  EXPECT_EQ(Copy.LabelAt(4), "T");
}

TEST_F(SeriesLinks, DependentsFollowInsertsClearsDeletesAndOneRefreshPerBatch) {
  // Declared first, so that it outlives the follower, whose destruction clears its points.
  int Refreshes = 0;
  // Locals go in reverse order, so both dependents are destroyed before Source.
  TChartSeries Source(nullptr), Follower(nullptr), Computed(nullptr);
  Follower.SetDataSource(&Source);
  Computed.SetDataSource(&Source);
  // Computed owns the function and frees it, so the test does not delete it.
  auto* F = new TCountFunction(&Computed);
  Computed.SetPlotFunction(F);
  // A refresh clears the follower before it copies the points again, so counting clears counts
  // refreshes.
  Follower.OnClearValues = [&](TChartSeries*) { ++Refreshes; };

  Source.AddPoint(1, 10, "a", 0x0000FF);
  Source.AddPoint(2, 20, "b");
  EXPECT_EQ(Values(Follower.YValues()), (std::vector<double>{10, 20})) << "inserts are copied";
  EXPECT_EQ(Follower.Label(0), "a");
  EXPECT_EQ(Follower.StoredPointColor(0), 0x0000FF);
  EXPECT_EQ(Computed.PointCount(), 0) << "a series with a function copies no single points";

  // Clears up to here do not belong to the batch, so the count starts afresh.
  Refreshes = 0;
  Source.BeginUpdate();
  for (int i = 3; i < 8; ++i) Source.AddPoint(i, i * 10);
  EXPECT_EQ(Follower.PointCount(), 2) << "nothing is told while updating";
  Source.EndUpdate();
  EXPECT_EQ(Refreshes, 1) << "one refresh for the batch";
  EXPECT_EQ(Follower.PointCount(), 7);
  // The function got a negative First and returned the source's point count, 2 + 5 = 7, as a
  // single point.
  EXPECT_EQ(Values(Computed.YValues()), (std::vector<double>{7})) << "the function computed over the whole source";

  Source.DeletePoint(0);
  EXPECT_EQ(Values(Follower.XValues()), (std::vector<double>{2, 3, 4, 5, 6, 7}));
  // A run of deleted points tells no single index: the dependents take the points again
  // (told "delete -1", each dependent would have failed on deleting point -1).
  EXPECT_NO_THROW(Source.DeletePoints(0, 2));
  // Indexes 0 and 1 held X 2 and 3 after the single delete, so 4 to 7 remain.
  EXPECT_EQ(Values(Follower.XValues()), (std::vector<double>{4, 5, 6, 7}));

  // The trigger belongs to the follower, so each dependent decides for itself whether a cleared
  // source clears it too.
  Follower.RefreshTriggers.Exclude(RefreshOnClear);
  Source.ClearPoints();
  EXPECT_EQ(Follower.PointCount(), 4) << "without RefreshOnClear the follower keeps its points";
}

TEST_F(SeriesLinks, DataSourcesWithoutAChartAndGoingAway) {
  TChartSeries S(nullptr);
  // The message is compared as well as the type, hence try and catch; FAIL() covers the case where
  // nothing is thrown.
  try {
    S.SetDataSource(&S);
    FAIL();
  } catch (const ChartException& E) {
    EXPECT_EQ(E.Message(), "No ParentChart to validate DataSource");
  }
  // Made on the heap without an owner, so that it can be deleted while Follower still lives.
  auto* Source = new TChartSeries(nullptr);
  TChartSeries Follower(nullptr);
  Follower.SetDataSource(Source);
  EXPECT_EQ(Follower.DataSource(), Source);
  EXPECT_EQ(Follower.BindSource(Source, false), -1) << "a source is bound once";
  Source->AddValue(1);
  EXPECT_EQ(Follower.PointCount(), 1);
  // Destroying a source only unlinks it and leaves the follower's points, unlike
  // SetDataSource(nullptr) below, which clears them.
  delete Source;
  EXPECT_EQ(Follower.DataSource(), nullptr) << "a source going away leaves the list";
  EXPECT_EQ(Follower.PointCount(), 1) << "the points it took stay";
  Source = new TChartSeries(nullptr);
  Follower.SetDataSource(Source);
  Follower.SetDataSource(nullptr);
  EXPECT_EQ(Follower.DataSource(), nullptr);
  EXPECT_EQ(Follower.PointCount(), 0) << "dropping the current source clears a series without own data";
  Source->AddValue(5);
  EXPECT_EQ(Follower.PointCount(), 0) << "no longer a dependent";
  delete Source;
}

TEST_F(SeriesLinks, PeriodFunctionsComputeOverRangesAndAlwaysAdvance) {
  struct Case {
    double Period;
    TFunctionPeriodStyle Style;
    TFunctionPeriodAlign Align;
    std::vector<double> X, Y;
  };
  // Seven source points at X 0, 10, ... 60.
  const Case Cases[] = {
      // Ranges 0-2 and 3-5; the seventh point starts an incomplete range that adds nothing.
      {3, psNumPoints, TFunctionPeriodAlign::paCenter, {10, 40}, {3, 3}},
      {3, psNumPoints, TFunctionPeriodAlign::paFirst, {0, 30}, {3, 3}},
      {3, psNumPoints, TFunctionPeriodAlign::paLast, {20, 50}, {3, 3}},
      // A period that rounds to no points still takes one point per step.
      {0.5, psNumPoints, TFunctionPeriodAlign::paFirst, {0, 10, 20, 30, 40, 50, 60}, {1, 1, 1, 1, 1, 1, 1}},
      // Ranges of 25 along X: [0, 25) holds 0, 10, 20; [25, 50) 30, 40; [50, 75) 50, 60.
      {25, psRange, TFunctionPeriodAlign::paFirst, {0, 25, 50}, {3, 2, 2}},
  };
  // By number of points, 3 splits seven points into indexes 0-2 and 3-5, and the alignment picks
  // the X: 0 and 30 for first, 10 and 40 for centre, 20 and 50 for last. By range, the last
  // stretch [50, 75) still adds its value although the points end at 60.
  for (const Case& C : Cases) {
    TChartSeries Source(nullptr), Target(nullptr);
    for (int i = 0; i < 7; ++i) Source.AddPoint(i * 10, i);
    auto* F = new TCountFunction(&Target);
    F->SetPeriodStyle(C.Style);
    F->SetPeriodAlign(C.Align);
    // 0.5 rounds to 0 points, and a step of 0 would never reach the end of the source, so the step
    // is at least 1.
    F->SetPeriod(C.Period);
    Target.SetPlotFunction(F);
    Target.SetDataSource(&Source);
    Target.CopyValuesFrom(&Source);
    EXPECT_EQ(Values(Target.XValues()), C.X) << C.Period;
    EXPECT_EQ(Values(Target.YValues()), C.Y) << C.Period;
  }
  TCountFunction F(nullptr);
  EXPECT_THROW(F.SetPeriod(-1), ChartException);
  // The rejected period leaves the old value in place.
  EXPECT_EQ(F.GetPeriod(), 0);
}

TEST_F(SeriesLinks, GroupsAreActiveWhenAllTheirSeriesAre) {
  TSeriesGroups Groups(nullptr);
  auto* G = static_cast<TSeriesGroup*>(Groups.Add());
  EXPECT_EQ(G->GetName(), "Group1") << "named by the count with itself";
  EXPECT_EQ(G->GetActive(), gaYes) << "an empty group";
  TChartSeries A(nullptr), B(nullptr);
  G->Series()->Add(&A);
  G->Series()->Add(&B);
  // One active and one inactive series give gaSome; gaYes needs all of them and gaNo needs none.
  B.SetActive(false);
  EXPECT_EQ(G->GetActive(), gaSome);
  // gaSome does not say which series to switch, so setting it leaves A on and B off.
  G->SetActive(gaSome);
  EXPECT_TRUE(A.GetActive());
  EXPECT_FALSE(B.GetActive()) << "gaSome changes no series";
  G->SetActive(gaNo);
  EXPECT_EQ(G->GetActive(), gaNo);
  G->SetActive(gaYes);
  EXPECT_TRUE(A.GetActive() && B.GetActive());
}

TEST_F(SeriesLinks, SampleValuesAndPointerSizes) {
  TChartSeries S(nullptr);
  // A count of 0 asks for the default number, 25 for this series.
  S.FillSampleValues(0);
  EXPECT_EQ(S.PointCount(), 25);
  EXPECT_EQ(S.XValues()->Value(24), 24) << "positions 0 .. Count - 1 without a chart";
  EXPECT_FALSE(S.HasOwnData);
  for (int i = 0; i < 25; ++i) EXPECT_GE(S.YValues()->Value(i), 0);
  // A negative count is refused before the points are touched, so the 25 stay.
  EXPECT_THROW(S.FillSampleValues(-1), ChartException);
  EXPECT_EQ(S.PointCount(), 25);

  TSeriesPointer P(&S);
  try {
    P.SetHorizSize(0);
    FAIL();
  } catch (const ChartException& E) {
    EXPECT_EQ(E.Message(), "Pointer size must be greater than zero");
  }
  EXPECT_THROW(P.SetVertSize(-3), ChartException);
  // Both refused sizes leave the pointer at its default of 4.
  EXPECT_EQ(P.GetHorizSize(), 4);
}

TEST_F(SeriesLinks, UserPlacedMarkPositionsStayPutAndFollowTheirPoints) {
  TSeriesMarksPositions L;
  TSeriesMarkPosition P;
  P.TopLeft = {10, 10};
  // Storing at index 2 of an empty list pads 0 and 1 with null, so callers must test what Get
  // returns.
  L.StorePosition(2, P);
  EXPECT_EQ(L.Count(), 3);
  EXPECT_EQ(L.Get(0), nullptr);
  EXPECT_EQ(L.Get(2)->TopLeft.x, 10);
  L.Get(2)->UserPlaced = true;
  EXPECT_TRUE(L.AnyUserPlaced());
  TSeriesMarkPosition Fresh;
  Fresh.TopLeft = {99, 99};
  Fresh.ArrowStart = {5, 6};
  Fresh.KeepArrowStart = true;
  // StorePosition also writes to its argument: as the stored position is user-placed, Fresh comes
  // back with its top left of 10 in place of 99. KeepArrowStart lets the new arrow start of 5
  // through.
  L.StorePosition(2, Fresh);
  EXPECT_EQ(Fresh.TopLeft.x, 10) << "the placed position wins";
  EXPECT_EQ(Fresh.ArrowStart.x, 5) << "except a freshly computed arrow start it keeps";
  EXPECT_EQ(L.Get(7), nullptr);

  // Deleting points removes their positions; a series clears them with its points.
  TChartSeries S(nullptr);
  for (int i = 0; i < 3; ++i) S.AddValue(i);
  S.Marks()->Positions().StorePosition(2, P);
  // Removing point 0 moves the position stored at 2 down to 1, in step with its point.
  S.DeletePoint(0);
  EXPECT_NE(S.Marks()->Positions().Get(1), nullptr);
  S.ClearPoints();
  EXPECT_EQ(S.Marks()->Positions().Count(), 0);

  // Sorting moves a placed mark with its point: "c" (Y 3) goes from first to last, "a" (Y 1) from
  // second to first, "b" stays in the middle.
  S.AddPoint(0, 3, "c");
  S.AddPoint(1, 1, "a");
  S.AddPoint(2, 2, "b");
  // P was stored unplaced above; from here on it counts as placed by the user.
  P.UserPlaced = true;
  S.Marks()->Positions().StorePosition(0, P);
  // SetOrder only chooses the direction; the points move when Sort runs.
  S.YValues()->SetOrder(loAscending);
  S.YValues()->Sort();
  // The label confirms that the points themselves were reordered, otherwise the position checks
  // would prove nothing.
  ASSERT_EQ(S.Label(2), "c");
  ASSERT_NE(S.Marks()->Positions().Get(2), nullptr) << "the placed mark went with \"c\"";
  EXPECT_TRUE(S.Marks()->Positions().Get(2)->UserPlaced);
  EXPECT_EQ(S.Marks()->Positions().Get(2)->TopLeft.x, 10);
  EXPECT_EQ(S.Marks()->Positions().Get(0), nullptr) << "\"a\" had none";
  EXPECT_EQ(S.Marks()->Positions().Get(1), nullptr);
}

TEST_F(SeriesLinks, LegendTextsByStyleAndPercentages) {
  TChartSeries S(nullptr);
  S.AddPoint(1, 30, "a");
  S.AddPoint(2, -10, "");
  S.AddPoint(3, 60, "c");
  const std::string Sep(1, LegendColumnSeparator);
  struct Case {
    TLegendTextStyle Style;
    int Index;
    std::string Text;
  };
  // The total is 30 + 10 + 60 = 100, so each percentage equals its value. Point 1 has an empty
  // label, so its text is the value alone, without a separator.
  const Case Cases[] = {
      {ltsPlain, 0, "a"},
      {ltsLeftValue, 0, "30" + Sep + "a"},
      {ltsLeftValue, 1, "-10"},
      {ltsRightValue, 2, "c" + Sep + "60"},
      {ltsLeftPercent, 0, "30 %" + Sep + "a"},
      {ltsRightPercent, 1, "-10 %"},  // the legend keeps the sign (the total is of magnitudes: 100)
      {ltsXValue, 2, "3"},
      {ltsValue, 1, "-10"},
      {ltsPercent, 2, "60 %"},
      {ltsXAndValue, 0, "1" + Sep + "30"},
      {ltsXAndPercent, 0, "1" + Sep + "30 %"},
  };
  for (const Case& C : Cases) EXPECT_EQ(S.LegendText(C.Index, C.Style), C.Text) << int(C.Style);
  EXPECT_EQ(S.PercentString(1, false), "10 %") << "marks take the magnitude";
  EXPECT_EQ(S.PercentString(2, true), "60 % of 100");
  // The marks' MultiLine setting changes the separator before "of 100" from a space to a carriage
  // return.
  S.Marks()->SetMultiLine(true);
  EXPECT_EQ(S.PercentString(2, true), "60 %\rof 100");

  TChartSeries Zero(nullptr);
  Zero.AddPoint(0, 0, "z");
  Zero.AddPoint(1, 0, "y");
  // With a total of 0 there is nothing to divide by, and the share is given as 100 %.
  EXPECT_EQ(Zero.LegendText(1, ltsRightPercent), "y" + Sep + "100 %") << "all values 0";
}

TEST_F(SeriesLinks, AssignCopiesSettingsAndPointsAndFormsKeepSeveralSources) {
  TChartSeries A(nullptr), B(nullptr);
  A.AddPoint(5, 1, "p", 0x123456);
  A.AddPoint(6, 2);
  A.SetValueFormat("0.0");
  A.SetColorEachPoint(true);
  A.Identifier = "x";
  A.HasOwnData = true;
  B.Assign(&A);
  EXPECT_EQ(B.PointCount(), 2);
  EXPECT_EQ(B.Label(0), "p");
  EXPECT_EQ(B.StoredPointColor(0), 0x123456);
  EXPECT_EQ(B.GetValueFormat(), "0.0");
  EXPECT_TRUE(B.ColorEachPoint());
  EXPECT_EQ(B.Identifier, "x");

  // The stored text names the sources, so all the series share one owner in which those names can
  // be found. Owner also frees them.
  TComponent Owner(nullptr);
  auto* S1 = new TChartSeries(&Owner);
  S1->SetName("S1");
  auto* S2 = new TChartSeries(&Owner);
  S2->SetName("S2");
  auto* S3 = new TChartSeries(&Owner);
  S3->SetName("S3");
  S3->BindSource(S1, false);
  S3->BindSource(S2, false);
  const std::string Stored = Text(S3);
  EXPECT_NE(Stored.find("DataSources = (\n    'S1'\n    'S2')"), std::string::npos) << Stored;
  // The text describes a component called "S3", and one owner cannot hold two of that name, so the
  // first gives it up before S4 takes it.
  S3->SetName("Old");
  auto* S4 = new TChartSeries(&Owner);
  S4->SetName("S3");
  Read(S4, Stored);
  ASSERT_EQ(S4->DataSources()->Count(), 2);
  // The sources come back in the order they were bound.
  EXPECT_EQ((*S4->DataSources())[0], S1);
  EXPECT_EQ((*S4->DataSources())[1], S2);
  // Having S1 in the list is not enough: S4 gets this point only if loading also registered it as
  // a dependent of S1.
  S1->AddValue(9);
  EXPECT_EQ(S4->PointCount(), 1) << "a dependent of its sources after loading";
}
