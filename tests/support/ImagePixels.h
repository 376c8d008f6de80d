#pragma once
// Our images against the Debian image tools' reading of the same file: pixels as plain bytes, the
// tools' decoding and sizes, and comparisons that name the first or the largest difference.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "image/model/bitmap/IEBitmap.h"

using TBytes = std::vector<Byte>;

// Our image as red, green, blue bytes (GetPixelRGB of every pixel), rows top-down.
TBytes ImageRGB(TIEBitmap& Bitmap);

// Our image as a binary PNM file for the tools: ie1g as PBM (P4), ie8g as PGM (P5), any other format
// as PPM (P6) of its GetPixelRGB colours.
void WritePnmFile(TIEBitmap& Bitmap, const std::string& Path);

// ImageMagick's decoding of a file as 8-bit red, green, blue bytes, rows top-down; empty (and a
// failed test) when the tool fails.
TBytes MagickRGB(const std::string& Path);
// Width and height as ImageMagick reads them.
std::pair<int, int> MagickSize(const std::string& Path);
// ImageMagick's "identify -format '%m %w %h'" of the file; empty when it fails.
std::string IdentifyFile(const std::string& Path);

// Pixel-for-pixel comparison of red, green, blue bytes that names the first difference.
::testing::AssertionResult SameRGB(const TBytes& Expected, const TBytes& Actual, int Width);

struct TRefImage {
  Integer Width = 0, Height = 0;
  std::vector<TIERGBTriple> Pixels;  // rows top to bottom
};
// A binary PPM (P6, maximum 255) as written by ImageMagick; empty for anything else.
TRefImage ReadPpmFile(const std::string& Path);
// The largest difference of one channel between the image and the reference; 1000 when the sizes
// differ.
Integer MaxChannelDiff(TIEBitmap& Bitmap, const TRefImage& Ref);
