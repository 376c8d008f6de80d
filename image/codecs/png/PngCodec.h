#pragma once
// PNG through libpng: a reader that leaves the stream right after IEND (PNGs embedded in a larger
// stream are read one after the other) and a writer that picks the colour type from the parameter
// set. libpng's errors come back through its own long jump and never cross its frames as exceptions.
#include "image/model/core/TIEIOProgressRec.h"
#include "image/params/IEReadOptions.h"
#include "image/params/IEWriteOptions.h"
#include "platform/rtl/Types.h"

class TStream;
class TIEBitmap;
class TIEMask;
class TIOParamsVals;

// Reads the PNG at the stream's position: ie1g (1-bit grey), with NativePixelFormat ie8g / ie16g /
// ie8p for 8- and 16-bit grey and palette files, else ie24RGB, with an alpha channel when the file
// has alpha or transparency. Fills the size, depth, samples, resolution, palette, interlace flag,
// background and text lists of IOParams. Bad or short data sets the aborting flag.
void ReadPngStream(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress,
                   const TIEReadOptions& Options = {});

// Writes Bitmap at the stream's position. The options' AlphaMask: nil or an 8-bit mask with the alpha
// of every pixel. A library error raises EInvalidGraphic "Error on creating PNG"; a short write sets the
// aborting flag and leaves the file without its end.
void WritePngStream(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress,
                    const TIEWriteOptions& Options = {});

// True when the stream starts with the PNG signature (of 8 bytes, the first four compared); the
// position is kept.
bool IsPngStream(TStream& Stream);

// The registry's shape: the image's alpha channel is written as the mask.
void PngWriteHandler(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress);
