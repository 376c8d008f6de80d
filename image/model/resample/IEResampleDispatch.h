#pragma once
// Scaling of any image into a destination the caller has sized: the nearest-pixel copy for every
// pixel format, the filtered kernels of IEResample.h for the rest, the alpha channel scaled with the
// image. The processing component and the I/O component share it.
#include "image/model/resample/IEResampleFilters.h"
#include "image/model/core/IETypes.h"

class TIEBitmap;
class TObject;

// Dest already has the wanted size. A source with an alpha channel first gets its transparent pixels
// turned grey 128 (IESetTransparentPixels, which changes Source), so that they do not tint their
// visible neighbours; Dest's alpha channel is then scaled from Source's, its Full flag copied.
// rfNone is the nearest-pixel copy; an ie1g source becomes ie1g through the projections and 24-bit
// grey through the other filters; otherwise the 24-bit kernels (which leave other formats alone).
void IEResample(TIEBitmap& Source, TIEBitmap& Dest, TResampleFilter Filter, TObject* Sender,
                const TIEProgressEvent& OnProgress);

// Destination column x reads source column x * source width div destination width, likewise rows;
// Dest keeps its pixel format, which must be Source's (a different bit count leaves Dest alone).
// Progress Trunc(y * 100 / (destination height + 0.5)) after each destination row y.
void IEResampleNearest(TIEBitmap& Source, TIEBitmap& Dest, TObject* Sender, const TIEProgressEvent& OnProgress);

// ie24RGB images with an alpha channel only: every pixel of alpha 0 takes Color (packed
// blue + green * 256 + red * 65536).
void IESetTransparentPixels(TIEBitmap& Bitmap, Integer Color);
