#pragma once
// Filtered scaling of a whole image into a destination that the caller has allocated at the wanted
// size: the separable kernels of IEResampleFilters, a fast linear filter, area averaging through
// bilinear or bicubic interpolation, and the black-or-white projections for bilevel pictures.
#include "image/model/resample/IEResampleFilters.h"
#include "image/model/core/IETypes.h"

class TIEBitmap;
class TObject;

// ie24RGB sources only (others: nothing). Dest is ie24RGB of the wanted size; the projections make it
// ie1g themselves. rfNone does nothing.
void IEResample24(TIEBitmap& Source, TIEBitmap& Dest, TResampleFilter Filter, TObject* Sender,
                  const TIEProgressEvent& OnProgress);
// Images of one byte per pixel (grey images, alpha channels) into one of the same kind.
void IEResample8Bit(TIEBitmap& Source, TIEBitmap& Dest, TResampleFilter Filter);
// A 1-bit source into a 24-bit grey Dest, or a 1-bit Dest through the projections.
void IEResample1Bit(TIEBitmap& Source, TIEBitmap& Dest, TResampleFilter Filter);
// The inclusive rectangle X1..X2, Y1..Y2 of a 1-bit image averaged down into the 24-bit grey Dest.
void IEShrink1BitToGray(TIEBitmap& Source, Integer X1, Integer Y1, Integer X2, Integer Y2, TIEBitmap& Dest);

// The variants the entry points choose by filter.
// Separable filter of Filter (1..8) over Channels bytes per pixel (1-bit sources read as 0 / 255 and
// give 24-bit grey). A source of one pixel fills Dest with it.
void IEResampleSeparable(TIEBitmap& Source, TIEBitmap& Dest, TResampleFilter Filter, TObject* Sender,
                         const TIEProgressEvent& OnProgress);
void IEResampleFastLinear24(TIEBitmap& Source, TIEBitmap& Dest, TObject* Sender, const TIEProgressEvent& OnProgress);
void IEResampleFastLinear8(TIEBitmap& Source, TIEBitmap& Dest);
// Mode 0 bilinear, 1 bicubic.
void IEResampleInterpolated24(TIEBitmap& Source, TIEBitmap& Dest, Integer Mode, TObject* Sender,
                              const TIEProgressEvent& OnProgress);
// Cubic convolution (a = -1) of P0..P3 at positions -1, 0, 1, 2, at T in 0..1, clamped to 0..255.
double IECubicInterpolate(Integer P0, Integer P1, Integer P2, Integer P3, double T);
void IEProject24To1Bit(TIEBitmap& Source, TIEBitmap& Dest, bool LightWins, TObject* Sender,
                       const TIEProgressEvent& OnProgress);
void IEProject1Bit(TIEBitmap& Source, TIEBitmap& Dest, bool LightWins);
void IEResampleLinear1Bit(TIEBitmap& Source, TIEBitmap& Dest);
