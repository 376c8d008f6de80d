#pragma once
// The rank filter of ie24RGB images by grey level.
#include "image/model/bitmap/IEBitmap.h"

// Over the rectangle X1..X2-1 by Y1..Y2-1 (cut to the image) every pixel takes the colour of the
// darkest (Mode 1) or brightest (Mode 0) pixel of the (2 Size + 1) square around it, positions
// outside the rectangle repeating its edge pixels; Mode 2 is minimum then maximum, Mode 3 maximum
// then minimum. Of equal candidates the first in row order wins; a window that holds nothing darker
// than white (brighter than black) keeps its centre. Nothing for other formats, Size < 1 or another
// Mode. Progress (0..100) after each row of each pass.
void IEMinMaxFilter24(TIEBitmap& Bitmap, Integer Size, Integer Mode, Integer X1, Integer Y1, Integer X2, Integer Y2,
                      const TIEProgressEvent& OnProgress, TObject* Sender);
