#include <gtest/gtest.h>

#include <algorithm>
#include <random>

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

// A whole path at once gives what its points give one by one: the same extent, rejection and
// count, for closed walks, walks that reach the border band part way, walks past the upper limit,
// and a trace already rejected.
TEST(Trace, PathAtOnceAgreesWithPointByPoint) {
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> step(-1, 1), len(0, 300);
  for (int round = 0; round < 200; ++round) {
    const TTraceLimits limits{round % 4 == 0 ? 40 : 400, 400, 10, round % 5 == 0 ? 20 : 10000};
    TPoints path;
    TTracePoint p{limits.GridWidth / 2, 200};
    for (int n = len(rng); n > 0; --n) {
      p = {std::clamp(p.X + step(rng), 1, limits.GridWidth - 2), std::clamp(p.Y + step(rng), 1, 398)};
      path.push_back(p);
    }
    TTrace one(limits.GridWidth / 2, 200, limits), all(limits.GridWidth / 2, 200, limits);
    if (round % 7 == 0) {  // a few points before, and sometimes a rejection before
      for (TTrace* t : {&one, &all}) t->AddPoint(round % 14 == 0 ? 1 : limits.GridWidth / 2 + 3, 203);
    }
    for (const TTracePoint& q : path) one.AddPoint(q.X, q.Y);
    all.AddPath(path);
    ASSERT_EQ(all.LengthSQR, one.LengthSQR) << round;
    ASSERT_EQ(all.Rejected, one.Rejected) << round;
    ASSERT_EQ(all.Count, one.Count) << round;
    ASSERT_EQ(all.Points, one.Points) << round;
  }
}
