// The chart library's free routines: palette, date steps, hit tests, turned corners, index sort
// and text routines.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "chart/base/PlotDateSteps.h"
#include "chart/base/PlotHitTests.h"
#include "chart/base/PlotIndexSort.h"
#include "chart/base/PlotPalette.h"
#include "chart/base/PlotTextUtils.h"
#include "platform/rtl/DateTime.h"

namespace {

// Pins down the chart's free routines with literal values, with results worked out in Python, or
// against a second, simpler computation made in the test itself. Dates are day counts with the
// time of day as the fraction, so this helper builds them by adding a date and an hour. The
// palette and CalendarStart are globals: the date tests that snap or step across the calendar set
// CalendarStart where they depend on it, and the palette test puts the built-in colours back when
// it ends.
TDateTime At(Word Y, Word M, Word D, Word H = 0) { return EncodeDate(Y, M, D) + EncodeTime(H, 0, 0, 0); }

}  // namespace

TEST(ChartPalette, IndicesWrapAroundTheInstalledPalette) {
  InstallDefaultPalette();
  EXPECT_EQ(DefaultPaletteColor(0), 0x0000FF);
  // The index is taken modulo the palette length: with 20 colours, 20 wraps to 0 and 35 to 15.
  // With the two colours installed further down, 3 wraps to 1.
  EXPECT_EQ(DefaultPaletteColor(20), 0x0000FF);
  EXPECT_EQ(DefaultPaletteColor(35), 0x000000);
  EXPECT_EQ(DefaultPaletteColor(11), 0x008080);
  InstallDefaultPalette({0x123456, 0x654321});
  EXPECT_EQ(DefaultPaletteColor(3), 0x654321);
  InstallDefaultPalette({0x123456});  // one colour means "the built-in palette"
  EXPECT_EQ(DefaultColors.size(), 20u);
  EXPECT_EQ(DefaultPaletteColor(19), 0xA4A0A0);
  // Unlike a single colour, an explicitly passed empty vector is kept as an empty palette. There
  // is no length to wrap by, so an index answers clNone.
  InstallDefaultPalette(std::vector<TColor>{});
  EXPECT_EQ(DefaultPaletteColor(4), clNone);
  InstallDefaultPalette();
}

TEST(ChartDateSteps, StepTableLookups) {
  // Sizes are in days, so 1.0 / 86400 is one second. The answer is the next larger step, even for
  // a size that is itself a step: 1 gives 2, while 0.9 gives 1. Sizes beyond either end of the
  // table, 400 and 1e-13, both give 365.
  EXPECT_DOUBLE_EQ(NextCalendarStep(1.0 / 86400), 5.0 / 86400);
  EXPECT_DOUBLE_EQ(NextCalendarStep(400), 365);
  EXPECT_DOUBLE_EQ(NextCalendarStep(1e-13), 365);
  EXPECT_DOUBLE_EQ(NextCalendarStep(1), 2);
  EXPECT_DOUBLE_EQ(NextCalendarStep(0.9), 1);
  EXPECT_DOUBLE_EQ(NextCalendarStep(182), 365);
  EXPECT_EQ(DateTimeStepIndex(15), 20);
  EXPECT_EQ(DateTimeStepIndex(1.0 / 24), 12);
  // The index lookup needs a size that matches a step; 16 days is close to the 15 of index 20 but
  // is not taken for it.
  EXPECT_EQ(DateTimeStepIndex(16), NoDateTimeStep);
  EXPECT_EQ(DateTimeStepIndex(1.0 / 86400000000.0), 0);
}

TEST(ChartDateSteps, SnapDropsTheTimeAndMovesToTheStepStart) {
  InitCalendarStart();
  EXPECT_EQ(CalendarStart, 2.0);
  const TDateTime V = At(2024, 3, 20, 18);
  // Step 20 is the half month: the 20th goes back to the 15th, and the 14th to the 1st.
  EXPECT_EQ(SnapDateToStep(V, 20), At(2024, 3, 15));
  EXPECT_EQ(SnapDateToStep(At(2024, 3, 14, 6), 20), At(2024, 3, 1));
  EXPECT_EQ(SnapDateToStep(V, 23), At(2024, 3, 1));
  EXPECT_EQ(SnapDateToStep(V, 26), At(2024, 1, 1));
  EXPECT_EQ(SnapDateToStep(V, 16), At(2024, 3, 20));
  EXPECT_EQ(SnapDateToStep(2.0, 26), 2.0);
  // 1.75 lies before CalendarStart and comes back whole, time of day included. 2.0 is 1 January
  // 1900, already the start of its year.
  EXPECT_EQ(SnapDateToStep(1.75, 26), 1.75);
}

