#pragma once
// The shapes in which the I/O component calls codecs and the format registry holds them. Every
// reader takes the same options (IEReadOptions.h), every writer too (IEWriteOptions.h); the registry
// handlers have exactly these shapes.
#include <functional>
#include <memory>

#include "image/params/IEFileFormatCode.h"
#include "image/model/core/TIEIOProgressRec.h"
#include "image/params/IEReadOptions.h"
#include "image/params/IEWriteOptions.h"

class TStream;
class TIEBitmap;
class TIEMask;
class TIOParamsVals;

// A reader: the stream stands at the image. With ParamsOnly it fills IOParams from the header and
// allocates no pixels; otherwise it allocates Bitmap and fills it row by row, writing at least
// Width, Height, BitsPerSample, SamplesPerPixel, the resolution (through SetDpiX/SetDpiY) and the
// colour map of a palette file. The options' AlphaMask, when given, may receive a new mask that the
// caller owns. Bad data sets the aborting flag instead of raising.
using TIEReaderProc = std::function<void(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams,
                                         TIEIOProgressRec& Progress, const TIEReadOptions& Options)>;
// A writer: writes Bitmap (and the options' AlphaMask when given) at the stream's position; it may
// raise.
using TIEWriterProc = std::function<void(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams,
                                         TIEIOProgressRec& Progress, const TIEWriteOptions& Options)>;
// A probe: True when the stream holds the format at its position, which it leaves where it was.
using TIEProbeProc = std::function<bool(TStream& Stream)>;
// The JPEG probe answers with the offset of the image, -1 for none.
using TIEOffsetProbeProc = std::function<Int64(TStream& Stream)>;

// Registry handlers.
using TIEReadHandler =
    std::function<void(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, bool ParamsOnly, TIEIOProgressRec& Progress)>;
using TIEWriteHandler =
    std::function<void(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress)>;
using TIEProbeHandler = std::function<bool(TStream& Stream, TIEFileFormatCode FormatCode)>;
