// Strips of about 512 KiB: the 2000 x 2000 RGB case, rows longer than a strip, small images and
// the one-strip compressions.
#include <gtest/gtest.h>

#include "image/codecs/tiff/TiffStripLayout.h"

namespace {

TEST(TiffStripLayout, StripsOfAbout512KiB) {
  const struct {
    const char* Name;
    Integer Length;
    Int64 RowBytes;
    bool OneStrip;
    Integer Rows, Count;
  } cases[] = {
      // 12 000 000 bytes: n = 22, 90 rows a strip, 22 full strips and one of 20 rows.
      {"2000 x 2000 RGB", 2000, 6000, false, 90, 23},
      // n = 5 exceeds the 3 rows: one row a strip instead of none.
      {"rows longer than a strip", 3, 1000000, false, 1, 3},
      {"one row of 600 KiB", 1, 614400, false, 1, 1},
      {"small image in one strip", 10, 100, false, 10, 1},
      {"exactly two strips", 1024, 1024, false, 512, 2},
      {"deflate and JPEG keep one strip", 2000, 6000, true, 2000, 1},
      {"no rows", 0, 6000, false, 0, 0},
  };
  for (const auto& c : cases) {
    const TTiffStripLayout l = TIFFStripLayout(c.Length, c.RowBytes, c.OneStrip);
    EXPECT_EQ(l.RowsPerStrip, c.Rows) << c.Name;
    EXPECT_EQ(l.StripCount, c.Count) << c.Name;
    if (l.StripCount > 0) {
      EXPECT_GE(Int64(l.RowsPerStrip) * l.StripCount, c.Length) << c.Name;
      EXPECT_LT(Int64(l.RowsPerStrip) * (l.StripCount - 1), c.Length) << c.Name;
    }
  }
}

}  // namespace
