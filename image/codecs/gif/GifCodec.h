#pragma once
// GIF 87a/89a files: one chosen image of a possibly animated file in, one image out. LZW coding
// goes through the parameter set's hooks (GifLzw.h).
#include <memory>

#include "image/model/core/TIEIOProgressRec.h"
#include "image/params/IEReadOptions.h"
#include "image/params/IEWriteOptions.h"
#include "platform/rtl/Types.h"

class TStream;
class TIEBitmap;
class TIEMask;
class TIOParamsVals;

// Reads image GIF_ImageIndex into Bitmap (ie1g for a black-and-white two-colour table, ie8p with
// NativePixelFormat, else ie24RGB). ImageCount receives the number of images in the file. When asked
// for, AlphaMask receives an 8-bit mask with 0 at transparent pixels (left nil when every
// pixel is opaque). Bad data sets the aborting flag; so does a file that ends before the chosen image
// is complete (its rows decoded so far stay in Bitmap). A file cut after the chosen image reads.
void ReadGifStream(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress,
                   const TIEReadOptions& Options = {});

// Writes Bitmap as a complete GIF of one image (BitsPerSample bits per pixel, 1 to 8); an alpha
// channel reserves the last palette entry for pixels that are not fully opaque. No encoder hook or
// a short write sets the aborting flag.
void WriteGifStream(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress,
                    const TIEWriteOptions& Options = {});
// Writes the file with WriteGifStream; an existing file is replaced only when the write succeeds.
void WriteGifFile(const AnsiString& FileName, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress);

// True when the stream starts with "GIF8"; the position is kept.
bool IsGifStream(TStream& Stream);

// The registry's shape.
void GifWriteHandler(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress);
