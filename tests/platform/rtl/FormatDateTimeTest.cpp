/*
 * Checks that date and time patterns turn into the right text, first under default settings and
 * then under Russian ones. One table runs many patterns against a single moment, while separate
 * checks cover midnight and noon. The last test passes its settings explicitly, then installs them
 * through a guard and calls without them.
 */
#include <gtest/gtest.h>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatDateTime.h"

namespace {

// Changes only what the tests read. The name arrays count from zero and the day names start at
// Sunday, so index 2 is March and Tuesday. The slash in ShortDateFormat stands for DateSeparator,
// which gives 05.03.2024.
TFormatSettings RussianFormatDateTime() {
  TFormatSettings fs;
  fs.DateSeparator = '.';
  fs.ShortDateFormat = "dd/mm/yyyy";
  fs.LongDateFormat = "d mmmm yyyy";
  fs.ShortTimeFormat = "h:nn";
  fs.LongTimeFormat = "h:nn:ss";
  fs.LongMonthNames[2] = Cp1251("марта");
  fs.ShortDayNames[2] = Cp1251("Вт");
  return fs;
}

}  // namespace

TEST(FormatDateTime, Specifiers) {
  const TFormatSettings us;
  const TDateTime dt = EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 45);  // a Tuesday
  struct { const char* format; const char* want; } cases[] = {
      {"yyyy-mm-dd hh:nn:ss.zzz", "2024-03-05 14:07:09.045"},
      {"d/m/yy", "5/3/24"},
      {"y", "24"},
      {"dddd, mmmm d", "Tuesday, March 5"},
      {"ddd mmm", "Tue Mar"},
      {"h:mm am/pm", "2:07 pm"},
      {"hh:mm AM/PM", "02:07 PM"},
      {"h a/p", "2 p"},
      {"h A/P", "2 P"},
      {"h ampm", "2 PM"},
      {"hh:mm", "14:07"},         // m after h is the minute
      {"h:n:s z", "14:7:9 45"},
      {"c", "3/5/2024 2:07:09 PM"},
      {"", "3/5/2024 2:07:09 PM"},
      {"ddddd", "3/5/2024"},
      {"dddddd", "Tuesday, March 05, 2024"},
      {"t|tt", "2:07 PM|2:07:09 PM"},
      {"'Date:' yyyy \"dd\"", "Date: 2024 dd"},
      {"hh 'h' mm", "14 h 07"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatDateTime(c.format, dt, us), c.want) << c.format;

  EXPECT_EQ(FormatDateTime("c", EncodeDate(2024, 3, 5), us), "3/5/2024");  // no time at midnight
  EXPECT_EQ(FormatDateTime("h:nn ampm", EncodeTime(0, 5, 0, 0), us), "12:05 AM");
  EXPECT_EQ(FormatDateTime("h:nn ampm", EncodeTime(12, 0, 0, 0), us), "12:00 PM");
  // The am/pm marker governs the h before it, so 13:00 prints as 1, while the later h has no
  // marker after it and prints 13.
  EXPECT_EQ(FormatDateTime("h:nn ampm h", EncodeTime(13, 0, 0, 0), us), "1:00 PM 13");
}

TEST(FormatDateTime, UsesTheSettings) {
  const TFormatSettings ru = RussianFormatDateTime();
  const TDateTime dt = EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 0);
  EXPECT_EQ(DateToStr(dt, ru), "05.03.2024");
  EXPECT_EQ(TimeToStr(dt, ru), "14:07:09");
  EXPECT_EQ(DateTimeToStr(dt, ru), "05.03.2024 14:07:09");
  EXPECT_EQ(FormatDateTime("ddd, dddddd", dt, ru), Cp1251("Вт, 5 марта 2024"));
  EXPECT_EQ(FormatDateTime("d/m h:n", dt, ru), "5.3 14:7");
  TFormatSettingsGuard guard(ru);
  EXPECT_EQ(DateToStr(dt), "05.03.2024");
}
