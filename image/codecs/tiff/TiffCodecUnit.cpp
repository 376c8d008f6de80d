/*
 * Defines the start-up step that installs the TIFF codec's LZW coders.
 */
#include "image/codecs/tiff/TiffCodecUnit.h"

#include "image/codecs/tiff/TiffLzw.h"

const TUnitStep TiffCodecUnit{"image/codecs/tiff", &TiffInstallLzwCoders, nullptr};
