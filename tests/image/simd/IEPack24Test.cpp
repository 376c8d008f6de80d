// 24-bit pixels to 32-bit colours and back, at every vector level, with rows of every length up to
// a few lanes ending just before an unreadable page.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "image/simd/IEPack24.h"
#include "support/SimdLevels.h"

TEST(IEPack24, EachLevelMovesEveryPixelAndTouchesNothingElse) {
  std::mt19937 rng(9);
  TEdgePages source(3 * 100), target(3 * 100);
  for (const TIESimdLevel level : Levels()) {
    TIESimdLevelLimit limit(level);
    SCOPED_TRACE(LevelName(level));
    for (Integer width = 0; width <= 100; ++width) {
      Byte* row = source.AtEnd(3 * std::size_t(width));
      for (Integer i = 0; i < 3 * width; ++i) row[i] = Byte(rng());
      // A guard word after the colours catches a store past the width.
      std::vector<Cardinal> colours(std::size_t(width) + 1, 0xA5A5A5A5);
      IEUnpack24(row, width, colours.data());
      for (Integer x = 0; x < width; ++x)
        ASSERT_EQ(colours[x], row[3 * x] | row[3 * x + 1] << 8 | Cardinal(row[3 * x + 2]) << 16) << width << " " << x;
      ASSERT_EQ(colours[width], 0xA5A5A5A5u) << width;
      // Packing drops each colour's fourth byte.
      for (Integer x = 0; x < width; ++x) colours[x] = colours[x] ^ 0xFFFFFF ^ Cardinal(rng()) << 24;
      Byte* packed = target.AtEnd(3 * std::size_t(width));
      IEPack24(colours.data(), width, packed);
      for (Integer i = 0; i < 3 * width; ++i) ASSERT_EQ(packed[i], Byte(~row[i])) << width << " " << i;
    }
  }
}
