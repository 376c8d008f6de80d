#pragma once
// Rounding and integer arithmetic with the runtime's semantics: Round rounds half to even,
// Trunc cuts toward zero, MulDiv rounds half away from zero. Formulas keep the order of
// operations they are written in.
#include "platform/rtl/Types.h"

Int64 Round(Extended x);  // half to even: Round(2.5) = 2, Round(-1.5) = -2
Int64 Trunc(Extended x);
Extended Int(Extended x);   // integral part, toward zero
Extended Frac(Extended x);  // x - Int(x), same sign as x

Extended IntPower(Extended base, Integer exponent);
Extended Power(Extended base, Extended exponent);

// Round(value / 10^digit) * 10^digit with 10^digit held as a Double; digit -2 keeps two
// decimals. A decimal that binary cannot hold may round down (RoundTo(1.2345, -3) = 1.234).
Double RoundTo(Double value, Integer digit);
// As RoundTo but halves go away from zero.
Double SimpleRoundTo(Double value, Integer digit = -2);

// a * b / c with a 64-bit product, rounded half away from zero; -1 for c = 0 or a result
// outside Integer.
Integer MulDiv(Integer a, Integer b, Integer c);
