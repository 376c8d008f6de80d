#pragma once
// The formats unit's place in the program's start-up list (after the brush cache): nothing to
// start; at shut-down the date words are released and the format controller freed if made.
#include "platform/rtl/Startup.h"

extern const TUnitStep uiFormatsUnit;
