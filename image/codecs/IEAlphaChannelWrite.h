#pragma once
// The registry's write handlers of the formats that save transparency hand the writer the image's
// alpha channel as its mask, as the component's saves do: a program writing through the registry
// gets the same file.
#include "image/params/IECodecTypes.h"
#include "image/params/IEWriteOptions.h"

// Runs Writer with Options and the image's alpha channel (when it has one) as the alpha mask.
void IEWriteWithAlphaChannel(const TIEWriterProc& Writer, TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams,
                             TIEIOProgressRec& Progress, TIEWriteOptions Options = {});
