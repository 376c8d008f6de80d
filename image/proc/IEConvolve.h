#pragma once
// The 3 x 3 convolution of ie8g images and its table of named presets.
#include <vector>

#include "image/model/bitmap/IEBitmap.h"

// Nine coefficients in row order (top-left .. bottom-right) and a divisor (0 is read as 1).
struct TIEFilterPreset {
  Integer Values[9] = {};
  Integer Divisor = 0;
};

// Over X1..X2-1 by Y1..Y2-1 (cut to the image) each pixel becomes |sum of coefficient x neighbour| div
// divisor, clamped to 0..255; neighbours beyond the image repeat its edge. Nothing unless ie8g.
void IEConvolve3x3(TIEBitmap& Bitmap, const TIEFilterPreset& Kernel, Integer X1, Integer Y1, Integer X2, Integer Y2);

// Preset 1, "Blur": the mean of the 3 x 3 neighbourhood.
extern const TIEFilterPreset IEBlurPreset;

// The presets, filled at the unit's start-up: "None", "Blur", "Edges", "Emboss", "High Pass 1" .. "3",
// "Low Pass 1", "Low Pass 2".
extern std::vector<TIEFilterPreset> IEFilterPresets;
extern std::vector<AnsiString> IEFilterPresetNames;
void IEAddFilterPreset(const TIEFilterPreset& Kernel, const AnsiString& Name);
void IEInitFilterPresets();
void IEFreeFilterPresets();
