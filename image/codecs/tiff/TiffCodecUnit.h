#pragma once
// Start-up step of the TIFF codec: installs its LZW decoder as the library-wide default and
// builds the fax decoding trees. It runs
// after the I/O parameter unit, whose start-up empties the defaults.
#include "platform/rtl/Startup.h"

extern const TUnitStep TiffCodecUnit;
