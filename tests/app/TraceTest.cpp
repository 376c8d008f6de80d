#include <gtest/gtest.h>

#include "app/measure/Trace.h"

TEST(Trace, ExtentsAndLimits) {
  TTraceLimits limits{100, 100, 10, 10000};
  TTrace t(10, 10, limits);
  EXPECT_EQ(t.Count, 1u);
  t.AddPoint(19, 10);  // (9 + 1)^2 + 1 = 101: r = 10
  EXPECT_EQ(t.LengthSQR, 101);
  EXPECT_TRUE(t.IsValid());
  TTrace shorter(10, 10, limits);
  shorter.AddPoint(18, 10);  // 82: r = 9
  EXPECT_FALSE(shorter.IsValid());
  TTrace border(10, 10, limits);
  border.AddPoint(10, 98);  // the second-last row
  EXPECT_TRUE(border.Rejected);
  EXPECT_EQ(border.Count, 2u);
}

// Extents past 46340 pixels: the squared extent needs 64 bits; above the upper limit it rejects.
TEST(Trace, HugeExtentDoesNotOverflow) {
  TTraceLimits limits{200000, 200000, 10, 100000};
  TTrace t(5, 5, limits);
  t.AddPoint(60005, 5);
  EXPECT_EQ(t.LengthSQR, Int64(60001) * 60001 + 1);
  EXPECT_TRUE(t.IsValid());
  TTraceLimits tight{200000, 200000, 10, 10000};
  TTrace r(5, 5, tight);
  r.AddPoint(60005, 5);
  EXPECT_TRUE(r.Rejected);
  EXPECT_FALSE(r.IsValid());
}
