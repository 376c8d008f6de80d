#pragma once
// Format: the runtime's printf. A specifier is
//   % [index ":"] ["-"] [width] ["." precision] type
// index, width and precision may be '*' (the next argument, an integer). Types (either case):
//   d u x  integers (precision: least digits; x upper-case hex, 32-bit for Integer arguments)
//   e f g n m  floating point (exponent, fixed, general, thousands, currency)
//   s  text (precision: most characters)    p  pointer    %%  a percent sign
// A specifier that does not fit its argument raises EConvertError
// "Format '<format>' invalid or incompatible with argument".
#include <initializer_list>
#include <string_view>

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/TVarRec.h"
#include "platform/rtl/Types.h"

AnsiString Format(std::string_view format, std::initializer_list<TVarRec> args,
                  const TFormatSettings& fs = FormatSettings());
