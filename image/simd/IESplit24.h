#pragma once
// A row of 24-bit pixels split into its three channels.
#include "image/simd/IESimd.h"
#include "platform/rtl/Types.h"

// Bytes 2, 1 and 0 of each of the Width pixels of Row into Red, Green and Blue.
void IESplit24(const Byte* Row, Integer Width, Byte* Red, Byte* Green, Byte* Blue);
