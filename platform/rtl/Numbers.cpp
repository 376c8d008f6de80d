/*
 * Works out powers, decimal rounding and scaled integer products. The two decimal rounders take
 * their factor from IntPower and their whole number from Round or Trunc, so each one's rule for
 * ties comes from the helper it calls.
 */
#include "platform/rtl/Numbers.h"

#include <cmath>
#include <cstdlib>
#include <limits>

// llrint follows the current floating-point rounding mode; ties go to even only while that mode is
// the default one.
Int64 Round(Extended x) { return std::llrint(x); }

Int64 Trunc(Extended x) { return static_cast<Int64>(x); }

Extended Int(Extended x) { return std::trunc(x); }

Extended Frac(Extended x) { return x - std::trunc(x); }

Extended IntPower(Extended base, Integer exponent) {
  // Widened before the sign change, because the lowest Integer has no positive counterpart.
  Int64 n = exponent < 0 ? -static_cast<Int64>(exponent) : exponent;
  Extended result = 1;
  // Square and multiply: for exponent 5, binary 101, result takes base^1 and base^4.
  Extended square = base;
  while (n > 0) {
    if (n & 1) result *= square;
    square *= square;
    n >>= 1;
  }
  return exponent < 0 ? 1 / result : result;
}

Extended Power(Extended base, Extended exponent) {
  if (exponent == 0) return 1;
  if (base == 0) return exponent > 0 ? 0 : std::numeric_limits<Extended>::infinity();
  // The range test keeps the cast to Integer valid.
  if (exponent == std::trunc(exponent) && std::fabs(exponent) <= std::numeric_limits<Integer>::max())
    return IntPower(base, static_cast<Integer>(exponent));
  return std::pow(base, exponent);
}

// The factor is held as a Double (0.01 is the double nearest to it); the division and product are
// done in Extended.
Double RoundTo(Double value, Integer digit) {
  const Double factor = static_cast<Double>(IntPower(10, digit));
  return static_cast<Double>(Round(static_cast<Extended>(value) / factor) * static_cast<Extended>(factor));
}

Double SimpleRoundTo(Double value, Integer digit) {
  const Double factor = static_cast<Double>(IntPower(10, digit));
  const Extended scaled = static_cast<Extended>(value) / factor;
  return static_cast<Double>(Trunc(scaled < 0 ? scaled - 0.5L : scaled + 0.5L) * factor);
}

Integer MulDiv(Integer a, Integer b, Integer c) {
  if (c == 0) return -1;
  const Int64 p = static_cast<Int64>(a) * b;
  Int64 q = p / c;
  // The remainder has the sign of p: -7 / 2 gives q = -3, r = -1, and the step makes it -4. The
  // step's sign comes from the operands because q may be 0.
  const Int64 r = p % c;
  // Half away from zero: compare twice the remainder with the divisor.
  if (2 * std::llabs(r) >= std::llabs(static_cast<Int64>(c))) q += ((p < 0) != (c < 0)) ? -1 : 1;
  if (q > std::numeric_limits<Integer>::max() || q < std::numeric_limits<Integer>::min()) return -1;
  return static_cast<Integer>(q);
}
