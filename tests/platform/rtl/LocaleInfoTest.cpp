#include <gtest/gtest.h>

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/LocaleInfo.h"
#include "platform/rtl/Resources.h"

namespace {
AnsiString ReadItem(LCTYPE Type) {
  int n = GetLocaleInfoA(LOCALE_USER_DEFAULT, Type, nullptr, 0);
  if (n <= 0) return "<none>";
  AnsiString s(static_cast<std::size_t>(n), '\0');
  EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, Type, s.data(), n), n);
  s.pop_back();  // the terminating zero
  return s;
}
}  // namespace

// The locale items answer from the format settings; items they do not hold fail, so that callers
// take their default.
TEST(LocaleInfo, AnswersTheFormatSettingsItems) {
  TFormatSettings fs;
  fs.DecimalSeparator = ',';
  fs.DateSeparator = '.';
  fs.ShortDateFormat = "dd.MM.yyyy";
  fs.LongDayNames[0] = "Sun0";
  fs.LongDayNames[1] = "Mon1";
  fs.ShortMonthNames[11] = "Dcb";
  fs.FirstDayOfWeek = 0;
  TFormatSettingsGuard guard(fs);
  EXPECT_EQ(ReadItem(LOCALE_SDECIMAL), ",");
  EXPECT_EQ(ReadItem(LOCALE_SDATE), ".");
  EXPECT_EQ(ReadItem(LOCALE_SSHORTDATE), "dd.MM.yyyy");
  EXPECT_EQ(ReadItem(LOCALE_SDAYNAME1), "Mon1");      // the locale's week starts on Monday
  EXPECT_EQ(ReadItem(LOCALE_SDAYNAME1 + 6), "Sun0");
  EXPECT_EQ(ReadItem(LOCALE_SABBREVMONTHNAME1 + 11), "Dcb");
  EXPECT_EQ(ReadItem(LOCALE_IFIRSTDAYOFWEEK), "0");  // Monday, numbered from Monday
  char small[2];
  EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, small, 2), 0);
}

TEST(LocaleInfo, NumberedStringResources) {
  static const Byte text[] = {'S', 'i', 'm', 'p', 'l', 'e', 0xC0};
  static const TResourceEntry entries[] = {{RT_STRING, "#65205", text, sizeof(text)}};
  RegisterResources(entries, 1);
  EXPECT_EQ(LoadResString(65205), AnsiString("Simple\xC0"));
  EXPECT_EQ(LoadResString(65206), "");
  UnregisterResources(entries, 1);
}
