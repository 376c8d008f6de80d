#pragma once
// Clipping of a rectangle copied between two images.
#include "platform/rtl/Types.h"

// Moves a start that lies before 0 up to 0, shifting the paired start (in the other image) and
// shortening the length by the same amount, so that the two rectangles still match pixel for pixel.
inline void IEClipToOrigin(Integer& Start, Integer& PairedStart, Integer& Length) {
  if (Start >= 0) return;
  PairedStart -= Start;
  Length += Start;
  Start = 0;
}
