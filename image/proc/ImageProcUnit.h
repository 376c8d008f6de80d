#pragma once
// The image-processing unit's step in the program's start-up list: the filter presets and the
// clipboard format of the raw image block.
#include "platform/rtl/Startup.h"
#include "platform/ui/GlobalMemory.h"

extern const TUnitStep ImageProcUnit;

// "IEIMAGE RAW FORMAT", registered at start-up (registered on first use when the unit has not run).
UINT IERAWCLIPFORMAT();

// Hands Mem to the clipboard under Format; a block the clipboard refuses is freed. True when placed.
bool IEPlaceClipboardBlock(UINT Format, HGLOBAL Mem);
