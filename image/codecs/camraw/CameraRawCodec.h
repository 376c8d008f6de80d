#pragma once
// Camera RAW files (read only): the decoding by LibRaw (RawDecoder.h), with the resolution and
// metadata from the file's TIFF-structured EXIF or Canon CIFF directory, the decoded 16-bit RGB
// brought to the bitmap through a gamma and white-level table (CameraRawTone.h), and the turning of
// SuperCCD images.
#include "image/model/core/TIEIOProgressRec.h"
#include "image/params/IEReadOptions.h"
#include "platform/rtl/Stream.h"

class TIEBitmap;
class TIOParamsVals;

// True when the camera-raw decoder identifies the data from the position to the end of the stream.
// Position restored.
bool IsCameraRawStream(TStream& Stream);

// Reads the camera file that starts at stream position 0 into an ie24RGB image, or ieRGB48 with
// NativePixelFormat, following the RAW_ settings; with RAW_GetExifThumbnail the file's EXIF
// thumbnail when it has one. A file the decoders do not know sets the aborting flag and leaves
// Bitmap as it was.
void ReadCameraRawStream(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress,
                         const TIEReadOptions& Options = {});

// A Canon CIFF file at the stream's position: texts, image size, the smallest embedded JPEG as the
// EXIF thumbnail and the maker-note arrays into IOParams. Anything that starts with neither a byte-
// order word nor "HEAPCCDR" leaves IOParams unchanged. Position restored.
void ReadCiffMetadata(TStream& Stream, TIOParamsVals& IOParams, const TIEIOProgressRec& Load = {});

// A SuperCCD result turned upright in place (ie24RGB, ieRGB48; other formats untouched). The black
// margin of row 0 gives the turned image's place; a row 0 that leaves no width or height to turn
// leaves the image as it was.
void FujiRotate24(TIEBitmap& Bitmap);
void FujiRotate48(TIEBitmap& Bitmap);
