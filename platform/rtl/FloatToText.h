#pragma once
// Floating point values as text, as the runtime writes them: a value first becomes at most 18
// significant decimal digits, which are then rounded half away from zero to the precision asked.
// FloatToStr prints at most 15 significant digits, in fixed form unless the decimal exponent
// lies beyond the precision or below -3 ("1E15", "1.5E-5").
#include <string>

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Types.h"

enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

// value = (Negative ? -1 : 1) * 0.Digits * 10^Exponent; Digits has no trailing zeros and is empty
// for zero. Infinities and NaN set the flags instead.
struct TFloatRec {
  Integer Exponent = 0;
  bool Negative = false;
  bool Infinite = false;
  bool NaN = false;
  std::string Digits;
};

// Rounds to `precision` significant digits (at most 18) and to `decimals` places after the point.
TFloatRec FloatToDecimal(Extended value, Integer precision, Integer decimals);

AnsiString FloatToStr(Extended value, const TFormatSettings& fs = FormatSettings());
AnsiString FloatToStrF(Extended value, TFloatFormat format, Integer precision, Integer digits,
                       const TFormatSettings& fs = FormatSettings());
