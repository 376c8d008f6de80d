#pragma once
// Grey levels of a row of 24-bit pixels (blue, green, red) written back to all three channels, for
// the two integer methods of the grey scale filter: g = ((WB x B + WG x G + WR x R) x Mul) >> 16, with
// weighted sums below 65536. Three interleaved bytes per pixel need byte shuffles to go many pixels
// at a time: processors with AVX2 take a hand-written loop over 32 pixels, the others a plain loop
// that the compiler vectorizes where it can.
#include "platform/rtl/Types.h"

struct TGreyWeights {
  Word Blue, Green, Red, Mul;
};

// (B + G + R) div 3: 21846 / 65536 is a third, close enough for every sum up to 765.
inline constexpr TGreyWeights GreyThirds{1, 1, 1, 21846};
// (11 R + 16 G + 5 B) shr 5.
inline constexpr TGreyWeights GreyEye2{5, 16, 11, 2048};

// The fastest of the two below that this processor runs.
void GreyRow(Byte* P, int Count, const TGreyWeights& W);
void GreyRowPlain(Byte* P, int Count, const TGreyWeights& W);
// False where the processor lacks AVX2 (then GreyRowWide must not be called).
bool GreyRowsWide();
void GreyRowWide(Byte* P, int Count, const TGreyWeights& W);
