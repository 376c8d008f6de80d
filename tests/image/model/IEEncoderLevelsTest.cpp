// The row kernels of the PostScript colour pages at every vector level this processor has, against
// plain loops and coders: odd widths, rows ending at an unreadable page.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "image/model/IESplit24.h"
#include "support/SimdLevels.h"

TEST(IEEncoderLevels, SplitTakesEachPixelsChannelsAndWritesOnlyTheRow) {
  std::mt19937 rng(3);
  TEdgePages pages(3 * 200);
  for (const TIESimdLevel level : Levels()) {
    SCOPED_TRACE(LevelName(level));
    for (Integer width = 0; width <= 200; ++width) {
      Byte* row = pages.AtEnd(3 * std::size_t(width));
      for (Integer i = 0; i < 3 * width; ++i) row[i] = Byte(rng());
      // One guard byte after each channel catches a store past the width.
      std::vector<Byte> red(std::size_t(width) + 1, 0xA5), green = red, blue = red;
      IESplit24(row, width, red.data(), green.data(), blue.data(), level);
      for (Integer x = 0; x < width; ++x) {
        ASSERT_EQ(red[x], row[3 * x + 2]) << width << " " << x;
        ASSERT_EQ(green[x], row[3 * x + 1]) << width << " " << x;
        ASSERT_EQ(blue[x], row[3 * x]) << width << " " << x;
      }
      ASSERT_EQ(red[width], 0xA5);
      ASSERT_EQ(green[width], 0xA5);
      ASSERT_EQ(blue[width], 0xA5);
    }
  }
}
