// The planned row copy: shuffled blocks and the bytes after them give exactly the plain per-byte copy.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "image/simd/IERowGather.h"

namespace {
// Copy through the gather against Dest[j] = Source[Map[j]], with guard bytes after the row.
void ExpectPlainCopy(const std::vector<std::size_t>& Map, std::size_t SourceLen) {
  std::mt19937 rng(7);
  std::vector<Byte> source(SourceLen);
  for (Byte& b : source) b = static_cast<Byte>(rng());
  std::vector<Byte> dest(Map.size() + 16, 0xA5), want(dest);
  for (std::size_t j = 0; j < Map.size(); ++j) want[j] = source[Map[j]];
  TIERowGather(Map, SourceLen).Copy(source.data(), nullptr, dest.data());
  EXPECT_EQ(dest, want);
}
}  // namespace

TEST(IERowGather, MatchesThePlainCopyForShrinkingEnlargingAndUnevenMaps) {
  struct TCase {
    std::size_t From, To, Bytes;
  };
  // Pixel sizes of every whole-byte format; widths that leave partial blocks and partial pixels.
  for (const TCase c : {TCase{101, 51, 3}, {97, 48, 1}, {33, 17, 6}, {37, 111, 3}, {45, 19, 2}, {64, 33, 4},
                        {203, 100, 3}, {20, 7, 3}, {5, 2, 8}}) {
    SCOPED_TRACE(testing::Message() << c.From << " -> " << c.To << " x " << c.Bytes);
    std::vector<std::size_t> map(c.To * c.Bytes);
    for (std::size_t j = 0; j < map.size(); ++j) map[j] = (j / c.Bytes) * c.From / c.To * c.Bytes + j % c.Bytes;
    ExpectPlainCopy(map, c.From * c.Bytes);
  }
}

TEST(IERowGather, BlocksStopWhereTheWindowWouldPassTheRowOrSpanMoreThan32Bytes) {
  // A 40-byte row: only the first block's 32-byte window fits inside it.
  std::vector<std::size_t> map(64);
  for (std::size_t j = 0; j < map.size(); ++j) map[j] = j * 5 / 8;
  const TIERowGather shortRow(map, 40);
  if (shortRow.ShuffledBytes() == 0) GTEST_SKIP() << "no byte shuffles on this processor";
  EXPECT_EQ(shortRow.ShuffledBytes(), 16u);
  ExpectPlainCopy(map, 40);
  // The third block spans 38 bytes: the shuffles end before it.
  for (std::size_t j = 0; j < map.size(); ++j) map[j] = j >= 32 && j < 48 ? 32 + (j - 32) * 5 / 2 : j;
  EXPECT_EQ(TIERowGather(map, 200).ShuffledBytes(), 32u);
  ExpectPlainCopy(map, 200);
}
