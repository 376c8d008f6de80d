/*
 * Checks that the results follow from the global RandSeed, which each call advances, so every test
 * sets it first.
 */
#include <gtest/gtest.h>

#include "platform/rtl/Random.h"

// Expected values worked out from seed := seed * 134775813 + 1 (mod 2^32) independently.
TEST(Random, SequenceFollowsTheSeed) {
  RandSeed = 0;
  // The second call leaves the seed at 134775814, and 134775814 * 100 / 2^32 is 3.14, cut to 3.
  const Integer want[] = {0, 3, 86, 20, 27};
  for (Integer w : want) EXPECT_EQ(Random(100), w);
  EXPECT_EQ(RandSeed, 1172187917);

  RandSeed = 0;
  Random();
  EXPECT_NEAR(static_cast<double>(Random()), 0.031379939522594213, 1e-15);
  EXPECT_EQ(RandSeed, 134775814);
  EXPECT_NEAR(static_cast<double>(Random()), 0.8610484672244638, 1e-15);
  EXPECT_EQ(RandSeed, static_cast<Integer>(3698175007u));  // the seed wraps into the negative range

  RandSeed = 12345;
  EXPECT_EQ(Random(6), 2);
  EXPECT_EQ(Random(6), 1);
  EXPECT_EQ(Random(6), 0);
  EXPECT_EQ(RandSeed, 342459380);
}

TEST(Random, StaysInRange) {
  // A negative seed must not make a result negative.
  RandSeed = -7;
  for (int i = 0; i < 1000; ++i) {
    Integer r = Random(10);
    ASSERT_GE(r, 0);
    ASSERT_LT(r, 10);
    Extended f = Random();
    ASSERT_GE(f, 0);
    ASSERT_LT(f, 1);
  }
}
