#pragma once
// PNG codec. For now the content probe.
#include "platform/rtl/Stream.h"

// True when the next bytes start with the PNG signature's first four bytes (0x89 "PNG").
bool IsPngStream(TStream& Stream);
