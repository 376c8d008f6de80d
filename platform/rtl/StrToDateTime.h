#pragma once
// Dates and times read back from text in the order of the settings' ShortDateFormat (day, month,
// year as it names them first) with their separators:
//   date  n/n[/n]   two numbers take the current year; a year of one or two digits is placed in the
//                   century window (TwoDigitYearCenturyWindow years back from now)
//   time  h[:n[:s[.z]]] with AM/PM (or the settings' texts) before or after
// Blanks around the parts are allowed. Bad text raises EConvertError with the runtime's texts.
#include <string_view>

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Types.h"

bool TryStrToDate(std::string_view s, TDateTime& value, const TFormatSettings& fs = FormatSettings());
bool TryStrToTime(std::string_view s, TDateTime& value, const TFormatSettings& fs = FormatSettings());
bool TryStrToDateTime(std::string_view s, TDateTime& value, const TFormatSettings& fs = FormatSettings());
TDateTime StrToDate(std::string_view s, const TFormatSettings& fs = FormatSettings());
TDateTime StrToTime(std::string_view s, const TFormatSettings& fs = FormatSettings());
TDateTime StrToDateTime(std::string_view s, const TFormatSettings& fs = FormatSettings());
TDateTime StrToDateDef(std::string_view s, TDateTime def, const TFormatSettings& fs = FormatSettings());
