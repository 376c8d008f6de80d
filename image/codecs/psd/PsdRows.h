#pragma once
// Rows of one PSD channel moved into and out of an image's pixel rows.
#include "image/model/core/IETypes.h"

class TIEBitmap;

// Where a channel of the file goes in the image.
struct TPsdChannelPlace {
  enum TKind : Byte { Drop, Color, Alpha } Kind = Drop;
  Integer Index = 0;  // colour channel, in the file's order (red first)
};

// The place of channel Id for a colour mode: colour channels 0 .. n - 1, alpha at n or -1 (not for
// Bitmap and Indexed images), anything else dropped.
TPsdChannelPlace PsdChannelPlace(Integer Mode, Integer Id);

// Stores a file row of channel Place (Depth bits per sample, big-endian) into row Y of Bitmap, whose
// format is the reader's for the file; alpha goes into its alpha channel.
void PsdStoreRow(TIEBitmap& Bitmap, Integer Y, const Byte* Row, Integer Depth, TPsdChannelPlace Place);

// Row Y of channel Place of Bitmap as file bytes in Dest (IEBitmapRowLen(width, depth, 8) bytes; an
// alpha row at the image's depth); answers the byte count.
Integer PsdTakeRow(TIEBitmap& Bitmap, Integer Y, Byte* Dest, TPsdChannelPlace Place);
