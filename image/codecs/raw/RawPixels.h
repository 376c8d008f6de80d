#pragma once
// Headerless pixel data read into a bitmap whose size and pixel format the caller has set: an
// optional header skipped, rows aligned to RAWDATA_RowAlign bits, colour samples interleaved or one
// plane per channel, red-green-blue swapped to blue-green-red unless RAWDATA_BGROrder.
#include "image/model/core/TIEIOProgressRec.h"
#include "image/params/IEReadOptions.h"

class TStream;
class TIEBitmap;
class TIOParamsVals;

// Data shorter than the image, a header beyond the data or an alignment that is not a positive
// multiple of 8 sets the aborting flag; the rows read stay.
void ReadRawPixelsStream(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress,
                         const TIEReadOptions& Options = {});
