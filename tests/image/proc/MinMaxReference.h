#pragma once
// The rank filter written as the literal window scan: every window position row by row, the best
// grey taken only on strict improvement over a start of 255 (minimum) or 0 (maximum). The fast
// filter must give exactly its bytes.
#include "image/model/bitmap/IEBitmap.h"

void IEMinMaxFilter24Reference(TIEBitmap& Bitmap, Integer Size, Integer Mode, Integer X1, Integer Y1, Integer X2,
                               Integer Y2);
