/*
 * Hands GifInstallLzwCoders to the start-up sequence as this codec's step.
 */
#include "image/codecs/gif/GifCodecUnit.h"

#include "image/codecs/gif/GifLzw.h"

const TUnitStep GifCodecUnit{"image/codecs/gif", &GifInstallLzwCoders, nullptr};
