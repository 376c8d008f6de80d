#pragma once
// PNG and GIF test helpers: the tool's decoding with alpha, our image with its alpha channel, and
// the chunk list of a PNG.
#include <string>
#include <vector>

#include "CodecTestKit.h"

// The tool's decoding as 8-bit red, green, blue, alpha (the high byte of its 16-bit samples, which
// is what an 8-bit reader of a 16-bit file keeps), rows top-down.
TBytes MagickRGBA(const std::string& Path);
// Our image as red, green, blue, alpha (255 without an alpha channel).
TBytes ImageRGBA(TIEBitmap& Bitmap);
::testing::AssertionResult SameRGBA(const TBytes& Expected, const TBytes& Actual, int Width);

struct TPngChunk {
  std::string Type;
  TBytes Data;
};
// The chunks after the signature, in file order.
std::vector<TPngChunk> PngChunks(const TBytes& File);
