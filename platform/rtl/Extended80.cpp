/*
 * Packs a floating-point value into ten bytes and back by splitting it into sign, exponent and
 * 64-bit mantissa, handling NaN, infinity, zero and denormals separately.
 */
#include "platform/rtl/Extended80.h"

#include <cmath>
#include <cstring>

namespace {
constexpr int Bias = 16383;
}

void ExtendedToBytes(Extended value, Byte out[10]) {
  std::uint64_t mantissa = 0;
  unsigned exponent = 0;
  // signbit also catches negative zero, which a comparison with 0 would miss.
  const bool negative = std::signbit(value);
  if (std::isnan(value)) {
    exponent = 0x7FFF;
    mantissa = 0xC000000000000000ull;
  } else if (std::isinf(value)) {
    exponent = 0x7FFF;
    mantissa = 0x8000000000000000ull;
  } else if (value != 0) {
    int e = 0;
    long double m = std::frexp(std::fabs(value), &e);  // m in [0.5, 1)
    // The format's mantissa lies in [1, 2), twice frexp's, hence e - 1: 1.0 arrives as 0.5 and e =
    // 1, and is stored with exponent 16383.
    int biased = e - 1 + Bias;
    if (biased <= 0) {  // denormal: shift the mantissa right
      m = std::ldexp(m, biased - 1);
      biased = 0;
    }
    mantissa = static_cast<std::uint64_t>(std::ldexp(m, 64));
    exponent = static_cast<unsigned>(biased);
  }
  for (int i = 0; i < 8; ++i) out[i] = static_cast<Byte>(mantissa >> (8 * i));
  const unsigned top = exponent | (negative ? 0x8000u : 0u);
  out[8] = static_cast<Byte>(top);
  out[9] = static_cast<Byte>(top >> 8);
}

Extended BytesToExtended(const Byte in[10]) {
  std::uint64_t mantissa = 0;
  for (int i = 0; i < 8; ++i) mantissa |= static_cast<std::uint64_t>(in[i]) << (8 * i);
  const unsigned top = in[8] | (in[9] << 8);
  const bool negative = (top & 0x8000u) != 0;
  const int exponent = static_cast<int>(top & 0x7FFFu);
  Extended v;
  if (exponent == 0x7FFF) {
    // The shift drops the explicit integer bit; fraction bits left over mean NaN.
    v = (mantissa << 1) == 0 ? HUGE_VALL : NAN;
  } else {
    // Denormals have exponent 0 and scale like exponent 1.
    const int e = (exponent == 0 ? 1 : exponent) - Bias - 63;
    // The mantissa is read as an integer, 2^63 times its real value, which the -63 in e undoes.
    v = std::ldexp(static_cast<Extended>(mantissa), e);
  }
  return negative ? -v : v;
}
