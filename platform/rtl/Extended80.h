#pragma once
// The 10-byte x87 extended format that form streams store floats in (little-endian: 64-bit
// mantissa with explicit integer bit, then sign and 15-bit exponent). Converted by hand so the
// streams read the same where long double is not the x87 type.
#include "platform/rtl/Types.h"

void ExtendedToBytes(Extended value, Byte out[10]);
Extended BytesToExtended(const Byte in[10]);
