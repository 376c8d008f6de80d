#pragma once
// 24-bit pixels to and from 32-bit colours (B + G shl 8 + R shl 16), for loops that look colours up.
#include "image/simd/IESimd.h"
#include "platform/rtl/Types.h"

// The Count pixels at Row as colours; reads no byte past the last pixel.
void IEUnpack24(const Byte* Row, Integer Count, Cardinal* Colors);

// The low 3 bytes of Count colours as pixels at Row; writes no byte past the last pixel.
void IEPack24(const Cardinal* Colors, Integer Count, Byte* Row);
