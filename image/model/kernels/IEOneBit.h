#pragma once
// Conversions to 1-bit images (ordered dithering, a grey-level threshold, an exact two-colour mapping)
// and what they measure: the mean colour, the grey-level histogram and its maximum-entropy threshold.
// In an ie1g image a set bit is white.
#include <array>
#include <memory>

#include "image/model/core/IETypes.h"
#include "image/model/core/TIEIOProgressRec.h"

class TIEBitmap;

// The 8 x 8 Bayer index matrix, indexed [x mod 8][y mod 8].
extern const Integer IEOrderedDitherMatrix[8][8];

using TIEGreyHistogram = std::array<Cardinal, 256>;

// The mean colour: per row the truncated mean of each channel, then the mean of those. An image
// without pixels (or any failure on the way) gives 128, 128, 128.
void IEAverageColor(TIEBitmap& Bitmap, Integer& R, Integer& G, Integer& B);
// Clears Hist and counts every pixel's grey level.
void IEGreyHistogram(TIEBitmap& Bitmap, TIEGreyHistogram& Hist);
// The threshold t (1..255) that maximises the entropy of the two classes below and from t; -2 when
// no t gives a positive figure (a single grey level).
Integer IEMaxEntropyThreshold(const TIEGreyHistogram& Hist, Int64 PixelCount);

// Dest (a 1-bit image of Source's size) gets black where the grey level is below the threshold.
// Threshold 0..255 is used as given; -1 is the grey of the mean colour (at least 1, so that an
// all-black image stays black); -2 the maximum-entropy threshold. A 1-bit Source is copied.
void IEThresholdTo1Bit(TIEBitmap& Source, TIEBitmap& Dest, Integer Threshold, TIEIOProgressRec& Progress);
// ie24RGB images only (others are left alone): the image becomes ie1g by IEThresholdTo1Bit.
void IEConvertTo1BitThreshold(TIEBitmap& Bitmap, Integer Threshold, TIEIOProgressRec& Progress);
// ie24RGB images only: the image becomes ie1g by ordered dithering (near-white pixels always white).
void IEConvertTo1BitOrdered(TIEBitmap& Bitmap, TIEIOProgressRec& Progress);
// A new ie1g image of an image that has exactly two colours, bit 0 the darker (Color0) and bit 1 the
// lighter (Color1); nil for one colour or more than two.
std::unique_ptr<TIEBitmap> IETwoColorsTo1Bit(TIEBitmap& Bitmap, TIERGBTriple& Color0, TIERGBTriple& Color1);
