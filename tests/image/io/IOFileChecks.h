#pragma once
// Helpers for the load and save tests: the finish reports of a component, reference pixels from
// ImageMagick's PPM output, a coloured test image and ImageMagick's word on a written file.
#include <string>
#include <vector>

#include "image/io/TIEImageIO.h"
#include "platform/rtl/FileUtils.h"

struct TFinishCount {
  Integer Count = 0;
  void Watch(TIEImageIO& IO) {
    IO.OnFinishWork = [this](TObject*) { ++Count; };
  }
};

struct TRefImage {
  Integer Width = 0, Height = 0;
  std::vector<TIERGBTriple> Pixels;  // rows top to bottom
};
// A binary PPM (P6, maximum 255) as written by ImageMagick.
TRefImage ReadPpmFile(const std::string& Path);
// The largest difference of one channel between the image and the reference; 1000 when the sizes
// differ.
Integer MaxChannelDiff(TIEBitmap& Bitmap, const TRefImage& Ref);
// An ie24RGB image of distinct colours per row and column; Seed changes them.
void FillTestImage(TIEBitmap& Bitmap, Integer Width, Integer Height, Integer Seed);
// ImageMagick's "identify -format '%m %w %h'" of the file; empty when it fails.
std::string IdentifyFile(const std::string& Path);
std::string ReadText(const std::string& Path);
