#pragma once
// The largest image the program can show and measure. Its views hold an opened image as a 24-bit
// platform bitmap (the readers convert every 8-bit scan to RGB), and the platform makes no bitmap
// whose rows take more than MaxBitmapBytes: a larger image would be read only to fail when the
// views take it, after the previous image and results were cleared.
#include "platform/rtl/Types.h"

// True when an image of Width x Height pixels fits a view.
bool ViewsCanHold(Int64 Width, Int64 Height);
