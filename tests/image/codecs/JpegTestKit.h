#pragma once
// JPEG test inputs made by cjpeg and ImageMagick from a pattern, and djpeg's decoding as the oracle.
#include <string>

#include "CodecTestKit.h"

// A colourful pattern as a binary PPM file (every row differs, every channel varies).
void WritePatternPPM(const std::string& Path, int Width, int Height);

// A PPM/PGM file's pixels as red, green, blue bytes (grey repeated); Width and Height receive its size.
TBytes ReadPNM(const std::string& Path, int* Width = nullptr, int* Height = nullptr);

// djpeg's decoding of a JPEG (extra djpeg options allowed) as red, green, blue bytes, also when it
// warns.
TBytes DjpegRGB(const std::string& Path, const std::string& Options = "", int* Width = nullptr, int* Height = nullptr);

// Reads a JPEG in memory with the I/O component's flags; answers whether it aborted.
struct TJpegRead {
  bool Aborted = false;
  TIEAbortReason Reason;
  Integer LastReport = -1;
  Integer Counter = 0;
};
TJpegRead ReadJpeg(const TBytes& Data, TIEBitmap& Bitmap, TIOParamsVals& Params, bool ParamsOnly = false);
// Writes Width x Height into the frame header (SOF0 to SOF2, SOF9, SOF10) of a whole JPEG file.
void SetJpegFrameSize(TBytes& Data, Word Width, Word Height);

TBytes WriteJpeg(TIEBitmap& Bitmap, TIOParamsVals& Params, bool* Aborted = nullptr);
