#pragma once
// Start-up step of the GIF codec: installs its LZW coders as the library-wide defaults. It runs after
// the I/O parameter unit, whose start-up empties them.
#include "platform/rtl/Startup.h"

extern const TUnitStep GifCodecUnit;
