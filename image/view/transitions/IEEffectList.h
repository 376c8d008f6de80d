#pragma once
// The table of the 163 transitions of a view: entries 1 to 30 are drawn by the runner itself, every
// later entry by a procedure that composes one frame of its transition for a percentage.
#include <array>

#include "platform/forms/Bitmap.h"
#include "platform/rtl/Strings.h"

// Canvas is the frame's (its stretch mode already HALFTONE), ToBitmap the only picture drawn from;
// R is the frame's whole area, Scale 1 from the runner, Percent 0..100, never falling between calls.
using TEffectProc = void (*)(TCanvas* Canvas, TBitmap* FromBitmap, TBitmap* ToBitmap, const TRect& R,
                             Integer Scale, Integer Percent);

struct TEffect {
  const char* Name;
  TEffectProc Proc;  // nil for the runner's own transitions
};

constexpr Integer EffectCount = 163;
// Entry n of the runner is EffectList[n - 1].
extern const std::array<TEffect, EffectCount> EffectList;

// The extents of a transition at Percent, measured on the frame's longer side: cx and cy grow with
// the percentage in proportion to the frame, u is about a ninetieth of the longer side.
void EffectExtents(const TRect& R, Integer Scale, Integer Percent, Integer& W, Integer& H, Integer& cx, Integer& cy,
                   Integer& u);

// Stretches the part S of Bitmap into D of Canvas (HALFTONE), mirrored across D when asked.
void StretchFlipped(TCanvas* Canvas, TRect D, TBitmap* Bitmap, TRect S, bool MirrorH, bool MirrorV);
