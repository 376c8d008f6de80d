/*
 * Checks where format settings come from and how they are swapped. Locale names map to a settings
 * record, strftime patterns map to date and time patterns, and a guard replaces the process-wide
 * record for one scope. An unknown locale name falls back to the defaults.
 */
#include <gtest/gtest.h>

#include "platform/rtl/FormatSettings.h"

TEST(FormatSettings, PlainLocalesGiveTheClassicDefaults) {
  const TFormatSettings defaults;
  EXPECT_EQ(defaults.DecimalSeparator, '.');
  EXPECT_EQ(defaults.ThousandSeparator, ',');
  EXPECT_EQ(defaults.ShortDateFormat, "M/d/yyyy");
  EXPECT_EQ(defaults.LongMonthNames[11], "December");
  EXPECT_EQ(defaults.ShortDayNames[0], "Sun");
  EXPECT_EQ(defaults.FirstDayOfWeek, 6);  // Sunday, numbered from Monday
  EXPECT_TRUE(GetLocaleFormatSettings("C") == defaults);
  EXPECT_TRUE(GetLocaleFormatSettings("POSIX") == defaults);
  EXPECT_TRUE(GetLocaleFormatSettings("xx_NOWHERE.UTF-8") == defaults);
}

TEST(FormatSettings, LocalePatternsBecomeFormatPatterns) {
  struct { const char* pattern; char symbol; const char* want; char separator; } cases[] = {
      {"%d.%m.%Y", '/', "dd/mm/yyyy", '.'},
      {"%m/%d/%y", '/', "mm/dd/yy", '/'},
      {"%Y-%m-%d", '/', "yyyy/mm/dd", '-'},
      {"%F", '/', "yyyy/mm/dd", '-'},
      {"%e %b %Y", '/', "d mmm yyyy", 0},
      {"%H:%M:%S", ':', "hh:nn:ss", ':'},
      {"%I:%M:%S %p", ':', "hh:nn:ss AMPM", ':'},
      {"%T", ':', "hh:nn:ss", ':'},
      {"%Hh%M", ':', "hh\"h\"nn", 0},
  };
  for (const auto& c : cases) {
    // Starts at a value no row expects, so a row wanting 0 proves that the function wrote it. The
    // separator found in the pattern comes back here while the text gets the symbol: %d.%m.%Y
    // yields dd/mm/yyyy and '.'.
    char separator = 'x';
    EXPECT_EQ(FormatFromStrftime(c.pattern, c.symbol, separator), c.want) << c.pattern;
    EXPECT_EQ(separator, c.separator) << c.pattern;
  }
}

TEST(FormatSettings, GuardRestoresTheProcessSettings) {
  // A copy, so it still holds the old values while the guard swaps the settings.
  const TFormatSettings before = FormatSettings();
  TFormatSettings changed;
  changed.DecimalSeparator = ',';
  changed.CurrencyString = "EUR";
  {
    TFormatSettingsGuard guard(changed);
    EXPECT_EQ(FormatSettings().DecimalSeparator, ',');
    EXPECT_EQ(FormatSettings().CurrencyString, "EUR");
  }
  EXPECT_TRUE(FormatSettings() == before);
}
