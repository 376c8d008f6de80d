#pragma once
// Reduction of an ie24RGB image to at most N colours in place: the image stays ie24RGB, every pixel
// replaced by the palette entry the colour quantizer assigns to it.
#include "image/model/core/IETypes.h"

class TIEBitmap;
class TObject;

// Nothing unless the image is ie24RGB and NumColors is at least 1. Palette (nil: a temporary one)
// receives the NumColors colours used, entries the quantizer leaves unset black. Progress
// Trunc(rows done * 100 / (height + 0.5)) after each row.
void IEQuantizeColors(TIEBitmap& Bitmap, Integer NumColors, TIERGBTriple* Palette, const TIEProgressEvent& OnProgress,
                      TObject* Sender);
