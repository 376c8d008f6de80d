/*
 * Fills a bitmap with a pattern that depends only on size and seed, so what a load left behind can
 * be judged by drawing the pattern again and comparing. LoadOverTestImage sorts the outcome into
 * kinds, while ExpectLoadedFromFile expects success. Both work on the caller's component and leave
 * the loaded state in it.
 */
#include "IOFileChecks.h"

#include <gtest/gtest.h>

void FillTestImage(TIEBitmap& Bitmap, Integer Width, Integer Height, Integer Seed) {
  Bitmap.Allocate(Width, Height, ie24RGB);
  for (Integer y = 0; y < Height; ++y) {
    Byte* row = Bitmap.GetScanline(y);
    for (Integer x = 0; x < Width; ++x) {
      // The casts wrap large values to a byte. With Seed 0, pixel (1, 2) gets 60, 80, 180.
      row[3 * x] = static_cast<Byte>(40 + 20 * x + Seed * 7);
      row[3 * x + 1] = static_cast<Byte>(30 + 25 * y);
      row[3 * x + 2] = static_cast<Byte>(200 - 10 * x - 5 * y + Seed * 13);
    }
  }
}

const char* LoadLeftName(TLoadLeft Left) {
  return Left == TLoadLeft::AsItWas ? "as it was" : Left == TLoadLeft::Empty ? "empty" : "another image";
}

TLoadLeft LoadOverTestImage(TIEImageIO& IO, const std::string& Path, Integer Seed) {
  TIEBitmap& image = *IO.TargetImage();
  FillTestImage(image, 5, 4, Seed);
  IO.LoadFromFile(Path);
  if (image.IsEmpty() && image.GetWidth() == 0 && image.GetHeight() == 0) return TLoadLeft::Empty;
  TIEBitmap before;
  FillTestImage(before, 5, 4, Seed);
  if (image.GetWidth() != 5 || image.GetHeight() != 4 || image.GetPixelFormat() != ie24RGB) return TLoadLeft::Other;
  // A file that decodes to these very pixels also counts as AsItWas.
  for (Integer y = 0; y < 4; ++y)
    for (Integer x = 0; x < 5; ++x)
      if (!(image.GetPixelRGB(x, y) == before.GetPixelRGB(x, y))) return TLoadLeft::Other;
  return TLoadLeft::AsItWas;
}

void ExpectLoadedFromFile(TIEImageIO& IO, const std::string& Path, TIEFileFormatCode Type) {
  TFinishCount finish;
  finish.Watch(IO);
  IO.LoadFromFile(Path);
  EXPECT_FALSE(IO.Aborting);
  EXPECT_EQ(finish.Count, 1);
  EXPECT_EQ(IO.IOParams().FileType, Type);
  EXPECT_EQ(IO.IOParams().FileName, Path);
  IO.OnFinishWork = nullptr;  // the count goes with this call
}
