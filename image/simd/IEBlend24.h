#pragma once
// The row kernel of drawing with an alpha channel or a transparency: 24-bit pixels blended onto the
// destination's by an opacity per pixel.
#include "image/simd/IESimd.h"
#include "platform/rtl/Types.h"

// Moves each of the 3 N bytes at D toward the byte at S by the pixel's opacity a = min(Transparency,
// A[i]) (Transparency alone when A is null): d := d + ((s - d) a) shr 8, rounding toward minus
// infinity. Opacity 255 stores s exactly, which the shift alone would leave one level short.
void IEBlend24(Byte* D, const Byte* S, const Byte* A, Integer Transparency, Integer N);
