#pragma once
// Device-independent bitmaps in global memory, both ways: the packed DIB the clipboard and the TIFF
// annotations take (_CopyBitmaptoDIBEx), and the reading of packed DIBs, classic bit depths and
// the common YUV video frames, into a TIEBitmap or a TIEDibbitmap. Also the row converter between
// bit depths that the TGA writer uses.
#include <cstddef>

#include "image/model/bitmap/IEBitmap.h"
#include "platform/ui/GlobalMemory.h"

class TIEDibbitmap;
class TIEQuantizer;

// The rectangle X1..X2-1 by Y1..Y2-1 (X2 0: the width, Y2 0: the height; cut to the image) as a
// packed DIB: 40-byte header, colour table (ie1g black and white, ie8p its palette, ie8g greys),
// rows bottom-up padded to 32 bits, in a moveable block 4 bytes longer than that. Other formats go
// through an ie24RGB copy; an empty image of another format gives the header alone (bit count 0).
// Each step writes a line to the debug log.
HGLOBAL _CopyBitmaptoDIBEx(TIEBitmap& Bitmap, Integer X1, Integer Y1, Integer X2, Integer Y2, Integer DpiX,
                           Integer DpiY);

// Reads the packed DIB of Length bytes at DIB into Bitmap (ie1g for 1 bit, else ie24RGB) and returns
// its bit count. Bits, when given, holds the pixel data of 16-, 24- and 32-bit and video DIBs
// (BitsLength bytes) instead of what follows the header. Every size, count, mask and offset is
// checked against the lengths: a DIB that does not fit them returns 0 and leaves Bitmap as it was.
// Colour indexes beyond the table read black; a 1-bit DIB goes through its two-colour table; a
// negative height reads rows top-down. A compression it does not read leaves the image unfilled.
Integer IEDIBToIEBitmap(const void* DIB, std::size_t Length, TIEBitmap& Bitmap, const void* Bits = nullptr,
                        std::size_t BitsLength = 0);
// The handle form: the block is locked, read over its whole size and unlocked.
Integer IEDIBToIEBitmap(HGLOBAL DIB, TIEBitmap& Bitmap);

// Sizes Dibbitmap (1 bit for a 1-bit DIB, else 24) and draws the DIB into it through the video
// drawing calls; the bit count, 0 for a DIB that does not fit Length.
Integer IEDIBToDibbitmap(const void* DIB, std::size_t Length, TIEDibbitmap& Dibbitmap, const void* Bits = nullptr,
                         std::size_t BitsLength = 0);

// ITU-R BT.601 video levels to RGB, each channel rounded and clamped to 0..255.
void IEYUVToRGB(Integer Y, Integer U, Integer V, TIERGBTriple& Pixel);

// Width pixels of a SourceBits row (1, 4, 8, 24 or 32) into a DestBits row (1, 4, 8 or 24); 24 -> 4
// and 8 bits map colours through Quantizer, 1/4/8 -> 24 bits through Palette (an index beyond
// PaletteCount is black). Other pairs write nothing. Returns the length of a DestBits row (0 for
// another depth). Destinations combined by OR (1 -> 4, 8 -> 1, 24 -> 4) are zeroed first here.
Integer IEConvertRow(const void* Source, void* Dest, Word SourceBits, TIEQuantizer* Quantizer, Integer PaletteCount,
                     const TIERGBTriple* Palette, Word Width, Word DestBits);
