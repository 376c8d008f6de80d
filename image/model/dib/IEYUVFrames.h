#pragma once
// The video frames of the DIB reader: packed and planar YUV layouts named by their four characters.
#include "image/model/bitmap/IEBitmap.h"
#include "platform/gdi/GdiTypes.h"

// Fills Bitmap (ie24RGB, Width x Height) from the frame at Data of Length bytes. 1 when read, 0 for
// four characters it does not know (Bitmap untouched), -1 for data shorter than the frame.
// SignedHeight is the DIB's height, whose sign says which row comes first.
Integer IEReadYUVFrame(DWORD Compression, Integer Width, Integer Height, LONG SignedHeight, const Byte* Data,
                       Int64 Length, TIEBitmap& Bitmap);
