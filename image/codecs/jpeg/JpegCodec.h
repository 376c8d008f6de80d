#pragma once
// JPEG streams through libjpeg: the whole-stream reader and writer with their markers (COM, APP0 to
// APP15), ICC profile chunks, resolution, DCT scaling, grey, colour, CMYK and YCCK; the probe and
// the length walk used by containers that embed JPEG data.
#include "image/model/core/TIEIOProgressRec.h"
#include "image/params/IEReadOptions.h"
#include "image/params/IEWriteOptions.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Stream.h"

class TIEBitmap;
class TIOParamsVals;

// A library error; the message is the library's text.
DECLARE_EXCEPTION(EIEJpegException, Exception)

// Reads the JPEG stream at the stream's position into Bitmap and IOParams, as the options' JPEG
// fields say (a stream coded otherwise than YCbCr converts as usual with RawYCbCr). Bad data sets
// the aborting flag; an error while creating the library's structure or reading the tables stream
// raises EIEJpegException (with the flag set).
void ReadJpegStream(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress,
                    const TIEReadOptions& Options = {});

// Writes Bitmap as a complete JPEG stream with the markers of IOParams.JPEG_Markers (sorted, APP14
// left out). A short write sets the aborting flag; library errors raise EIEJpegException.
// CMYK samples are stored in the inverted form of Adobe's JPEG files, or with the options' InkCMYK as
// ink amounts (0 no ink), which is how JPEG data inside TIFF files is read.
void WriteJpegStream(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress,
                     const TIEWriteOptions& Options = {});

// Position of the first FF D8 FF at the stream's position or one of the next 99 positions; -1 when
// none. The position is kept.
Int64 IsJpegStream(TStream& Stream);

// Bytes from the position up to and including the end-of-image marker (or the end of the data). The
// position is kept.
Int64 JpegStreamLength(TStream& Stream);

// Assembles the ICC profile from the APP2 chunks before the frame header into
// IOParams.GetInputICCProfile(). Only a complete, consistent set of chunks makes a profile. The
// position is kept.
void ReadJpegIccProfile(TStream& Stream, TIOParamsVals& IOParams);

// The registry's shape.
void JpegWriteHandler(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress);
