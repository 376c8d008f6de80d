#pragma once
// The row loops of the pixel-format conversion, one per pair of formats that converts directly.
#include "image/model/core/IETypes.h"

// Converts Width pixels of a Source row of one format into a Dest row of another. Palette is the
// source palette of an ie8p row.
using TIEConvertRowKernel = void (*)(const Byte* Source, Byte* Dest, Integer Width, const TIERGBTriple* Palette);

// The loop for a pair with a direct rule; nil for the pairs that pass through ie24RGB, for ie1g and
// ie8p targets (which need more than a row loop) and for pairs that change nothing.
TIEConvertRowKernel IEConvertRowKernel(TIEPixelFormat From, TIEPixelFormat To);
