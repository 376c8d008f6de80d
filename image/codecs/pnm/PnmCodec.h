#pragma once
// Portable bitmap, greymap and pixmap files (P1 to P6, comments kept in PNM_Comments, 16-bit
// samples) and wireless bitmaps (WBMP type 0).
#include "image/model/core/TIEIOProgressRec.h"
#include "image/params/IEReadOptions.h"
#include "image/params/IEWriteOptions.h"
#include "platform/rtl/Types.h"

class TStream;
class TIEBitmap;
class TIEByteReader;
class TIOParamsVals;

// The next token: a run of letters and digits, or "#" and the trimmed rest of a comment line (its
// line end taken with it); empty at the end of the data. White space separates tokens and the one
// that ends a token is consumed; a "#" right after a token ends it too (netpbm reads "P6#c\n" so)
// and is left for the next call. False when another character (a sign, a point) stands before the
// token or right after it: a header holding one is refused, a raster skips it.
bool ReadPnmToken(TIEByteReader& Reader, AnsiString& Token);

// True when the stream starts like a PNM file with a positive width and height; position kept.
bool IsPnmStream(TStream& Stream);
// Bad data (no usable size, maximum 0 or above 65535, unknown magic, missing raster) sets the
// aborting flag.
void ReadPnmStream(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress,
                   const TIEReadOptions& Options = {});
// Chooses P4, P5 or P6 from BitsPerSample, SamplesPerPixel and the pixel format; a failed write,
// or an image no form fits, sets the aborting flag.
void WritePnmStream(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress,
                    const TIEWriteOptions& Options = {});

// A WBMP multi-byte integer (7 bits per byte, at most 4 bytes); -1 at the end of the data or when
// a fifth byte would follow.
Int64 ReadWbmpInteger(TStream& Stream);
void ReadWbmpStream(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress,
                    const TIEReadOptions& Options = {});
// Images wider or taller than 255 pixels are cut (no scaling) to fit 255 on their longer side.
void WriteWbmpStream(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress,
                     const TIEWriteOptions& Options = {});

// The registry's shapes.
void PnmWriteHandler(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress);
void WbmpWriteHandler(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress);
