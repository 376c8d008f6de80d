#pragma once
// The separators, currency and date/time formats and names that number and date text uses.
// FormatSettings() is the process-wide set, taken once from the user's locale (LC_NUMERIC,
// LC_MONETARY, LC_TIME) with the classic US values where the locale gives none; tests replace it
// for a scope with TFormatSettingsGuard. All texts are CP1251.
#include <array>
#include <string_view>

#include "platform/rtl/Types.h"

struct TFormatSettings {
  Byte CurrencyFormat = 0;  // 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $"
  Byte NegCurrFormat = 0;   // 0 "($1)" ... 15 "(1 $)"
  char ThousandSeparator = ',';
  char DecimalSeparator = '.';
  Byte CurrencyDecimals = 2;
  char DateSeparator = '/';
  char TimeSeparator = ':';
  char ListSeparator = ',';
  AnsiString CurrencyString = "$";
  AnsiString ShortDateFormat = "M/d/yyyy";
  AnsiString LongDateFormat = "dddd, MMMM dd, yyyy";
  AnsiString TimeAMString = "AM";
  AnsiString TimePMString = "PM";
  AnsiString ShortTimeFormat = "h:mm AMPM";
  AnsiString LongTimeFormat = "h:mm:ss AMPM";
  std::array<AnsiString, 12> ShortMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::array<AnsiString, 12> LongMonthNames = {"January", "February", "March",     "April",
                                               "May",     "June",     "July",      "August",
                                               "September", "October", "November", "December"};
  std::array<AnsiString, 7> ShortDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  std::array<AnsiString, 7> LongDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                            "Thursday", "Friday", "Saturday"};
  Word TwoDigitYearCenturyWindow = 50;
  // The first day of the week as the locale item numbers it: 0 Monday ... 6 Sunday.
  Byte FirstDayOfWeek = 6;

  bool operator==(const TFormatSettings&) const = default;
};

// The settings of a named locale ("" = the user's); the defaults above for "C"/"POSIX" or a
// locale that cannot be opened.
TFormatSettings GetLocaleFormatSettings(const char* localeName);

// A locale's strftime date or time pattern ("%d.%m.%Y") as a FormatDateTime pattern
// ("dd/mm/yyyy"): the first separator between fields goes to `separator` and is written as
// `symbol` ('/' for dates, ':' for times); literal letters are quoted.
AnsiString FormatFromStrftime(std::string_view pattern, char symbol, char& separator);

// Not guarded against a change from another thread: set it at start-up or in tests.
const TFormatSettings& FormatSettings();
void SetFormatSettings(const TFormatSettings& settings);

// Replaces the process-wide settings for its lifetime (tests).
class TFormatSettingsGuard {
 public:
  explicit TFormatSettingsGuard(const TFormatSettings& settings);
  ~TFormatSettingsGuard();
  TFormatSettingsGuard(const TFormatSettingsGuard&) = delete;
  TFormatSettingsGuard& operator=(const TFormatSettingsGuard&) = delete;

 private:
  TFormatSettings FSaved;
};
