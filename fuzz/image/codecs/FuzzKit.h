#pragma once
// What the reader fuzz targets share: the input as a stream, a progress record, and an image that
// stays in memory. Inputs whose header asks for more than 65,536 pixels (256 x 256, or one row of
// 65,536) are read for their parameters only: instrumented decoding costs about a microsecond a
// pixel, and at a few million pixels the TIFF and JPEG 2000 targets ran a few times a second.
#include <cstdint>
#include <limits>

#include "image/model/core/TIEIOProgressRec.h"
#include "image/params/TIOParamsVals.h"
#include "image/model/bitmap/IEBitmap.h"
#include "platform/rtl/MemoryStream.h"

constexpr Int64 FuzzMaxPixels = 1 << 16;

struct TFuzzRun {
  TFuzzRun(const uint8_t* Data, size_t Size) : Stream(const_cast<uint8_t*>(Data), Int64(Size)) {
    Progress.Aborting = &Aborting;
    Progress.ProgressMethod = [](TObject*, Integer) {};
    Bitmap.MemoryThreshold = std::numeric_limits<Int64>::max();
    Bitmap.SetLocation(ieMemory);
  }
  bool SmallEnough() const { return Int64(Params.Width) * Params.Height <= FuzzMaxPixels; }
  void Restart() {
    Stream.SetPosition(0);
    Aborting = false;
  }

  TCustomMemoryStream Stream;
  TIEAbortFlag Aborting;
  TIEIOProgressRec Progress;
  TIEBitmap Bitmap;
  TIOParamsVals Params;
};
