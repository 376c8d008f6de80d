// A series' point store: adding points with colours and labels as the measurement fills its two
// bar series, clearing, deleting and the colour each point takes.
#include <gtest/gtest.h>

#include <vector>

#include "chart/series/ChartSeries.h"
#include "chart/base/PlotConst.h"
#include "chart/base/PlotPalette.h"
#include "platform/rtl/Assertions.h"

namespace {

// A TColor keeps red in its lowest byte and blue in its third, so 0x0000FF is red and 0xFF0000 is
// blue.
constexpr TColor Red = 0x0000FF, Yellow = 0x00FFFF, Blue = 0xFF0000;

}  // namespace

TEST(ChartSeriesPoints, DefaultColouredPointsMakeNoColourListAndTakeTheSeriesColour) {
  TChartSeries S(nullptr);
  S.SetSeriesColor(Blue);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(S.AddPoint(i, i * 2), i);
  EXPECT_FALSE(S.HasColorList());
  EXPECT_EQ(S.LabelCount(), 0);
  EXPECT_EQ(S.PointColor(1), Blue);
  // The first real colour makes the list: three clDefault, the colour, a trailing clDefault.
  EXPECT_EQ(S.AddPoint(3, 9, "", Red), 3);
  ASSERT_EQ(S.ColorListCount(), 5);
  for (int i : {0, 1, 2, 4}) EXPECT_EQ(S.StoredPointColor(i), clDefault) << i;
  EXPECT_EQ(S.StoredPointColor(3), Red);
  // Making the list leaves the earlier points unchanged: their stored clDefault is resolved on
  // reading and still gives the series colour.
  for (int i : {0, 1, 2}) EXPECT_EQ(S.PointColor(i), Blue);
  EXPECT_EQ(S.PointColor(3), Red);
}

TEST(ChartSeriesPoints, TheMeasurementFillsAHistogramAndADistributionOnEveryRun) {
  TChartSeries Histogram(nullptr), Distribution(nullptr);
  Distribution.SetAutomaticColor(Blue);
  // The second run moves the threshold from 100 to 180, so a colour left over from the first would
  // show: point 179 was yellow then and must be red now.
  for (int Run = 0; Run < 2; ++Run) {
    const int Threshold = Run == 0 ? 100 : 180;
    Histogram.ClearPoints();
    Distribution.ClearPoints();
    // The heights stay within 0 to 49 and first reach 49 at i = 7, the maximum checked below.
    for (int i = 0; i < 256; ++i) Histogram.AddPoint(i, (i * 7) % 50, "", i < Threshold ? Red : Yellow);
    const char* Labels[] = {"0-10%", "10-20%", "20-30%", "30-40%", "40-50%",
                            "50-60%", "60-70%", "70-80%", "80-90%", "90-100%"};
    // Labels passed with clDefault make no colour list. The heights 1 to 10 add up to the 55
    // checked below.
    for (int i = 0; i < 10; ++i) Distribution.AddPoint(i, i + 1, Labels[i], clDefault);

    EXPECT_EQ(Histogram.PointCount(), 256);
    EXPECT_EQ(Histogram.ColorListCount(), 257) << "made at the first point, one entry longer";
    EXPECT_EQ(Histogram.PointColor(Threshold - 1), Red);
    EXPECT_EQ(Histogram.PointColor(Threshold), Yellow);
    EXPECT_EQ(Histogram.YValues()->MaxValue(), 49);
    EXPECT_EQ(Histogram.XValues()->MinValue(), 0);
    EXPECT_EQ(Histogram.XValues()->MaxValue(), 255);

    EXPECT_FALSE(Distribution.HasColorList());
    EXPECT_EQ(Distribution.Label(9), "90-100%");
    EXPECT_EQ(Distribution.PointColor(4), Blue);
    EXPECT_EQ(Distribution.YValues()->Total(), 55);
  }
}

TEST(ChartSeriesPoints, LabelsPadAndOrderDecidesTheIndex) {
  TChartSeries S(nullptr);
  S.AddPoint(0, 1);
  S.AddPoint(1, 1);
  // The first label comes with the third point, so index 0 must read as empty, and so must index
  // 7, past the last point, instead of failing.
  EXPECT_EQ(S.AddPoint(2, 1, "third"), 2);
  EXPECT_EQ(S.Label(0), "");
  EXPECT_EQ(S.Label(2), "third");
  EXPECT_EQ(S.Label(7), "");

  TChartSeries Sorted(nullptr), Unsorted(nullptr);
  // The X list is ascending unless told otherwise, so 2 goes in before 5 at index 0; with loNone
  // it is appended at index 1.
  Unsorted.XValues()->SetOrder(loNone);
  Sorted.AddPoint(5, 50, "five");
  EXPECT_EQ(Sorted.AddPoint(2, 20, "two"), 0);
  EXPECT_EQ(Sorted.YValues()->Value(0), 20);
  EXPECT_EQ(Sorted.Label(1), "five");
  Unsorted.AddPoint(5, 50);
  EXPECT_EQ(Unsorted.AddPoint(2, 20), 1);
}

