#pragma once
// Histogram matching of colour channels, as the camera RAW reader uses it.
#include <array>

#include "image/model/bitmap/IEBitmap.h"

using TIEHistogram = std::array<Cardinal, 256>;

// Each channel of Target takes the level distribution of the same channel of Reference (ie24RGB).
// Nothing unless the reference is ie24RGB and both images hold a pixel.
void IEMatchHistogram(TIEBitmap& Reference, TIEBitmap& Target);
// Channel 0 blue, 1 green, 2 red of an ie24RGB or ieRGB48 target (whose 16-bit levels are matched
// by their high byte) towards ReferenceHistogram of ReferenceCount pixels.
void IEMatchChannelHistogram(TIEBitmap& Target, Integer Channel, const TIEHistogram& ReferenceHistogram,
                             Int64 ReferenceCount);
