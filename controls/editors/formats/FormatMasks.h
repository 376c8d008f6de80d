#pragma once
// The editors' masks and display formats generated from parsed locale formats, and the
// currency display format of the locale.
#include "controls/editors/formats/DateTimeFormatInfo.h"
#include "platform/rtl/FormatSettings.h"

enum class TuiMaskVariant { Date = 0, Time = 1, DateTime = 2 };

// A regular-expression mask (date or time variant) accepting what the format shows.
AnsiString RegExprMaskFromInfo(const TuiDateTimeFormatInfo& AInfo, TuiMaskVariant AVariant);
// A standard mask; empty for an info without items.
AnsiString StandardMaskFromInfo(const TuiDateTimeFormatInfo& AInfo, TuiMaskVariant AVariant);
// The display format of a masked date editor.
AnsiString DisplayFormatFromInfo(const TuiDateTimeFormatInfo& AInfo);
AnsiString CurrencyDisplayFormat(const TFormatSettings& AFormatSettings);
// The short date format with every single "d" and "M" doubled.
AnsiString DateEditFormat(const AnsiString& AShortDateFormat);
// AText as pattern text: runs without a quote in single quotes, each quote as \'.
AnsiString QuoteRegExprText(const AnsiString& AText);
