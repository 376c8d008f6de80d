#pragma once
// Routines over platform bitmaps (TBitmap of the form framework): colour tables, whole copies and
// the 1-bit to 24-bit expansion.
#include <array>
#include <memory>

#include "image/model/core/IETypes.h"
#include "image/model/core/TIEIOProgressRec.h"

class TBitmap;
class TIEBitmap;

// Colour table of a platform bitmap's canvas.
// Replaces the first Count entries (blue, green, red triples) through a logical palette.
void IESetTBitmapColorTable(TBitmap& Bitmap, const TIERGBTriple* Colors, Integer Count);
// Sets 256 entries (i, i, i).
void IESetGrayPalette(TBitmap& Bitmap);
// True when every entry read (up to 256) has red = green = blue = its index; also when none is read.
bool IEIsGrayPalette(TBitmap& Bitmap);
// An 8-bit bitmap takes the ie8p image's palette for every entry its table holds.
void IECopyTBitmapPalette(TBitmap& Bitmap, TIEBitmap& Image);

// Dest takes Source's size and pixel format (when they differ), then the pixel memory in one block;
// an empty Source leaves Dest at 1 x 1 in Source's pixel format.
void IECopyTBitmap(TBitmap& Source, TBitmap& Dest);
std::unique_ptr<TBitmap> IECloneTBitmap(TBitmap& Source);

// Eight 24-bit pixels for each byte of a 1-bit row: pixel k (0 = most significant bit) is white
// when its bit is set, black otherwise. Built once at the image model's start-up.
using TIEOneBitExpansion = std::array<std::array<Byte, 24>, 256>;
const TIEOneBitExpansion& IEOneBitExpansion();
void IEBuildOneBitExpansion();

// Dest becomes a 24-bit bitmap of Source's size: white for set bits, black for clear ones.
// The progress method, when set, gets Trunc(100 / (height + 0.5) x rows done) after each row.
void IETBitmap1To24(TBitmap& Source, TBitmap& Dest, TIEIOProgressRec& Progress);
