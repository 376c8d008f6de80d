#pragma once
// TBcd: a decimal number of up to 64 digits in 34 bytes (the precision, the sign and the places after
// the point, then the digits packed two to a byte, the first digit in the high half), and its
// custom variant type. Numbers are exact; text and double are the ways in and out.
#include <string_view>

#include "platform/rtl/FloatToText.h"
#include "platform/rtl/Variant.h"

struct TBcd {
  Byte Precision = 0;          // digits held, 1..64 (0 reads as zero)
  Byte SignSpecialPlaces = 0;  // bit 7 negative, bit 6 special, bits 0..5 places after the point
  Byte Fraction[32] = {};
};
static_assert(sizeof(TBcd) == 34);

constexpr Integer MaxFMTBcdFractionSize = 64;

DECLARE_EXCEPTION(EBcdException, Exception)
DECLARE_EXCEPTION(EBcdOverflowException, EBcdException)

// "[blanks][sign]digits[<decimal separator>digits][E[sign]digits][blanks]". Digits beyond 64 after
// the point are rounded off; more than 64 before it do not fit.
bool TryStrToBcd(std::string_view S, TBcd& ABcd, const TFormatSettings& fs = FormatSettings());
// Raises EBcdException for text that is no number, EBcdOverflowException for one that does not fit.
TBcd StrToBcd(std::string_view S, const TFormatSettings& fs = FormatSettings());
// Exactly as many places as the number holds, trailing zeros after the point left out; "0" for zero.
AnsiString BcdToStr(const TBcd& ABcd, const TFormatSettings& fs = FormatSettings());
// ffGeneral: rounded (half away from zero) to APrecision significant digits, then as BcdToStr.
// ffFixed, and every other format: rounded to ADigits places and written with exactly that many.
AnsiString BcdToStrF(const TBcd& ABcd, TFloatFormat AFormat, Integer APrecision, Integer ADigits,
                     const TFormatSettings& fs = FormatSettings());
// -1, 0 or 1 by value (1.50 equals 1.5). A damaged record (precision above 64, places above the
// precision, a digit above 9) raises EBcdException.
Integer BcdCompare(const TBcd& A, const TBcd& B);
double BcdToDouble(const TBcd& ABcd);
// The double's 15 significant digits; raises EBcdException for NaN and infinities.
TBcd DoubleToBcd(double AValue);
TBcd IntegerToBcd(Int64 AValue);

Variant VarFMTBcdCreate(const TBcd& ABcd);
// Any value that converts to a number, as a BCD.
TBcd VarToBcd(const Variant& V);
