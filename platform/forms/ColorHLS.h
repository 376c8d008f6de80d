#pragma once
// Hue, luminance and saturation on the 0..240 scale of the classic colour picker: hue 0..239
// (red 0, green 80, blue 160), luminance and saturation 0..240. Grays have no hue and report 160.
#include "platform/forms/Graphics.h"

constexpr Word HLSMAX = 240;

void ColorRGBToHLS(TColor Color, Word& Hue, Word& Luminance, Word& Saturation);
// Values beyond the scale are clamped (a hue of 240 or more wraps).
TColor ColorHLSToRGB(Word Hue, Word Luminance, Word Saturation);
