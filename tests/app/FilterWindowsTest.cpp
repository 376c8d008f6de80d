/*
 * Pins the median windows and the shells' minimum chosen from the scan's size class and three list
 * positions, 0 to 2. Small and large scans are checked at the middle position, then each at one
 * outer end.
 */
#include <gtest/gtest.h>

#include "app/measure/FilterWindows.h"

// The dialog's defaults (every list on its middle item) at 600 and at 700 dpi.
TEST(FilterWindows, DefaultsBySmallAndLargeScans) {
  const TMedianWindow H11{TMedianKind::Histogram, 11}, S5{TMedianKind::Sorting, 5};
  ASSERT_TRUE(IsSmallImage(600));
  const TFilterWindows small = FilterWindowsFor(IsSmallImage(600), 1, 1, 1);
  EXPECT_EQ(small.Background, H11);
  EXPECT_EQ(small.SideSurfaces, S5);
  EXPECT_EQ(small.ShellsMinimum, 3);
  EXPECT_EQ(small.Shells, S5);
  EXPECT_EQ(small.Metadinia, S5);

  ASSERT_FALSE(IsSmallImage(700));
  // 650 still counts as small while 700 does not.
  EXPECT_TRUE(IsSmallImage(650));
  const TMedianWindow H15{TMedianKind::Histogram, 15}, H9{TMedianKind::Histogram, 9},
      H7{TMedianKind::Histogram, 7};
  const TFilterWindows large = FilterWindowsFor(IsSmallImage(700), 1, 1, 1);
  EXPECT_EQ(large.Background, H15);
  EXPECT_EQ(large.SideSurfaces, H9);
  EXPECT_EQ(large.ShellsMinimum, 5);
  EXPECT_EQ(large.Shells, H7);
  EXPECT_EQ(large.Metadinia, H7);
}

TEST(FilterWindows, OuterListItems) {
  // Large scan, first items: against the middle ones, the background drops from 15 to 13 and the
  // shells' minimum from 5 to 4.
  const TFilterWindows a = FilterWindowsFor(false, 0, 0, 0);
  EXPECT_EQ(a.Background.N, 13);
  EXPECT_EQ(a.Shells, (TMedianWindow{TMedianKind::Sorting, 5}));
  EXPECT_EQ(a.ShellsMinimum, 4);
  EXPECT_EQ(a.Metadinia.N, 5);
  // Small scan, last items: the background rises from 11 to 13, the minimum from 3 to 4.
  const TFilterWindows b = FilterWindowsFor(true, 2, 2, 2);
  EXPECT_EQ(b.Background.N, 13);
  EXPECT_EQ(b.Shells, (TMedianWindow{TMedianKind::Histogram, 7}));
  EXPECT_EQ(b.ShellsMinimum, 4);
  EXPECT_EQ(b.Metadinia, (TMedianWindow{TMedianKind::Histogram, 7}));
}
