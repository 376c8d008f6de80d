#pragma once
// Dates and times as text. FormatDateTime specifiers (either case):
//   c        short date, then the long time unless the time is midnight
//   d dd ddd dddd ddddd dddddd   day, 2-digit day, short/long day name, short/long date format
//   m mm mmm mmmm  month (minutes when it follows an h)      yy yyyy  year
//   h hh n nn s ss z zzz  hour, minute, second, millisecond   t tt  short/long time format
//   am/pm a/p  12-hour clock, letters as written     ampm  12-hour clock, the settings' AM/PM texts
//   /  date separator   :  time separator   "..." '...'  literal text
#include <string_view>

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Types.h"

AnsiString FormatDateTime(std::string_view format, TDateTime dt, const TFormatSettings& fs = FormatSettings());
AnsiString DateToStr(TDateTime date, const TFormatSettings& fs = FormatSettings());
AnsiString TimeToStr(TDateTime time, const TFormatSettings& fs = FormatSettings());
AnsiString DateTimeToStr(TDateTime dt, const TFormatSettings& fs = FormatSettings());
