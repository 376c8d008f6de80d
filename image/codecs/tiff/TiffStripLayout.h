#pragma once
// How the TIFF writer cuts an image into strips of about 512 KiB.
#include "platform/rtl/Types.h"

struct TTiffStripLayout {
  Integer RowsPerStrip = 0;
  Integer StripCount = 0;  // the last strip may be shorter
};

// Strips for ImageLength rows of RowBytes bytes each; OneStrip (JPEG and deflate) keeps all rows in
// one. A row longer than the strip size still makes a strip of one row, never of none.
TTiffStripLayout TIFFStripLayout(Integer ImageLength, Int64 RowBytes, bool OneStrip);
