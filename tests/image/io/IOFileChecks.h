#pragma once
// Helpers for the load and save tests: the finish reports of a component and a coloured test
// image; reference pixels and ImageMagick's word on a file come from the shared test support.
#include <string>
#include <vector>

#include "image/io/TIEImageIO.h"
#include "platform/rtl/FileUtils.h"
#include "support/FileBytes.h"
#include "support/ImagePixels.h"

struct TFinishCount {
  Integer Count = 0;
  void Watch(TIEImageIO& IO) {
    IO.OnFinishWork = [this](TObject*) { ++Count; };
  }
};

// Loads Path through IO and expects a success reported once, with the file's type and name kept.
void ExpectLoadedFromFile(TIEImageIO& IO, const std::string& Path, TIEFileFormatCode Type);

// An ie24RGB image of distinct colours per row and column; Seed changes them.
void FillTestImage(TIEBitmap& Bitmap, Integer Width, Integer Height, Integer Seed);

// What a load left in its image: the 5 x 4 test image of Seed it was loaded over, an empty image,
// or another (the file's, or part of it).
enum class TLoadLeft { AsItWas, Empty, Other };
const char* LoadLeftName(TLoadLeft Left);
// Loads Path through IO over the 5 x 4 test image of Seed; what the load left there.
TLoadLeft LoadOverTestImage(TIEImageIO& IO, const std::string& Path, Integer Seed);