TEST(ChartDateSteps, CalendarStepsMatchPythonDatetime) {
  InitCalendarStart();
  // Start, step index, forward, expected: days since 1899-12-30 computed with Python's datetime.
  struct Case { double From; int Step; bool Forward; double To; };
  // Steps 21 to 25 move by 1, 2, 3, 4 and 6 months and land on the first of the month; step 26
  // moves a year and keeps the day. For example, November 2023 plus 6 months is 1 May 2024.
  const Case Cases[] = {
      {45306, 21, false, 45261},  // 2024-01-15 -> 2023-12-01
      {45245, 25, true, 45413},   // 2023-11-15 -> 2024-05-01
      {45087, 26, true, 45453},   // 2023-06-10 -> 2024-06-10
      {45382, 22, false, 45292},  // 2024-03-31 -> 2024-01-01
      {45280, 23, true, 45352},   // 2023-12-20 -> 2024-03-01
      {45292, 24, false, 45170},  // 2024-01-01 -> 2023-09-01
      {36865, 21, true, 36892},   // 2000-12-05 -> 2001-01-01
  };
  for (const Case& C : Cases) {
    TDateTime V = C.From + 0.5;  // the time of day is dropped
    // The size passed is 0, so with the calendar on the distance must come from the step index
    // alone.
    StepDateTime(true, C.Forward, V, C.Step, 0);
    EXPECT_EQ(V, C.To) << C.From << " step " << C.Step;
  }
}

TEST(ChartDateSteps, HalfMonthsAndPlainSteps) {
  TDateTime V = At(2024, 3, 20);
  const TDateTime Back[] = {At(2024, 3, 15), At(2024, 3, 1), At(2024, 2, 15), At(2024, 2, 1)};
  for (TDateTime Expected : Back) {
    // The size of 15 is not subtracted: 15 days before 20 March would be 5 March, but the
    // half-month step stops at the 15th and then at the 1st.
    StepDateTime(true, false, V, 20, 15);
    EXPECT_EQ(V, Expected);
  }
  V = At(2024, 12, 20);
  StepDateTime(true, true, V, 20, 15);
  EXPECT_EQ(V, At(2025, 1, 1));
  StepDateTime(true, true, V, 20, 15);
  EXPECT_EQ(V, At(2025, 1, 15));

  // Plain steps add or subtract the given amount and keep the time of day, here the .25, whereas
  // calendar steps drop it.
  V = 100.25;
  StepDateTime(true, true, V, 16, 1);
  EXPECT_EQ(V, 101.25);
  StepDateTime(true, false, V, 16, 3);
  EXPECT_EQ(V, 98.25);
  StepDateTime(false, true, V, 21, 30);  // without calendar a month is the plain amount
  EXPECT_EQ(V, 128.25);

  V = At(2024, 2, 29);  // a leap day a year on falls back to the month's last day
  StepDateTime(true, true, V, 26, 365);
  EXPECT_EQ(V, At(2025, 2, 28));
}

TEST(ChartHitTests, PolygonTriangleAndEllipse) {
  const TPoint Square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  // The last argument is the highest index, not the count, so four corners pass 3 and -1 means no
  // corners. Points on the left and top edges count as inside, those on the right and bottom edges
  // do not.
  for (TPoint P : {TPoint{5, 5}, TPoint{0, 5}, TPoint{5, 0}}) EXPECT_TRUE(PolygonContains(P, Square, 3));
  for (TPoint P : {TPoint{10, 5}, TPoint{5, 10}, TPoint{-1, 5}}) EXPECT_FALSE(PolygonContains(P, Square, 3));
  EXPECT_FALSE(PolygonContains({5, 5}, Square, -1));
  EXPECT_TRUE(TriangleContains({5, 5}, 0, 10, 10, 0));
  EXPECT_FALSE(TriangleContains({1, 1}, 0, 10, 10, 0));
  // A box without height contains no point, not even one on its own line.
  for (int X = -2; X <= 12; ++X) EXPECT_FALSE(EllipseContains({X, 0}, 0, 0, 10, 0));
  EXPECT_TRUE(EllipseContains({5, 5}, 0, 0, 10, 10));
  // The outline itself belongs to the ellipse: (0, 5) gives exactly 1 in the ellipse equation,
  // while (1, 1) gives 0.64 + 0.64 = 1.28 and is out.
  EXPECT_TRUE(EllipseContains({0, 5}, 0, 0, 10, 10));
  EXPECT_FALSE(EllipseContains({1, 1}, 0, 0, 10, 10));
}

TEST(ChartHitTests, PolygonAgreesWithABruteForceRaster) {
  // A concave star-like polygon; a point is inside when a ray to the right crosses an odd number of
  // half-open edges, counted here with exact rational arithmetic.
  const TPoint Poly[] = {{2, 1}, {30, 4}, {14, 12}, {28, 27}, {3, 22}, {9, 13}};
  const int High = 5;
  for (int Y = -1; Y <= 29; ++Y)
    for (int X = -1; X <= 32; ++X) {
      int Crossings = 0;
      for (int I = 0, J = High; I <= High; J = I++) {
        const TPoint A = Poly[I], B = Poly[J];
        // Including only the lower y of an edge makes a ray through a corner count it once where
        // the outline passes on, and leaves horizontal edges out altogether.
        if ((A.y <= Y && Y < B.y) || (B.y <= Y && Y < A.y)) {
          // X < A.x + (B.x - A.x)(Y - A.y)/(B.y - A.y), without division.
          long long Num = (long long)(B.x - A.x) * (Y - A.y), Den = B.y - A.y;
          long long L = (long long)(X - A.x) * Den;
          // Multiplying both sides by a negative Den turns the comparison round.
          if (Den > 0 ? L < Num : L > Num) ++Crossings;
        }
      }
      EXPECT_EQ(PolygonContains({X, Y}, Poly, High), Crossings % 2 == 1) << X << "," << Y;
    }
}

