#pragma once
// Drawing routines of the views' background painter and hint box: shadows beside a box, a soft
// shadow, a 3-D frame, the Gaussian ramp and the preview dialog's sample backgrounds.
#include <memory>

#include "image/model/core/IETypes.h"
#include "platform/rtl/Types.h"

class TCanvas;
class TBitmap;
class TFont;
class TBrush;

// Darken the strip right of (below) a box: Kind 2 is the darkening (the only kind the system uses);
// Colour is not read. Pixels inside Bitmap (a 24-bit back buffer) are darkened in its rows, others
// through the canvas.
void IEDrawShadowRight(TCanvas* Canvas, TBitmap* Bitmap, Integer X1, Integer Y1, Integer X2, Integer Y2,
                       Integer Kind, TColor Colour);
void IEDrawShadowBottom(TCanvas* Canvas, TBitmap* Bitmap, Integer X1, Integer Y1, Integer X2, Integer Y2,
                        Integer Kind, TColor Colour);
// The darkening factor of column (row) offset F of a strip N wide: exp(-0.1 - s^2 / 6), s = 3 (N - F) / N.
double IEShadowFactor(Integer F, Integer N);
// A blurred band around the box (X1, Y1)-(X2, Y2) on a 24-bit platform bitmap; Colour is not read.
void IEDrawSoftShadow(TBitmap* Bitmap, Integer X1, Integer Y1, Integer X2, Integer Y2, TColor Colour);
// Light line from (X1, Y2) to (X1, Y1) and on to (X2, Y1); shadow from (X1, Y2) to (X2, Y2) and on to
// (X2, Y1).
void IEDraw3DFrame(TCanvas* Canvas, Integer X1, Integer Y1, Integer X2, Integer Y2, TColor LightColour,
                   TColor ShadowColour);
// The measuring hint of the vector view: Text in a box of its size plus 12, pushed inside the client
// (X and Y written back), on a brush fill with a 3-D frame from (X + 6, Y + 6); SaveBitmap receives
// the canvas area the box covers (w x h from X, Y), to be put back when the hint goes.
void IEDrawHintBox(TCanvas* Canvas, Integer& X, Integer& Y, const AnsiString& Text, TFont* Font, TBrush* Brush,
                   std::unique_ptr<TBitmap>& SaveBitmap, Integer ClientWidth, Integer ClientHeight,
                   TColor TopLeftColor, TColor BottomRightColor);
// N values of exp(-0.5 Sigma^2 t^2) / (Sigma sqrt(2 pi)), t = 2i / N - 1, scaled so the largest is High,
// then shifted by Low: v / max x (High - Low) + Low.
void IEGaussianRamp(Integer N, double Low, double High, double* Values, double Sigma);
// Width x Height, 24 bits: rows of grey 240, 251, 255, 251 repeating.
void IEDrawSampleStripes(TBitmap* Bitmap, Integer Width, Integer Height);
// Width x Height, 24 bits: a grey ramp across the columns (160 at the edges, 208 in the middle) plus
// a random offset that changes at random intervals.
void IEDrawSampleNoise(TBitmap* Bitmap, Integer Width, Integer Height);
