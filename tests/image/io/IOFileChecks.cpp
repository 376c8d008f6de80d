#include "IOFileChecks.h"

#include <gtest/gtest.h>

void FillTestImage(TIEBitmap& Bitmap, Integer Width, Integer Height, Integer Seed) {
  Bitmap.Allocate(Width, Height, ie24RGB);
  for (Integer y = 0; y < Height; ++y) {
    Byte* row = Bitmap.GetScanline(y);
    for (Integer x = 0; x < Width; ++x) {
      row[3 * x] = static_cast<Byte>(40 + 20 * x + Seed * 7);
      row[3 * x + 1] = static_cast<Byte>(30 + 25 * y);
      row[3 * x + 2] = static_cast<Byte>(200 - 10 * x - 5 * y + Seed * 13);
    }
  }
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
