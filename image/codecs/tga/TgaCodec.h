#pragma once
// TGA codec. For now the content probe.
#include "platform/rtl/Stream.h"

// True when the 18-byte header at the position has image type 1, 2, 3, 9, 10 or 11, pixel depth 1,
// 4, 8, 16, 24 or 32, colour map type 0 or 1 and a non-zero width and height.
bool IsTgaStream(TStream& Stream);
