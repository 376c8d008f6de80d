/*
 * Pins down the rounding rules of the numeric helpers, which differ from one to the next. Round
 * and RoundTo send ties to the even neighbour, MulDiv and SimpleRoundTo send them away from zero,
 * and Trunc and Int cut toward zero. Powers are checked for negative exponents and negative bases.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/rtl/Numbers.h"

TEST(Numbers, RoundTiesGoToEven) {
  struct { Extended x; Int64 want; } cases[] = {
      {0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2},
      {2.4999, 2}, {2.6, 3}, {-2.6, -3}, {1e15 + 0.5, 1000000000000000}, {0, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Round(c.x), c.want) << double(c.x);
}

TEST(Numbers, TruncIntFracCutTowardZero) {
  EXPECT_EQ(Trunc(1.7), 1);
  EXPECT_EQ(Trunc(-1.7), -1);
  EXPECT_EQ(Trunc(-0.2), 0);
  EXPECT_EQ(Int(-1.75), -1.0L);
  // Frac keeps the sign of its input, so Int and Frac add up to it: -1 + -0.75 = -1.75.
  EXPECT_EQ(Frac(-1.75), -0.75L);
  EXPECT_EQ(Frac(2.25), 0.25L);
}

TEST(Numbers, MulDivRoundsHalfAwayFromZero) {
  // A zero divisor or a result outside Integer gives -1, which a caller cannot tell from a true
  // quotient of -1.
  struct { Integer a, b, c, want; } cases[] = {
      {5, 1, 2, 3},        {-5, 1, 2, -3},   {5, -1, 2, -3},  {-5, -1, 2, 3},   {3, 1, -2, -2},
      {7, 1, 3, 2},        {8, 1, 3, 3},     {-8, 1, 3, -3},  {1, 1, 0, -1},    {0, 5, 0, -1},
      {100000, 100000, 100000, 100000},      // the product needs 64 bits
      {0x7FFFFFFF, 2, 1, -1},                // result outside Integer
      {96, 300, 72, 400},
  };
  for (const auto& c : cases) EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.want) << c.a << "*" << c.b << "/" << c.c;
}

TEST(Numbers, RoundToUsesBankersRoundingOfTheScaledValue) {
  // The second argument is a power of ten: 2 rounds to hundreds, -2 to hundredths.
  EXPECT_EQ(RoundTo(1250, 2), 1200);   // 12.5 -> 12
  EXPECT_EQ(RoundTo(1350, 2), 1400);   // 13.5 -> 14
  EXPECT_EQ(RoundTo(2.5, 0), 2);
  EXPECT_DOUBLE_EQ(RoundTo(1.2345, -2), 1.23);
  EXPECT_DOUBLE_EQ(RoundTo(-1.2367, -2), -1.24);
  EXPECT_DOUBLE_EQ(RoundTo(200.0 / 3, -2), 66.67);
  EXPECT_EQ(RoundTo(50, -2), 50);
  EXPECT_EQ(RoundTo(0.125, -2), 0.12);  // the double 0.01 is a little above 0.01: 12.4999...
  EXPECT_EQ(SimpleRoundTo(1250, 2), 1300);
  EXPECT_EQ(SimpleRoundTo(-1250, 2), -1300);
}

TEST(Numbers, Powers) {
  EXPECT_EQ(IntPower(2, 10), 1024);
  EXPECT_EQ(IntPower(2, -2), 0.25L);
  EXPECT_EQ(IntPower(-3, 3), -27);
  EXPECT_EQ(Power(0, 0), 1);
  EXPECT_EQ(Power(9, 0.5L), 3);
  EXPECT_EQ(Power(-2, 3), -8);
}
