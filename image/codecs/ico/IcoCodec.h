#pragma once
// Windows icons and cursors: a directory of images, each a DIB (colour rows, then the 1-bit AND
// mask) or a PNG; the icon writer makes one image per requested size and bit count.
#include <memory>
#include <vector>

#include "image/model/core/TIEIOProgressRec.h"
#include "image/model/core/IETypes.h"
#include "image/params/IEReadOptions.h"
#include "image/params/IEWriteOptions.h"
#include "platform/rtl/Stream.h"

class TIEBitmap;
class TIEMask;
class TIOParamsVals;
struct TIEICOImageSize;

// An icon (type 1) or cursor (type 2) directory at the position: reserved 0, the type, at least one
// entry, and every entry with reserved byte 0, a data size and a data offset not before the end of
// that entry. Streams of 22 bytes or less are refused without reading.
bool IsIcoStream(TStream& Stream);
bool IsCurStream(TStream& Stream);

// Reads image ICO_ImageIndex of the entries with a non-zero width and height (a whole "BM" file
// goes to the BMP reader). Transparent pixels take ICO_BackgroundColor and give alpha 0 in
// *AlphaMask when one is asked for (nil when every pixel is opaque). An index past the entries reads
// nothing and reports nothing; rows or masks outside the entry's data, bit counts it cannot read
// and damaged PNG entries set the aborting flag.
void ReadIcoStream(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress,
                   const TIEReadOptions& Options = {});
// Reads directory entry CUR_ImageIndex, its hot spot into CUR_HotSpotX/Y; transparent pixels take
// CUR_BackgroundColor. The mask comes back as built.
void ReadCurStream(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress,
                   const TIEReadOptions& Options = {});
// One icon image per element of Sizes, at the bit count of the same element of BitCounts (0: from
// BitsPerSample and SamplesPerPixel), each resampled from Bitmap (ie24RGB or ie1g).
void WriteIcoStream(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress,
                    const std::vector<TIEICOImageSize>& Sizes, const std::vector<Integer>& BitCounts);

// The images of the parameter set's sizes and bit counts (IcoImageList).
void WriteIcoStream(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress,
                    const TIEWriteOptions& Options = {});
// The registry's shape.
void IcoWriteHandler(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress);
// The leading entries of ICO_ImageSizes whose width is above 0 and as many bit counts.
void IcoImageList(const TIOParamsVals& IOParams, std::vector<TIEICOImageSize>& Sizes, std::vector<Integer>& BitCounts);
