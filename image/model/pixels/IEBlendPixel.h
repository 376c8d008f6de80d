#pragma once
// Blend modes 0..37 of a source pixel onto a destination pixel: how the layers of a view combine
// and how an adjusted image is drawn.
#include "image/model/core/IETypes.h"

// Writes the blend of Source onto Dest by Mode; a mode of 38 or more leaves Dest unchanged.
void IEBlendPixel(const TIERGBTriple& Source, TIERGBTriple& Dest, Byte Mode);
// One channel of the modes that treat red, green and blue alike (0..30): s onto d.
Byte IEBlendChannel(Byte s, Byte d, Byte Mode);
