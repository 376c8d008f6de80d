#pragma once
// FormatFloat: a value through a picture such as "#,##0.00", "0.###E-0" or "0.00;(0.00);'zero'".
//   0  digit, shown even when zero        #  digit, shown when significant
//   .  first one marks the decimal point  ,  anywhere before the point: group thousands
//   E+ E- e+ e-  scientific; the 0s after it give the least exponent digits ('+' shows the sign)
//   "..." '...'  literal text             ;  separates the positive;negative;zero sections
// A value that rounds to zero takes the zero section; the negative section is written without
// a minus sign. Digits round half away from zero, at most 18 significant.
#include <string_view>

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Types.h"

AnsiString FormatFloat(std::string_view format, Extended value, const TFormatSettings& fs = FormatSettings());
