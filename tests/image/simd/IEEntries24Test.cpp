// Palette entries to 24-bit pixels at every vector level: every pixel its entry's colour, the
// entries outside the range flagged, rows of every length up to a few lanes ending just before an
// unreadable page.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "image/simd/IEEntries24.h"
#include "support/SimdLevels.h"

TEST(IEEntries24, EachLevelWritesEveryPixelsColourAndFlagsTheEntriesOutside) {
  std::mt19937 rng(11);
  std::vector<Byte> palette(3 * 256);  // blue, green, red
  for (Byte& b : palette) b = Byte(rng());
  const TIEEntryPlanes planes = IEEntryPlanes(palette.data());
  TEdgePages entryPages(300), rowPages(3 * 300);
  // The quantizer's ranges (1 .. 255, 1 .. 200), the whole byte, and one entry alone.
  const std::pair<Byte, Byte> ranges[] = {{1, 255}, {1, 200}, {0, 255}, {128, 128}};
  for (const TIESimdLevel level : Levels()) {
    TIESimdLevelLimit limit(level);
    SCOPED_TRACE(LevelName(level));
    for (const auto& [first, last] : ranges)
      for (const Integer count : {0, 1, 2, 21, 22, 42, 43, 63, 64, 65, 127, 128, 129, 200, 255, 256, 300}) {
        SCOPED_TRACE(testing::Message() << "count " << count << " range " << int(first) << ".." << int(last));
        Byte* entries = entryPages.AtEnd(std::size_t(count));
        // Every byte value turns up, and the range's edges often.
        for (Integer x = 0; x < count; ++x)
          entries[x] = x % 4 == 0 ? Byte(rng()) : Byte((x % 4 == 1 ? first : last) + Integer(rng() % 3) - 1);
        Byte* row = rowPages.AtEnd(3 * std::size_t(count));
        std::fill(row, row + 3 * count, Byte(0x5A));
        // A guard word after the flags catches a write past the last one begun.
        std::vector<std::uint64_t> outside(std::size_t(count + 63) / 64 + 1, 0xA5A5A5A5A5A5A5A5ull);
        IEEntriesTo24(entries, count, planes, first, last, row, outside.data());
        for (Integer x = 0; x < count; ++x) {
          const Byte* c = &palette[3 * std::size_t(entries[x])];
          ASSERT_EQ(row[3 * x], c[0]) << x;
          ASSERT_EQ(row[3 * x + 1], c[1]) << x;
          ASSERT_EQ(row[3 * x + 2], c[2]) << x;
          const bool flagged = outside[std::size_t(x / 64)] >> (x % 64) & 1;
          ASSERT_EQ(flagged, entries[x] < first || entries[x] > last) << x << " entry " << int(entries[x]);
        }
        if (count % 64 != 0) {
          ASSERT_EQ(outside[std::size_t(count / 64)] >> (count % 64), 0u);
        }
        ASSERT_EQ(outside.back(), 0xA5A5A5A5A5A5A5A5ull);
      }
  }
}
