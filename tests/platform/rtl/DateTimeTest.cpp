/*
 * Checks the conversion between calendar dates and day serials counted from 1899-12-30, with the
 * time of day as the fraction. Known dates pin the scale first, then a sweep from year 1 to year
 * 9999 shows that encoding and decoding undo each other. The remaining tests cover rejected parts,
 * fractions on negative serials, rounding at midnight and the system clock.
 */
#include <gtest/gtest.h>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"

// Day numbers and weekdays from an independent calendar (days since 1899-12-30).
TEST(DateTime, EncodeMatchesTheCalendar) {
  // Weekdays run from 1 for Sunday to 7 for Saturday. 1900 has no leap day, so March 1 is 2 + 31 +
  // 28 = 61.
  struct { Word y, m, d; double serial; Word dow; } cases[] = {
      {1899, 12, 30, 0, 7},     {1900, 1, 1, 2, 2},        {2000, 1, 1, 36526, 7},
      {1, 1, 1, -693593, 2},    {9999, 12, 31, 2958465, 6}, {2000, 2, 29, 36585, 3},
      {1900, 3, 1, 61, 5},      {2100, 3, 1, 73110, 2},    {1600, 2, 29, -109512, 3},
      {2024, 3, 5, 45356, 3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.serial) << c.y << "-" << c.m << "-" << c.d;
    Word y, m, d;
    DecodeDate(c.serial, y, m, d);
    EXPECT_EQ(y * 10000 + m * 100 + d, c.y * 10000 + c.m * 100 + c.d) << c.serial;
    // 18:00 of the day: before 1899-12-30 the time is added away from zero.
    EXPECT_EQ(DayOfWeek(c.serial + (c.serial < 0 ? -0.75 : 0.75)), c.dow) << c.serial;
  }
}

TEST(DateTime, EveryDayRoundTrips) {
  // Whole numbers of this size are exact in a double, so adding 1 gathers no error and the
  // equality test is valid.
  for (double serial = -693593; serial <= 2958465; serial += 1) {
    Word y, m, d;
    DecodeDate(serial, y, m, d);
    ASSERT_EQ(EncodeDate(y, m, d), serial);
  }
}

TEST(DateTime, InvalidPartsRaise) {
  struct { Word y, m, d; } dates[] = {{2023, 2, 29}, {2024, 2, 30}, {1900, 2, 29}, {0, 1, 1},
                                      {2024, 13, 1}, {2024, 0, 1},  {10000, 1, 1}, {2024, 4, 31}};
  for (const auto& c : dates) {
    try {
      EncodeDate(c.y, c.m, c.d);
      ADD_FAILURE() << c.y << "-" << c.m << "-" << c.d;
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), "Invalid argument to date encode");
    }
  }
  EXPECT_TRUE(IsLeapYear(2000));
  EXPECT_FALSE(IsLeapYear(1900));
  EXPECT_TRUE(IsLeapYear(2024));
  EXPECT_EQ(DaysInAMonth(2024, 2), 29);
  EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
  EXPECT_THROW(EncodeTime(0, 60, 0, 0), EConvertError);
  EXPECT_THROW(EncodeTime(0, 0, 60, 0), EConvertError);
  EXPECT_THROW(EncodeTime(0, 0, 0, 1000), EConvertError);
}

TEST(DateTime, TimeOfDay) {
  Word h, n, s, z;
  DecodeTime(EncodeTime(13, 45, 30, 250), h, n, s, z);
  EXPECT_EQ(h * 10000000 + n * 100000 + s * 1000 + z, 134530250);
  EXPECT_EQ(EncodeTime(6, 0, 0, 0), 0.25);

  // Before 1899-12-30 the fraction still counts forward from midnight.
  Word y, m, d;
  // The whole part -1 gives December 29, and the fraction 0.25 is taken without its sign, giving
  // 06:00.
  DecodeDate(-1.25, y, m, d);
  DecodeTime(-1.25, h, n, s, z);
  EXPECT_EQ(y * 10000 + m * 100 + d, 18991229);
  EXPECT_EQ(h, 6);

  // A time that rounds to midnight belongs to the next day, not 24:00.
  DecodeTime(1 - 1e-10, h, n, s, z);
  DecodeDate(1 - 1e-10, y, m, d);
  EXPECT_EQ(h + n + s + z, 0);
  EXPECT_EQ(y * 10000 + m * 100 + d, 18991231);
}

TEST(DateTime, ClockIsConsistent) {
  const TDateTime before = Now();
  const TDateTime today = Date();
  const TDateTime time = Time();
  EXPECT_EQ(today, static_cast<double>(static_cast<Int64>(today)));
  EXPECT_GE(time, 0);
  EXPECT_LT(time, 1);
  // The date is read after Now, so this holds even when midnight passes between the two calls.
  EXPECT_GE(today + 1, before);
  EXPECT_GT(before, EncodeDate(2020, 1, 1));
}
