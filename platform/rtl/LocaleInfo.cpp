/*
 * Answers a locale query in two steps: the item number is turned into text from the current format
 * settings, then the text is copied into the caller's buffer. The locale argument is ignored. A
 * caller can ask for the size first and then pass a buffer of that size.
 */
#include "platform/rtl/LocaleInfo.h"

#include <cstring>
#include <optional>

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/NumberText.h"

namespace {

// Day and month names are runs of consecutive numbers and are matched by range; single items go
// through the switch, with numeric settings given as decimal text.
std::optional<AnsiString> ItemText(LCTYPE Type) {
  const TFormatSettings& fs = FormatSettings();
  auto ch = [](char c) { return AnsiString(1, c); };
  // The items start with Monday: offset 0 gives index 1, and offset 6, Sunday, wraps to index 0.
  if (Type >= LOCALE_SDAYNAME1 && Type < LOCALE_SDAYNAME1 + 7)
    return fs.LongDayNames[(Type - LOCALE_SDAYNAME1 + 1) % 7];  // the settings start with Sunday
  if (Type >= LOCALE_SABBREVDAYNAME1 && Type < LOCALE_SABBREVDAYNAME1 + 7)
    return fs.ShortDayNames[(Type - LOCALE_SABBREVDAYNAME1 + 1) % 7];
  if (Type >= LOCALE_SMONTHNAME1 && Type < LOCALE_SMONTHNAME1 + 12) return fs.LongMonthNames[Type - LOCALE_SMONTHNAME1];
  if (Type >= LOCALE_SABBREVMONTHNAME1 && Type < LOCALE_SABBREVMONTHNAME1 + 12)
    return fs.ShortMonthNames[Type - LOCALE_SABBREVMONTHNAME1];
  switch (Type) {
    case LOCALE_SLIST: return ch(fs.ListSeparator);
    case LOCALE_SDECIMAL: return ch(fs.DecimalSeparator);
    case LOCALE_STHOUSAND: return ch(fs.ThousandSeparator);
    case LOCALE_SCURRENCY: return fs.CurrencyString;
    case LOCALE_ICURRDIGITS: return IntToStr(fs.CurrencyDecimals);
    case LOCALE_ICURRENCY: return IntToStr(fs.CurrencyFormat);
    case LOCALE_INEGCURR: return IntToStr(fs.NegCurrFormat);
    case LOCALE_SDATE: return ch(fs.DateSeparator);
    case LOCALE_STIME: return ch(fs.TimeSeparator);
    case LOCALE_SSHORTDATE: return fs.ShortDateFormat;
    case LOCALE_SLONGDATE: return fs.LongDateFormat;
    case LOCALE_S1159: return fs.TimeAMString;
    case LOCALE_S2359: return fs.TimePMString;
    case LOCALE_STIMEFORMAT: return fs.LongTimeFormat;
    case LOCALE_IFIRSTDAYOFWEEK: return IntToStr(fs.FirstDayOfWeek);
    default: return std::nullopt;
  }
}

}  // namespace

int GetLocaleInfoA(LCID, LCTYPE LCType, char* Data, int CharCount) {
  auto text = ItemText(LCType);
  if (!text || CharCount < 0) return 0;
  int needed = static_cast<int>(text->size()) + 1;
  // Comes before the null check, so a size query may pass a null Data.
  if (CharCount == 0) return needed;
  // Text is never cut: a one-character separator needs 2, so a buffer of 1 gets nothing.
  if (Data == nullptr || CharCount < needed) return 0;
  std::memcpy(Data, text->c_str(), static_cast<std::size_t>(needed));
  return needed;
}
