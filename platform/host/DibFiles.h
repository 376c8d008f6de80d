#pragma once
// The desktop's forms of a packed DIB (header, colours, bits), as other programs take images from
// the clipboard: the .bmp file, and a PNG of its pixels.
#include <vector>

#include "platform/rtl/Types.h"

// Whether the header, sizes, depth and palette hold together with the bytes there are.
bool DibHoldsTogether(const std::vector<Byte>& PackedDib);
// Both empty for a DIB that does not hold together.
std::vector<Byte> BmpFileOfDib(const std::vector<Byte>& PackedDib);
std::vector<Byte> PngOfDib(const std::vector<Byte>& PackedDib);
