#pragma once
// JPEG streams through libjpeg: the whole-stream reader and writer with their markers (COM, APP0 to
// APP15), ICC profile chunks, resolution, DCT scaling, grey, colour, CMYK and YCCK; the probe and
// the length walk used by containers that embed JPEG data.
#include "image/model/core/TIEIOProgressRec.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Stream.h"

class TIEBitmap;
class TIOParamsVals;

// A library error; the message is the library's text.
DECLARE_EXCEPTION(EIEJpegException, Exception)

// Reads the JPEG stream at the stream's position into Bitmap and IOParams. Bad data sets the
// aborting flag; an error while creating the library's structure or reading TablesStream raises
// EIEJpegException (with the flag set).
//   TablesStream: nil, or a stream holding only the tables, read first when it is not Stream.
//   ParamsOnly: fill IOParams and stop before decoding.
//   RawYCbCr: the YCbCr components of a YCbCr-coded stream without colour conversion (a stream
//     coded otherwise converts as usual).
//   ReadMetadata: IPTC and XMP from the saved markers into IOParams (EXIF blocks stay in the list).
//   InvertCMYK: each CMYK byte v becomes 255 - v before conversion to ie24RGB.
//   DropAppliedICC: when profiles converted the pixels, the transform is dropped and APP2 markers deleted.
//   ReadICC: the ICC profile is assembled from the APP2 chunks before decoding.
//   MaxRows: rows to decode; negative for all.
void ReadJpegStream(TStream& Stream, TStream* TablesStream, TIEBitmap& Bitmap, TIOParamsVals& IOParams,
                    TIEIOProgressRec& Progress, bool ParamsOnly, bool RawYCbCr, bool ReadMetadata, bool InvertCMYK,
                    bool DropAppliedICC, bool ReadICC, Integer MaxRows);

// Writes Bitmap as a complete JPEG stream with the markers of IOParams.JPEG_Markers (sorted, APP14
// left out). A short write sets the aborting flag; library errors raise EIEJpegException.
// CMYK samples are stored in the inverted form of Adobe's JPEG files, or with InkCMYK as ink
// amounts (0 no ink), which is how JPEG data inside TIFF files is read.
void WriteJpegStream(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress,
                     bool InkCMYK = false);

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

// The registry's shapes: the I/O component's load and parameter read, and its save.
void JpegReadHandler(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, bool ParamsOnly,
                     TIEIOProgressRec& Progress);
void JpegWriteHandler(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress);
