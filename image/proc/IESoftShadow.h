#pragma once
// The soft shadow the vector objects draw under themselves, made in the image's alpha channel.
#include "image/model/bitmap/IEBitmap.h"

// The alpha channel (created when missing) is blurred around the object's box Left..Right by
// Top..Bottom (Radius 0: the 3 x 3 "Blur" preset; a negative Radius blurs nothing) and moved by the
// offsets; where the object was transparent and the blur reaches, the pixel turns black (ie24RGB,
// ie1g) with the blurred alpha. Returns the extent, max(2 max(|OffsetX|, |OffsetY|) + Trunc(5 Radius), 1),
// Radius 0 counting as 2.
Integer IEAddSoftShadow(TIEBitmap& Bitmap, Integer OffsetX, Integer OffsetY, double Radius, Integer Left, Integer Top,
                        Integer Right, Integer Bottom);
