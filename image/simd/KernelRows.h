#pragma once
// One row of a 3 x 3 convolution over 24-bit pixels whose results are a multiply and shift of the
// weighted sum: Out[i] = min(255, ((sum + Bias) x Multiplier) >> 16), the sum taken over the bytes at
// i - 3, i and i + 3 of the rows above (U), at (M) and below (D), with weights in row order. Weights,
// Bias and Multiplier keep every sum plus Bias within 0 .. 65535, so 16-bit lanes hold it.
#include "platform/rtl/Types.h"

struct TKernelScale {
  Word Weights[9];
  Word Bias, Multiplier;
};

// N bytes; U, M and D are read from 3 bytes before to 3 bytes after them.
void KernelRow(const Byte* U, const Byte* M, const Byte* D, int N, const TKernelScale& K, Byte* Out);
void KernelRowPlain(const Byte* U, const Byte* M, const Byte* D, int N, const TKernelScale& K, Byte* Out);
// False where the processor lacks AVX2 (then KernelRowWide must not be called).
bool KernelRowsWide();
void KernelRowWide(const Byte* U, const Byte* M, const Byte* D, int N, const TKernelScale& K, Byte* Out);
