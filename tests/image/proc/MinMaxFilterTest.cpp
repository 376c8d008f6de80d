#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>

#include "MinMaxReference.h"
#include "image/proc/IEMinMaxFilter.h"

namespace {
// Few grey levels and a few colours per level: ties everywhere, and equal greys of different colour
// show which position was taken. Some pure white and black pixels test the centre rule.
void RandomImage(TIEBitmap& B, Integer W, Integer H, unsigned Seed) {
  std::mt19937 rng(Seed);
  const TIERGBTriple palette[] = {{0, 0, 0},     {255, 255, 255}, {10, 20, 30},  {30, 20, 10},    {100, 100, 100},
                                  {90, 102, 99}, {200, 50, 60},   {60, 50, 200}, {255, 255, 254}, {1, 0, 0}};
  B.Allocate(W, H, ie24RGB);
  for (Integer y = 0; y < H; ++y)
    for (Integer x = 0; x < W; ++x) B.SetPixel24(x, y, palette[rng() % std::size(palette)]);
}

::testing::AssertionResult SameBytes(TIEBitmap& A, TIEBitmap& B) {
  for (Integer y = 0; y < A.GetHeight(); ++y)
    for (Integer x = 0; x < A.GetWidth(); ++x)
      if (!(A.GetPixel24(x, y) == B.GetPixel24(x, y)))
        return ::testing::AssertionFailure() << "first difference at " << x << "," << y;
  return ::testing::AssertionSuccess();
}
}  // namespace

TEST(MinMaxFilterTest, TheFastFilterGivesTheLiteralScansBytesForEverySizeModeAndBox) {
  struct TBox {
    Integer X1, Y1, X2, Y2;
  };
  const TBox boxes[] = {{0, 0, 1000, 1000}, {3, 2, 17, 11}, {5, 0, 6, 13}, {0, 4, 23, 5}};
  unsigned seed = 1;
  for (Integer size = 1; size <= 6; ++size)
    for (Integer mode = 0; mode <= 3; ++mode)
      for (const TBox& box : boxes) {
        TIEBitmap fast, slow;
        RandomImage(fast, 23, 14, seed++);
        slow.Assign(fast);
        IEMinMaxFilter24(fast, size, mode, box.X1, box.Y1, box.X2, box.Y2, {}, nullptr);
        IEMinMaxFilter24Reference(slow, size, mode, box.X1, box.Y1, box.X2, box.Y2);
        EXPECT_TRUE(SameBytes(fast, slow)) << "size " << size << " mode " << mode << " box " << box.X1 << "," << box.Y1;
      }
}

TEST(MinMaxFilterTest, ExactRulesOnSmallCases) {
  // Of two equally dark pixels the first met row by row wins, in its own colour.
  TIEBitmap b(3, 3, ie24RGB);
  b.Fill(0xFFFFFF);
  b.SetPixel24(2, 0, TIERGBTriple{30, 20, 10});  // grey (10x21 + 20x71 + 30x8) / 100 = 18
  b.SetPixel24(0, 1, TIERGBTriple{10, 20, 30});  // (30x21 + 20x71 + 10x8) / 100 = 21
  b.SetPixel24(1, 2, TIERGBTriple{32, 20, 9});   // (9x21 + 1420 + 256) / 100 = 18
  IEMinMaxFilter24(b, 1, 1, 0, 0, 3, 3, {}, nullptr);
  EXPECT_EQ(b.GetPixel24(1, 1), (TIERGBTriple{30, 20, 10}));
  EXPECT_EQ(b.GetPixel24(0, 2), (TIERGBTriple{32, 20, 9}));  // the later (1, 2) is darker than (0, 1)
  // Greys that never beat the start value keep the centre: three colours of grey 0 stay where they
  // are under a maximum (only pure white has grey 255, so the minimum's case cannot show).
  const std::array colours{TIERGBTriple{0, 0, 0}, TIERGBTriple{1, 0, 0}, TIERGBTriple{12, 0, 0}};
  TIEBitmap row(3, 1, ie24RGB);
  for (Integer x = 0; x < 3; ++x) row.SetPixel24(x, 0, colours[x]);
  IEMinMaxFilter24(row, 1, 0, 0, 0, 3, 1, {}, nullptr);
  for (Integer x = 0; x < 3; ++x) EXPECT_EQ(row.GetPixel24(x, 0), colours[x]) << x;
  // Size 0, a negative size or another format changes nothing.
  TIEBitmap keep;
  RandomImage(keep, 5, 5, 7);
  TIEBitmap orig;
  orig.Assign(keep);
  IEMinMaxFilter24(keep, 0, 1, 0, 0, 5, 5, {}, nullptr);
  IEMinMaxFilter24(keep, -2, 1, 0, 0, 5, 5, {}, nullptr);
  IEMinMaxFilter24(keep, 2, 4, 0, 0, 5, 5, {}, nullptr);
  EXPECT_TRUE(SameBytes(keep, orig));
}

TEST(MinMaxFilterTest, ProgressRunsToOneHundredAndNoFurther) {
  struct TCase {
    Integer Rows, Mode, Half, Last;
  };
  // Two passes report the first half in the first pass; one row used to report 200.
  for (const TCase& c : {TCase{10, 2, 52, 100}, TCase{10, 1, -1, 100}, TCase{1, 1, -1, 100}, TCase{1, 3, 100, 100}}) {
    TIEBitmap b;
    RandomImage(b, 4, c.Rows, 3);
    std::vector<Integer> seen;
    IEMinMaxFilter24(
        b, 1, c.Mode, 0, 0, 4, c.Rows, [&](TObject*, Integer p) { seen.push_back(p); }, nullptr);
    ASSERT_EQ(seen.size(), std::size_t((c.Mode >= 2 ? 2 : 1) * c.Rows));
    EXPECT_EQ(seen.back(), c.Last);
    for (Integer p : seen) EXPECT_LE(p, 100);
    if (c.Half >= 0) { EXPECT_EQ(seen[std::size_t(c.Rows) - 1], c.Half) << c.Rows; }
  }
}
