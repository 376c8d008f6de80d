#pragma once
// The most bytes the rows of one bitmap may take (rows padded to 32 bits); a larger one is not made.
inline constexpr long long MaxBitmapBytes = 1LL << 31;
