#pragma once
// Images to and from masks.
#include "image/model/bitmap/IEBitmap.h"
#include "image/model/mask/TIEMask.h"

// The image becomes a copy of the mask (1-bit -> ie1g, 8-bit -> ie8g) with its Full flag; without a
// mask it is filled with 255 at its size and format.
void CopyFromTIEMask(TIEBitmap& Bitmap, TIEMask* Mask);
// The mask becomes a copy of an ie1g (1-bit mask) or ie8g (8-bit) image, or the grey level of an
// ie24RGB image shifted right by 2 (8-bit mask of 0 .. 63). Other formats leave the mask alone.
void CopyToTIEMask(TIEBitmap& Image, TIEMask& Mask);
