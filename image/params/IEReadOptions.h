#pragma once
// What a reader is asked for beyond the stream, the image, the parameter set and the progress record.
// Every reader takes the same options; a field a format has no use for is ignored by its reader.
// The defaults are those of a plain load.
#include <memory>
#include <vector>

#include "platform/rtl/Types.h"

class TStream;
class TIEMask;
struct TIEPsdLayer;

struct TIEReadOptions {
  // Fill the parameter set from the header and stop before the pixels; the image is left alone.
  bool ParamsOnly = false;
  // nil: the file's transparency is dropped. Otherwise receives a new 8-bit mask that the caller
  // owns, left nil when every pixel is opaque.
  std::unique_ptr<TIEMask>* AlphaMask = nullptr;
  // Bytes of image data from the position (a stream header's length); below 0: what the format's
  // own size field says, else what remains of the stream.
  Int64 DataLength = -1;
  // nil, or receives the number of images of a multi-image file (GIF, TIFF, DCX).
  Integer* ImageCount = nullptr;
  // The stream is the whole file: bytes its format's own account leaves over follow no other data.
  bool WholeFile = false;

  // ---- BMP: a bare DIB, the info header first (as inside icons).
  bool NoFileHeader = false;

  // ---- TIFF
  // Offsets count from the position, else from the stream's start.
  bool BaseFromPosition = true;
  // An EXIF thumbnail: over 400 pixels a side is refused, a missing size is no failure.
  bool ThumbnailMode = false;

  // ---- JPEG
  // nil, or a stream holding only the tables, read first when it is not the image's stream.
  TStream* TablesStream = nullptr;
  // The YCbCr components of a YCbCr-coded stream without colour conversion.
  bool RawYCbCr = false;
  // IPTC and XMP from the saved markers into the parameter set (EXIF blocks stay in the list).
  bool ReadMetadata = true;
  // Each CMYK byte v becomes 255 - v before conversion.
  bool InvertCMYK = false;
  // When profiles converted the pixels, the transform is dropped and the APP2 markers deleted.
  bool DropAppliedICC = true;
  // The ICC profile is assembled from the APP2 chunks before decoding.
  bool ReadICC = true;
  // Rows to decode; below 0 for all.
  Integer MaxRows = -1;
  // nil, or the work past their own few passes that the streams of one image's strips or tiles share
  // (blocks of scans, JpegWorkAllowed of the distinct bytes), set by the container once: a stream that
  // many blocks name counts its bytes once. Without it a stream is judged by its own bytes.
  struct TJpegWork {
    Int64 Allowed = 0;
    Int64 Spent = 0;
  };
  TJpegWork* JpegWork = nullptr;

  // ---- GIF
  // nil, or where a reading of the frames one after another stands: the reader starts at At (when
  // it is past the header and the wanted image is not before it) counting Passed images before
  // it, and leaves there, past the image it read, with the images counted. Once Count is known (0 or
  // more) the reader stops after the wanted image, gives Count for the file's and leaves the stream
  // at End, where the first read ended; the canvas check and the comments are those of the first
  // read, which starts at the header.
  struct TGifCursor {
    Int64 At = 0;
    Integer Passed = 0;
    Integer Count = -1;
    Int64 End = 0;
  };
  TGifCursor* GifCursor = nullptr;

  // ---- PSD
  // The layers are asked for: the merged image is read only when none came.
  bool LoadLayers = false;
  // nil, or receives one entry per layer record and one per layer mask (also with ParamsOnly).
  std::vector<TIEPsdLayer>* Layers = nullptr;
};
