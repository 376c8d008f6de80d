#pragma once
// Region growing from a clicked pixel: the connected region of similar colour (flood), every pixel of
// similar colour (colour), and the outline of the connected region as a polygon.
#include <vector>

#include "image/model/bitmap/IEBitmap.h"
#include "platform/forms/Graphics.h"

class TIEMask;

// A member pixel differs from the seed's 8-bit colour by at most Tolerance in each of red, green and
// blue. Flood: the 4-connected members around the seed get MaskValue in Mask (with Maximum their 3 x 3
// neighbourhoods, cut to the image). Nothing for a seed outside the image.
void IEMagicWandFlood(TIEBitmap& Bitmap, Integer X, Integer Y, Integer Tolerance, bool Maximum, TIEMask& Mask,
                      Integer MaskValue);
// Every member of the image, connected or not, gets MaskValue.
void IEMagicWandColor(TIEBitmap& Bitmap, Integer X, Integer Y, Integer Tolerance, TIEMask& Mask, Integer MaskValue);
// The outline of the flood's region (with Maximum grown by one pixel inside its box) as a closed
// polygon on pixel corners; empty for a seed outside the image.
std::vector<TPoint> IEMagicWandPolygon(TIEBitmap& Bitmap, Integer X, Integer Y, Integer Tolerance, bool Maximum);
