#pragma once
// The image I/O parameters' step in the program's start-up list: the library-wide I/O settings.
#include "platform/rtl/Startup.h"

extern const TUnitStep IOParamsUnit;
