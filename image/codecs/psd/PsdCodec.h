#pragma once
// PSD: layered documents in the big-endian Photoshop layout - header, colour mode data (the palette),
// image resources, layer records with their channel data, and the merged image, run-length packed.
#include <functional>
#include <memory>
#include <vector>

#include "image/model/resample/IEResampleFilters.h"
#include "image/model/core/IETypes.h"
#include "image/model/core/TIEIOProgressRec.h"
#include "image/params/IEReadOptions.h"
#include "image/params/IEWriteOptions.h"
#include "platform/rtl/Stream.h"

class TIEBitmap;
class TIOParamsVals;

// True when the next 26 bytes are a PSD header: "8BPS", version 1, 1 to 24 channels, depth 1 to 16
// and colour mode 0 to 9.
bool IsPsdStream(TStream& Stream);

// One layer as the file holds it, the form a view's layer is exchanged in (the views move these
// into and out of their own layers). Layer masks are entries of their own, right after their layer.
struct TIEPsdLayer {
  // The reader's layers own their bitmap; a writer's caller may lend one through Bitmap instead.
  std::unique_ptr<TIEBitmap> OwnedBitmap;
  TIEBitmap* Bitmap = nullptr;
  // Top-left corner in the image's pixels (may be negative).
  Integer PosX = 0, PosY = 0;
  // Shown size; 0 (or the bitmap's): the bitmap's own. The writer resamples a layer shown at another size.
  Integer Width = 0, Height = 0;
  Integer Transparency = 255;  // the layer's opacity, 0..255
  AnsiString Name;
  bool Visible = true;
  bool Cropped = false;  // the record's clipping byte is 0
  bool IsMask = false;   // the layer mask of the entry before it (8-bit grey)
  bool UseResampleFilter = false;
  TResampleFilter ResampleFilter = rfNone;
};
using TIEPsdLayerList = std::vector<TIEPsdLayer>;

// Scales Bitmap in place to Width x Height through Filter; the writer asks it for layers shown at
// another size than their bitmap's (the processing component's Resample).
using TIEPsdResampler = std::function<void(TIEBitmap& Bitmap, Integer Width, Integer Height, TResampleFilter Filter)>;

// Reads the file at the position. Bitmap receives the merged image, unless ParamsOnly; the options'
// Layers receive one entry per layer record and one per layer mask. The merged image is read only
// when LoadLayers is clear, Layers is nil or no layer came; with LoadLayers clear, a file of exactly
// one layer still gives that layer. Without NativePixelFormat every image other than ie1g becomes
// ie24RGB. A bad header or data that end early set the aborting flag (what was read stays).
void ReadPsdStream(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress,
                   const TIEReadOptions& Options = {});

// Writes Bitmap (the merged image; nil: the first layer's format, and its pixels as the merged
// image) with Layers, all channels run-length packed. The layers are changed in place to the merged
// image's pixel format and, through Resample when given, to their shown size. An empty list writes
// the image as the one layer. A pixel format with no colour mode (ieNull, ie32f) sets the aborting
// flag and writes nothing.
void WritePsdStream(TStream& Stream, TIOParamsVals& IOParams, TIEIOProgressRec& Progress, TIEBitmap* Bitmap,
                    TIEPsdLayerList& Layers, const TIEPsdResampler& Resample = {});

// ---- pieces, for the tests
// Colour mode of a pixel format (PsdNoMode: none).
constexpr Integer PsdNoMode = 1000;
Integer PsdColorMode(TIEPixelFormat Format);
// The reader's pixel format for a colour mode and depth, ieNull for a pair it does not decode.
TIEPixelFormat PsdPixelFormat(Integer Mode, Integer Depth);
// Packs Count bytes into Dest (at least PsdPackCapacity(Count) bytes); answers the bytes written.
inline Integer PsdPackCapacity(Integer Count) { return Count + (Count + 127) / 128; }
Integer PsdPackBits(const Byte* Source, Integer Count, Byte* Dest);
// Unpacks SourceLen bytes into at most DestLen bytes; answers the bytes produced.
Integer PsdUnpackBits(const Byte* Source, Integer SourceLen, Byte* Dest, Integer DestLen);

// The merged image alone, as its one layer.
void WritePsdStream(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress,
                    const TIEWriteOptions& Options = {});
// The registry's shape.
void PsdWriteHandler(TStream& Stream, TIEBitmap& Bitmap, TIOParamsVals& IOParams, TIEIOProgressRec& Progress);
