#pragma once
// Small routines around EXIF data: telling an EXIF block, finding a TIFF header inside a camera
// file, and turning an image upright by an EXIF orientation.
#include "image/model/core/IETypes.h"
#include "platform/rtl/Stream.h"

class TIEBitmap;

// True when the block begins with the zero-terminated text "Exif" (five bytes).
bool IEIsExifBlock(const Byte* Data, Integer Length);

// Offset from the stream's position of the first TIFF header within the next 128 KB: "II" or "MM",
// the magic 42, 0x4F52 or 0x5352, and a first-directory offset below the stream's size. -1 when none.
// The position is kept.
Int64 IEFindTIFFHeader(TStream& Stream);

// Turns Image upright by an EXIF/TIFF orientation value: 2 mirror, 3 half turn, 4 flip, 5 transpose,
// 6 quarter turn clockwise, 7 transverse, 8 quarter turn counter-clockwise. Other values do nothing.
void IEApplyExifOrientation(TIEBitmap& Image, Integer Orientation);
