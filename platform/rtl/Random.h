#pragma once
// The runtime's linear congruential generator: each call steps
// RandSeed := RandSeed * 134775813 + 1 (32-bit wrap), then scales the new seed taken as unsigned.
// The sequence is fixed by RandSeed, so tests and reproducible runs set it directly.
#include "platform/rtl/Types.h"

extern Integer RandSeed;

void Randomize();                 // seeds from the clock
Integer Random(Integer range);    // (seed * range) >> 32: 0 <= result < range for range > 0
Extended Random();                // seed * 2^-32: 0 <= result < 1
