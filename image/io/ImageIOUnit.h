#pragma once
// The image I/O unit's step in the program's start-up list: the registry of file formats.
#include "platform/rtl/Startup.h"

extern const TUnitStep ImageIOUnit;
