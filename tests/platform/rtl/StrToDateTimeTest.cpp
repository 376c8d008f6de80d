/*
 * Parses dates, times and both together under explicit format settings, and compares the results
 * with values built by EncodeDate and EncodeTime. Failures are tried in two ways: the Try routines
 * return false, and the plain ones raise EConvertError with the whole input quoted in the message.
 */
#include <gtest/gtest.h>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StrToDateTime.h"

namespace {

TFormatSettings RussianStrToDateTime() {
  TFormatSettings fs;
  fs.DateSeparator = '.';
  // The slashes stand for DateSeparator, so with these settings a date is typed 05.03.2024.
  fs.ShortDateFormat = "dd/mm/yyyy";
  fs.DecimalSeparator = ',';
  return fs;
}

Word ThisYear() {
  Word y, m, d;
  DecodeDate(Date(), y, m, d);
  return y;
}

}  // namespace

TEST(StrToDateTime, DatesFollowTheShortFormatOrder) {
  const TFormatSettings us;
  const TFormatSettings ru = RussianStrToDateTime();
  TFormatSettings iso;
  iso.DateSeparator = '-';
  iso.ShortDateFormat = "yyyy/mm/dd";
  EXPECT_EQ(StrToDate("3/5/2024", us), EncodeDate(2024, 3, 5));
  EXPECT_EQ(StrToDate(" 3 / 5 / 2024 ", us), EncodeDate(2024, 3, 5));
  EXPECT_EQ(StrToDate("05.03.2024", ru), EncodeDate(2024, 3, 5));
  EXPECT_EQ(StrToDate("2024-03-05", iso), EncodeDate(2024, 3, 5));
  // A date without a year takes the current one.
  EXPECT_EQ(StrToDate("5.3", ru), EncodeDate(ThisYear(), 3, 5));
  EXPECT_EQ(StrToDate("5.3.0024", ru), EncodeDate(24, 3, 5));  // four digits: taken as written
  // Two-digit years fall in the 100 years that end 50 years from now.
  const int center = ThisYear() - 50;
  for (Word yy : {0, 24, 49, 50, 75, 99}) {
    // Worked for 2024: center is 1974 and its century 1900. 24 gives 1924, which lies before 1974
    // and moves to 2024; 75 gives 1975 and stays.
    int want = yy + center / 100 * 100;
    if (want < center) want += 100;
    EXPECT_EQ(StrToDate("1.1." + std::to_string(yy), ru), EncodeDate(static_cast<Word>(want), 1, 1)) << yy;
  }
  // Among the refused texts, 5 has no month, 31.02 is no day of the calendar, 5/3/2024 uses a
  // separator other than the dot, and the last has a character left over after a full date.
  const char* bad[] = {"", "5", "31.02.2024", "5.3.2024.1", "5/3/2024", "a.b.c", "5..2024", "5.3.2024x"};
  for (const char* text : bad) {
    // A value no row would produce, to show that a failed Try leaves the variable as it was.
    TDateTime v = -7;
    EXPECT_FALSE(TryStrToDate(text, v, ru)) << text;
    EXPECT_EQ(v, -7);
  }
  try {
    StrToDate("31.02.2024", ru);
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "'31.02.2024' is not a valid date");
  }
  EXPECT_EQ(StrToDateDef("x", 5, ru), 5);
}

TEST(StrToDateTime, Times) {
  const TFormatSettings us;
  const TFormatSettings ru = RussianStrToDateTime();
  // Twelve is the special hour: 12 am is 0 and 12 PM stays 12. The mark may stand before the time,
  // and a lone number is the hour.
  struct { const char* text; Word h, n, s, z; } cases[] = {
      {"14:07", 14, 7, 0, 0},   {"14:07:09", 14, 7, 9, 0}, {"2:07 PM", 14, 7, 0, 0},
      {"12:00 am", 0, 0, 0, 0}, {"12:30 PM", 12, 30, 0, 0}, {"AM 9:15", 9, 15, 0, 0},
      {" 7 ", 7, 0, 0, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(StrToTime(c.text, us), EncodeTime(c.h, c.n, c.s, c.z)) << c.text;
  // The fraction is split off by DecimalSeparator, a comma in these settings.
  EXPECT_EQ(StrToTime("14:07:09,250", ru), EncodeTime(14, 7, 9, 250));
  // With an AM or PM mark the hour must lie in 1 to 12, which rules out 13:00 PM and 0:10 AM.
  const char* bad[] = {"", "24:00", "12:60", "13:00 PM", "0:10 AM", "1:2:3:4", "12:", "noon"};
  for (const char* text : bad) {
    TDateTime v;
    EXPECT_FALSE(TryStrToTime(text, v, us)) << text;
  }
  try {
    StrToTime("25:00", us);
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "'25:00' is not a valid time");
  }
}

TEST(StrToDateTime, DateWithOptionalTime) {
  const TFormatSettings ru = RussianStrToDateTime();
  EXPECT_EQ(StrToDateTime("05.03.2024 14:07:09", ru), EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 0));
  EXPECT_EQ(StrToDateTime("05.03.2024", ru), EncodeDate(2024, 3, 5));
  // A time alone lands on day 0, so the value is just the fraction of the day.
  EXPECT_EQ(StrToDateTime("14:07", ru), EncodeTime(14, 7, 0, 0));
  // Before 1899-12-30 the time still counts forward from midnight.
  EXPECT_EQ(StrToDateTime("29.12.1899 06:00", ru), -1.25);
  try {
    // A good date does not rescue a bad time: the whole text is refused.
    StrToDateTime("05.03.2024 99:00", ru);
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "'05.03.2024 99:00' is not a valid date and time");
  }
}