TEST(ChartSeriesPoints, ValuesBlanksAndTheBeforeAddVeto) {
  TChartSeries S(nullptr);
  // Only the value is given; the point's position becomes its X, so the third point has X 2.
  for (int i = 0; i < 3; ++i) S.AddValue(10 * i);
  EXPECT_EQ(S.XValues()->Value(2), 2);
  EXPECT_EQ(S.AddBlank("gap"), 3);
  EXPECT_TRUE(S.IsNullPoint(3));
  EXPECT_FALSE(S.IsNullPoint(0));
  S.OnBeforeAdd = [](TChartSeries*) { return false; };
  EXPECT_EQ(S.AddPoint(9, 9), -1);
  EXPECT_EQ(S.PointCount(), 4);

  TChartSeries H(nullptr);
  // A horizontal series swaps the roles: the values 7 and 8 go to the X list and the positions to
  // the Y list.
  H.SetHorizontal();
  H.AddValue(7);
  H.AddValue(8);
  EXPECT_EQ(H.XValues()->Value(1), 8);
  EXPECT_EQ(H.YValues()->Value(1), 1);
}

TEST(ChartSeriesPoints, AfterAddFiresOutsideUpdatesOnly) {
  TChartSeries S(nullptr);
  std::vector<int> Added;
  S.OnAfterAdd = [&](TChartSeries*, int Index) { Added.push_back(Index); };
  S.AddPoint(1, 1);
  S.BeginUpdate();
  S.AddPoint(2, 2);
  S.EndUpdate();
  S.AddPoint(0, 0);
  // X 1 lands at index 0, and X 0 later sorts in front of it, at 0 again. The point added between
  // BeginUpdate and EndUpdate would have reported 1, and EndUpdate does not report it afterwards.
  EXPECT_EQ(Added, (std::vector<int>{0, 0}));
}

TEST(ChartSeriesPoints, ClearResetsEverythingAndFiresEvenWhenEmpty) {
  // Declared first, so that it outlives the series, whose destruction clears its points once more.
  int Cleared = 0;
  TChartSeries S(nullptr);
  S.OnClearValues = [&](TChartSeries*) { ++Cleared; };
  S.ClearPoints();
  EXPECT_EQ(Cleared, 1);
  S.AddPoint(0, 1, "a", Red);
  S.FirstVisible = 0;
  S.LastVisible = 0;
  S.ClearPoints();
  EXPECT_EQ(Cleared, 2);
  EXPECT_EQ(S.PointCount(), 0);
  EXPECT_FALSE(S.HasColorList());
  EXPECT_EQ(S.LabelCount(), 0);
  EXPECT_EQ(S.FirstVisible, -1);
  EXPECT_EQ(S.LastVisible, -1);
}

TEST(ChartSeriesPoints, DeletesCheckBothBoundsAndKeepListsAligned) {
  PlotAssignMessages();
  TChartSeries S(nullptr);
  for (int i = 0; i < 3; ++i) S.AddPoint(i, i, "p" + std::to_string(i), i == 1 ? Red : clDefault);
  for (int Bad : {3, -1}) {
    try {
      S.DeletePoint(Bad);
      FAIL() << Bad;
    } catch (const ChartException& E) {
      EXPECT_EQ(E.Message(), "Series Delete: ValueIndex " + std::to_string(Bad) + " out of bounds (0 to 2).");
    }
  }
  EXPECT_EQ(S.PointCount(), 3);
  // Label, colour and X must all shift down together: the red point p1 moves from index 1 to 0.
  S.DeletePoint(0);
  EXPECT_EQ(S.Label(0), "p1");
  EXPECT_EQ(S.PointColor(0), Red);
  EXPECT_EQ(S.XValues()->Value(0), 1);

  // Three runs are refused: an empty one, one starting below 0, and one whose end 1 + 2 passes the
  // count of 2. None of them removes a point.
  EXPECT_THROW(S.DeletePoints(0, 0), EAssertionFailed);
  EXPECT_THROW(S.DeletePoints(-1, 1), EAssertionFailed);
  EXPECT_THROW(S.DeletePoints(1, 2), EAssertionFailed);
  EXPECT_EQ(S.PointCount(), 2);
  S.DeletePoints(0, 2);
  EXPECT_EQ(S.PointCount(), 0);
  EXPECT_EQ(S.ColorListCount(), 1) << "only the trailing entry past the points is left";
  EXPECT_EQ(S.StoredPointColor(0), clDefault);
}

TEST(ChartSeriesPoints, ColourRulesAndSortingMoveColoursAndLabels) {
  InstallDefaultPalette();
  TChartSeries S(nullptr);
  S.SetAutomaticColor(Blue);
  S.SetSeriesColor(Blue);  // equal to the automatic colour: still following the chart
  S.SetAutomaticColor(Yellow);
  EXPECT_EQ(S.SeriesColor(), Yellow);
  S.AddPoint(0, 3, "c");
  S.AddPoint(1, 1, "a", Red);
  S.AddPoint(2, 2, "b");
  // Points stored as clDefault now take the palette colour of their index, while a colour given to
  // a point still wins.
  S.SetColorEachPoint(true);
  EXPECT_EQ(S.PointColor(0), DefaultPaletteColor(0));
  EXPECT_EQ(S.PointColor(2), DefaultPaletteColor(2));
  EXPECT_EQ(S.PointColor(1), Red);
  // Sorting by the Y values 3, 1, 2 gives the order a, b, c, so the red point with X 1 comes
  // first.
  S.YValues()->SetOrder(loAscending);
  S.YValues()->Sort();
  EXPECT_EQ(S.Label(0), "a");
  EXPECT_EQ(S.StoredPointColor(0), Red);
  EXPECT_EQ(S.XValues()->Value(0), 1);
  EXPECT_EQ(S.Label(2), "c");
}
