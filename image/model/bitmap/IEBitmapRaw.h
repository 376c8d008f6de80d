#pragma once
// The raw image block "TIEBITMAPRAW": an image with its palette, display settings, pixel rows and
// alpha channel as one self-describing, little-endian block (the layers file and the clipboard's raw
// format store images this way).
//
//   tag "TIEBITMAPRAW" (12) | version int32 (0) | palette count n int32 | n x (blue, green, red)
//   width int32 | height int32 | pixel format byte | Full byte | QuantizeColorCount int32
//   RangeMin double | RangeMax double | Red/Green/Blue/FourthOffset 4 x int32 | AdjustEnabled byte
//   Contrast int32 | RowAlignment int32 (bits) | rows, top first, RowLength bytes each
//   alpha flag byte | [alpha rows, top first, alpha RowLength bytes each | alpha Full byte]
#include "image/model/bitmap/IEBitmap.h"
#include "platform/rtl/Stream.h"

// Bytes SaveRAWToStream writes for this image.
Int64 CalcRAWSize(TIEBitmap& Bitmap);

void SaveRAWToStream(TIEBitmap& Bitmap, TStream* Stream);
// Buffer must hold CalcRAWSize bytes; a smaller BufferSize raises EWriteError.
void SaveRAWToBuffer(TIEBitmap& Bitmap, void* Buffer, Int64 BufferSize);

// Reads a block into Bitmap. False, with Bitmap unchanged, for a wrong tag, a negative version, a
// field outside the format's table or a block shorter than its fields say. Errors of the stream
// itself (a damaged compressed stream) and an allocation the image's location refuses raise.
bool LoadRAWFromStream(TIEBitmap& Bitmap, TStream* Stream);
bool LoadRAWFromBuffer(TIEBitmap& Bitmap, const void* Buffer, Int64 BufferSize);
