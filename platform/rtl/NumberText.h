#pragma once
// Integers and floating point values to and from text. StrToInt accepts what the runtime's Val
// accepts: leading spaces, a sign, decimal digits or hex after '$', 'x' or '0x'; nothing after
// the digits. StrToFloat accepts blanks around "[sign]digits[<decimal separator>digits][E[sign]digits]".
// Bad text raises EConvertError with the runtime's message.
#include <concepts>
#include <string_view>

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Types.h"

AnsiString IntToStr(Int64 value);

// Upper-case hex, at least `digits` digits; values of 32 bits or less print as 32-bit unsigned.
AnsiString IntToHex32(Cardinal value, Integer digits);
AnsiString IntToHex64(UInt64 value, Integer digits);
template <std::integral T>
AnsiString IntToHex(T value, Integer digits) {
  if constexpr (sizeof(T) <= 4)
    return IntToHex32(static_cast<Cardinal>(value), digits);
  else
    return IntToHex64(static_cast<UInt64>(value), digits);
}

bool TryStrToInt(std::string_view s, Integer& value);
bool TryStrToInt64(std::string_view s, Int64& value);
Integer StrToInt(std::string_view s);
Int64 StrToInt64(std::string_view s);
Integer StrToIntDef(std::string_view s, Integer def);
Int64 StrToInt64Def(std::string_view s, Int64 def);

bool TryStrToFloat(std::string_view s, Extended& value, const TFormatSettings& fs = FormatSettings());
bool TryStrToFloat(std::string_view s, Double& value, const TFormatSettings& fs = FormatSettings());
Extended StrToFloat(std::string_view s, const TFormatSettings& fs = FormatSettings());
Extended StrToFloatDef(std::string_view s, Extended def, const TFormatSettings& fs = FormatSettings());
