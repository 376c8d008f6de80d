#pragma once
// The image model's step in the program's start-up list: the library-wide settings and the 1-bit
// expansion table.
#include "platform/rtl/Startup.h"

extern const TUnitStep ImageModelUnit;