TEST(ChartHitTests, TheCrossingProductWrapsAt32Bits) {
  // (0 - 100000) x (50000 - 100000) = 5e9 wraps to 705032704, so the edge crosses at x 92949.7
  // instead of 50000: a point at x 60000 counts as inside, one at 95000 does not.
  const TPoint Tri[] = {{0, 0}, {100000, 100000}, {0, 100000}};
  EXPECT_TRUE(PolygonContains({60000, 50000}, Tri, 2));
  EXPECT_FALSE(PolygonContains({95000, 50000}, Tri, 2));
  EXPECT_TRUE(PolygonContains({20000, 50000}, Tri, 2));
}

TEST(ChartHitTests, RotatedCornersMatchPythonRound) {
  // Expected corners computed with Python's round (halves to even) and math.sin/cos.
  struct Case { TRect R; int Angle; TPoint Expected[4]; };
  // Corners turn counter-clockwise on screen about the centre. In the first case the centre is
  // (50, 25), and the corner (0, 0) lies at (-50, -25) from it; turned by 90 degrees that is (-25,
  // 50), giving (25, 75). The centre is a whole number: the 180 degree case turns about (0, 4),
  // not (0.5, 4.5).
  const Case Cases[] = {
      {{0, 0, 100, 50}, 90, {{25, 75}, {25, -25}, {75, -25}, {75, 75}}},
      {{0, 0, 100, 50}, 45, {{-3, 43}, {68, -28}, {103, 7}, {32, 78}}},
      {{10, 20, 31, 41}, 30, {{6, 26}, {25, 16}, {35, 34}, {17, 45}}},
      {{-7, -3, 8, 12}, 180, {{7, 11}, {-8, 11}, {-8, -4}, {7, -4}}},
      {{0, 0, 3, 1}, 270, {{1, -1}, {1, 2}, {0, 2}, {0, -1}}},
      {{5, 5, 6, 6}, 60, {{5, 5}, {6, 4}, {6, 5}, {6, 6}}},
  };
  for (const Case& C : Cases) {
    const auto P = RotatedCorners(C.R, C.Angle);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(P[size_t(i)].x, C.Expected[i].x) << C.Angle << " corner " << i;
      EXPECT_EQ(P[size_t(i)].y, C.Expected[i].y) << C.Angle << " corner " << i;
    }
  }
}

TEST(ChartIndexSort, SortsLikeStdSortThroughCallbacksOnly) {
  std::mt19937 Rng(38);
  for (int N : {0, 1, 2, 3, 17, 1000}) {
    std::vector<int> Data(static_cast<size_t>(N), 0);
    for (int& V : Data) V = int(Rng() % 50);  // many duplicates
    std::vector<int> Expected = Data;
    std::sort(Expected.begin(), Expected.end());
    // The sort sees positions only, never values, and takes the last index rather than a count.
    // For N = 0 the range is 0 to -1 and neither callback may run, as there is no element to read.
    IndexSort(
        0, N - 1, [&](int A, int B) { return Data[size_t(A)] < Data[size_t(B)] ? -1 : Data[size_t(A)] > Data[size_t(B)]; },
        [&](int A, int B) { std::swap(Data[size_t(A)], Data[size_t(B)]); });
    EXPECT_EQ(Data, Expected) << N;
  }
}

TEST(ChartTextRoutines, IntTextSubstituteAndUniqueNames) {
  EXPECT_EQ(IntText(-1234567), "-1234567");
  EXPECT_EQ(IntText(0), "0");
  EXPECT_EQ(SubstituteChar("a.b.c", '.', ','), "a,b,c");
  // A null character as the replacement deletes the matches instead of writing zero bytes into the
  // text.
  EXPECT_EQ(SubstituteChar("a.b.c", '.', '\0'), "abc");
  TComponent Owner(nullptr);
  EXPECT_EQ(UniqueComponentName(&Owner, "Bar"), "Bar1");
  auto* B1 = new TComponent(&Owner);
  B1->SetName("Bar1");
  auto* B2 = new TComponent(&Owner);
  B2->SetName("Bar2");
  // The number is the first one free among the owner's components: Bar1 and Bar2 are taken, so 3
  // follows. Without an owner nothing is taken and counting starts at 1.
  EXPECT_EQ(UniqueComponentName(&Owner, "Bar"), "Bar3");
  EXPECT_EQ(UniqueComponentName(nullptr, "Bar"), "Bar1");
}
