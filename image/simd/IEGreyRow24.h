#pragma once
// The image's grey conversion of 24-bit pixels (blue, green, red) in place: every byte of a pixel
// becomes (R x WR + G x WG + B x WB) div 100, the sum taken in 32 bits.
#include <cstddef>

#include "platform/rtl/Types.h"

// Count pixels from P at the running level. Ahead: the distance from P to the next row, fetched
// alongside (0: none); rows run down the memory, where the processor's own fetching lags.
void IEGreyRow24(Byte* P, Integer Count, Cardinal WR, Cardinal WG, Cardinal WB, std::ptrdiff_t Ahead = 0);
// The plain loop every level equals.
void IEGreyRow24Plain(Byte* P, Integer Count, Cardinal WR, Cardinal WG, Cardinal WB);
