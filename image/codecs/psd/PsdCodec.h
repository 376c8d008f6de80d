#pragma once
// PSD codec. For now the content probe.
#include "platform/rtl/Stream.h"

// True when the next 26 bytes are a PSD header: "8BPS", version 1, 1 to 24 channels, depth 1 to 16
// and colour mode 0 to 9.
bool IsPsdStream(TStream& Stream);
