#pragma once
// Dilation and erosion of ie1g images by counting set pixels in a square window.
#include "image/model/bitmap/IEBitmap.h"

// c = Size div 2; each pass looks at the (2c + 1) square around every pixel at least c from the
// border. Mode 1 and 3 set a pixel with any set pixel in its window; Mode 2 and 4 clear one with
// fewer than Size x Size; Modes 3 and 4 swap after each pass. A border frame of c + 1 pixels (cut to
// the image) is cleared first. With Invert the image is inverted before and after, so the passes
// work on the black pixels. Nothing for other formats or Size < 1.
void IEMorphology1Bit(TIEBitmap& Bitmap, Integer Passes, Integer Mode, Integer Size, bool Invert,
                      const TIEProgressEvent& OnProgress, TObject* Sender);
