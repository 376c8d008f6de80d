#pragma once
// The drawing procedures behind the effect table: one routine per family, told the table number,
// and a thunk per entry so that the table holds plain procedure addresses.
#include "image/view/transitions/IEEffectList.h"

// Entries 31..76 and 146..153: rectangle copies of the to-image.
void DrawRectEffect(Integer N, TCanvas* Canvas, TBitmap* ToBitmap, const TRect& R, Integer Scale, Integer Percent);
// Entries 77..145 and 154..163: the whole to-image drawn through a clip region.
void DrawRegionEffect(Integer N, TCanvas* Canvas, TBitmap* ToBitmap, const TRect& R, Integer Scale,
                      Integer Percent);

template <Integer N>
void RectEffectProc(TCanvas* Canvas, TBitmap*, TBitmap* ToBitmap, const TRect& R, Integer Scale, Integer Percent) {
  DrawRectEffect(N, Canvas, ToBitmap, R, Scale, Percent);
}

template <Integer N>
void RegionEffectProc(TCanvas* Canvas, TBitmap*, TBitmap* ToBitmap, const TRect& R, Integer Scale, Integer Percent) {
  DrawRegionEffect(N, Canvas, ToBitmap, R, Scale, Percent);
}
