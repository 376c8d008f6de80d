#pragma once
// The image model's step in the program's start-up list: the library-wide settings, the 1-bit
// expansion table, the word table and the colour-management state.
#include "platform/rtl/Startup.h"

extern const TUnitStep ImageModelUnit;
