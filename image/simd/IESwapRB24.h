#pragma once
// 24-bit pixels copied with their first and third bytes swapped (blue, green, red to red, green, blue
// and back), as a writer turns a row into the file's order.
#include "platform/rtl/Types.h"

// Count pixels from Source to Dest (apart: no byte of one lies in the other) at the running level;
// reads and writes no byte past the last pixel.
void IECopySwapRB24(const Byte* Source, Byte* Dest, Integer Count);
// The plain loop every level equals.
void IECopySwapRB24Plain(const Byte* Source, Byte* Dest, Integer Count);
