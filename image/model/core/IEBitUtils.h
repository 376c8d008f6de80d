#pragma once
// Bit, byte-order and number routines shared by the image model, the codecs and the application.
#include "platform/rtl/Types.h"

// Bytes per row: for Alignment 32, ((Width * Bits + 31) shr 5) * 4; otherwise
// ((Width * Bits + Alignment - 1) div Alignment) * (Alignment div 8). Computed in 64 bits.
Integer IEBitmapRowLen(Integer Width, Integer BitsPerPixel, Integer Alignment);
// Bits per pixel of a platform bitmap pixel-format code (low 7 bits): 1->1, 2->4, 3->8, 4->15,
// 5->16, 6->24, 7->32, others 0.
Integer PixelFormatToBitCount(Integer PixelFormat);
Integer IETBitmapRowLen(Integer Width, Integer PixelFormat);
Integer IEBitFieldWidth(Integer Mask);
Integer IEBitFieldTop(Integer Mask);
Integer IEColorsOf(Integer Bits, Integer Count);

void IEReverseBitsByte(Byte& B);
void IEReverseBitsDWord(Cardinal& V);
Integer IESwapWord(Integer V);
Integer IESwapDWord(Integer V);
Integer IESwapWordIf(Integer V, bool Swap);
Integer IESwapDWordIf(Integer V, bool Swap);

Extended IEIntPower(Extended Base, Integer Exponent);
Extended IEPower(Extended Base, Extended Exponent);

inline Integer IEIfThenInt(bool Condition, Integer TrueValue, Integer FalseValue) {
  return Condition ? TrueValue : FalseValue;
}
inline double IEIfThenFloat(bool Condition, double TrueValue, double FalseValue) {
  return Condition ? TrueValue : FalseValue;
}

// The bit of pixel X in its byte of a 1-bit row: IEBitMask[X & 7].
inline constexpr Byte IEBitMask[8] = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};

// Bit access of every 1-bit buffer: bit Index lies in byte Index div 8 under 0x80 shr (Index mod 8).
inline Byte IEGetBit(const void* Buffer, Cardinal Index) {
  return static_cast<const Byte*>(Buffer)[Index >> 3] & static_cast<Byte>(0x80 >> (Index & 7));
}
inline void IESetBit(void* Buffer, Cardinal Index, Integer Value) {
  Byte& b = static_cast<Byte*>(Buffer)[Index >> 3];
  const Byte mask = static_cast<Byte>(0x80 >> (Index & 7));
  b = Value ? static_cast<Byte>(b | mask) : static_cast<Byte>(b & ~mask);
}
