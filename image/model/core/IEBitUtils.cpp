/*
 * Computes row lengths, colour-mask measures, bit and byte order swaps, and powers, all without
 * changeable state. Row lengths are worked out in 64 bits and narrowed only on return; the
 * platform-bitmap variant feeds the general one a looked-up bit count and 32-bit alignment. Both
 * bit reversals share one table built at compile time.
 */
#include "image/model/core/IEBitUtils.h"

#include <array>
#include <cmath>

Integer IEBitmapRowLen(Integer Width, Integer BitsPerPixel, Integer Alignment) {
  const Int64 bits = static_cast<Int64>(Width) * BitsPerPixel;
  if (Alignment == 32) return static_cast<Integer>(((bits + 31) >> 5) * 4);
  // Leaves before the division, which an Alignment of 0 would turn into a division by zero.
  if (Alignment < 8) return 0;
  return static_cast<Integer>((bits + Alignment - 1) / Alignment * (Alignment / 8));
}

Integer PixelFormatToBitCount(Integer PixelFormat) {
  static constexpr Integer bits[8] = {0, 1, 4, 8, 15, 16, 24, 32};
  const Integer code = PixelFormat & 0x7F;
  return code < 8 ? bits[code] : 0;
}

Integer IETBitmapRowLen(Integer Width, Integer PixelFormat) {
  return IEBitmapRowLen(Width, PixelFormatToBitCount(PixelFormat), 32);
}

// Measures only the lowest run of set bits: 0x7E0 gives 6, while 0x5 gives 1 because the gap ends
// the count. Zero must leave first, or the shift loop would never end.
Integer IEBitFieldWidth(Integer Mask) {
  Cardinal m = static_cast<Cardinal>(Mask);
  if (m == 0) return 0;
  while (!(m & 1)) m >>= 1;
  Integer n = 0;
  while ((m & 1) && n < 32) {
    m >>= 1;
    ++n;
  }
  return n;
}

Integer IEBitFieldTop(Integer Mask) {
  const Cardinal m = static_cast<Cardinal>(Mask);
  if (m == 0) return -1;
  const Integer top = 31 - __builtin_clz(m);
  // A single-bit mask gives that bit's index, a wider one its top index plus one: 0x8 gives 3,
  // 0xF800 gives 16.
  return (m & (m - 1)) == 0 ? top : top + 1;
}

// Two to the power Bits, raised to Count: 8 and 3 give 16777216. Unsigned arithmetic wraps, so 8
// and 4 give 0.
Integer IEColorsOf(Integer Bits, Integer Count) {
  Cardinal one = 1;
  for (Integer i = 0; i < Bits; ++i) one *= 2;
  Cardinal result = 1;
  for (Integer i = 0; i < Count; ++i) result *= one;
  return static_cast<Integer>(result);
}

namespace {
constexpr std::array<Byte, 256> ReversedBytes = [] {
  std::array<Byte, 256> t{};
  for (int i = 0; i < 256; ++i) {
    int r = 0;
    for (int b = 0; b < 8; ++b)
      if (i & (1 << b)) r |= 0x80 >> b;
    t[i] = static_cast<Byte>(r);
  }
  return t;
}();
}  // namespace

void IEReverseBitsByte(Byte& B) { B = ReversedBytes[B]; }

void IEReverseBitsDWord(Cardinal& V) {
  V = (static_cast<Cardinal>(ReversedBytes[V & 0xFF]) << 24) | (static_cast<Cardinal>(ReversedBytes[(V >> 8) & 0xFF]) << 16) |
      (static_cast<Cardinal>(ReversedBytes[(V >> 16) & 0xFF]) << 8) | ReversedBytes[V >> 24];
}

Integer IESwapWord(Integer V) {
  const Cardinal v = static_cast<Cardinal>(V);
  // The upper half stays in place: 0x12345678 becomes 0x12347856.
  return static_cast<Integer>((v & 0xFFFF0000u) | ((v & 0xFF) << 8) | ((v >> 8) & 0xFF));
}

Integer IESwapDWord(Integer V) { return static_cast<Integer>(__builtin_bswap32(static_cast<Cardinal>(V))); }

Integer IESwapWordIf(Integer V, bool Swap) {
  if (!Swap) return V;
  const Cardinal v = static_cast<Cardinal>(V);
  // Unlike IESwapWord, a swap here clears the upper half: 0x12345678 becomes 0x7856.
  return static_cast<Integer>(((v & 0xFF) << 8) | ((v >> 8) & 0xFF));
}

Integer IESwapDWordIf(Integer V, bool Swap) { return Swap ? IESwapDWord(V) : V; }

Extended IEIntPower(Extended Base, Integer Exponent) {
  if (Exponent == 0) return 1;
  // Widened before negating, since the lowest Integer has no positive counterpart in 32 bits.
  UInt64 e = Exponent < 0 ? static_cast<UInt64>(-static_cast<Int64>(Exponent)) : static_cast<UInt64>(Exponent);
  Extended result = 1, b = Base;
  while (e) {
    if (e & 1) result *= b;
    b *= b;
    e >>= 1;
  }
  return Exponent < 0 ? 1 / result : result;
}

Extended IEPower(Extended Base, Extended Exponent) {
  if (Exponent == 0) return 1;
  if (Base == 0 && Exponent > 0) return 0;
  // Whole exponents avoid the logarithm, so a negative base works: -2 to the power 3 gives -8. The
  // range test keeps the cast valid.
  if (std::trunc(Exponent) == Exponent && std::fabs(Exponent) <= 2147483647.0L)
    return IEIntPower(Base, static_cast<Integer>(Exponent));
  return std::exp(Exponent * std::log(Base));
}
