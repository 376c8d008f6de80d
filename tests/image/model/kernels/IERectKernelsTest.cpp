// Grey levels and fills of a rectangle, colour reduction in place, and image equality.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "IEBitmapTestUtil.h"
#include "image/model/quantize/IEQuantizeColors.h"
#include "image/model/kernels/IERectKernels.h"
#include "image/model/bitmap/IESameBitmap.h"
#include "image/model/core/IESettings.h"
#include "image/model/core/IEUtils.h"

namespace {
// Channel values wrap at a byte, so x = 29 gives red 261 - 256 = 5. The picture depends on its
// arguments alone, which lets a test build it a second time as the untouched original.
std::unique_ptr<TIEBitmap> Gradient(TIELocation Location, Integer W, Integer H) {
  auto b = MakeAt(Location, W, H, ie24RGB);
  for (Integer y = 0; y < H; ++y)
    for (Integer x = 0; x < W; ++x) b->SetPixel24(x, y, IECreateRGB(Byte(x * 9), Byte(y * 13), Byte(x * y)));
  return b;
}

// Packs each pixel as red, green, blue from the high byte down, so (18, 13, 2) becomes 0x120D02.
// The palette check further down packs its entries in the same way, and the two must stay alike
// for the sets to be comparable.
std::set<Cardinal> Colours(TIEBitmap& B) {
  std::set<Cardinal> colours;
  for (Integer y = 0; y < B.GetHeight(); ++y)
    for (Integer x = 0; x < B.GetWidth(); ++x) {
      const TIERGBTriple c = B.GetPixel24(x, y);
      colours.insert(Cardinal(c.rgbtRed) << 16 | c.rgbtGreen << 8 | c.rgbtBlue);
    }
  return colours;
}
}  // namespace

// The parameter is where the pixels are kept, so each case runs once on a bitmap in memory and
// once on one in a file.
class IERectKernels : public ::testing::TestWithParam<TIELocation> {};
INSTANTIATE_TEST_SUITE_P(Locations, IERectKernels, ::testing::Values(ieMemory, ieFile),
                         [](const auto& info) { return std::string(LocationName(info.param)); });

TEST_P(IERectKernels, GreyLevelsInsideTheRectangleCutToTheImage) {
  auto b = Gradient(GetParam(), 6, 5);
  b->SetPixel24(2, 2, IECreateRGB(200, 100, 50));
  auto before = Gradient(GetParam(), 6, 5);
  before->SetPixel24(2, 2, IECreateRGB(200, 100, 50));
  // X2 and Y2 are exclusive. 99 is cut to the width 6, so columns 1 to 5 of rows 1 and 2 turn grey
  // and the rest must keep its colour.
  IEConvertToGrayRect(*b, 1, 1, 99, 3, nullptr, nullptr);
  EXPECT_EQ(b->GetPixel24(2, 2), IECreateRGB(117, 117, 117));  // (200*21 + 100*71 + 50*8) div 100
  for (Integer y = 0; y < 5; ++y)
    for (Integer x = 0; x < 6; ++x) {
      const TIERGBTriple c = before->GetPixel24(x, y);
      const Byte g = static_cast<Byte>(IERGBToGray(c));
      EXPECT_EQ(b->GetPixel24(x, y), x >= 1 && y >= 1 && y < 3 ? IECreateRGB(g, g, g) : c) << x << "," << y;
    }
  auto grey = MakeAt(GetParam(), 3, 3, ie8g);
  grey->Fill(40);
  IEConvertToGrayRect(*grey, 0, 0, 3, 3, nullptr, nullptr);  // other formats: nothing
  EXPECT_EQ(grey->GetPixel8(1, 1), 40);
}

TEST_P(IERectKernels, GreyLevelsFollowTheLibraryWeightsOnWideRows) {
  // Rows long enough for the vector loops, with weights that fit 16-bit sums and weights that do not.
  struct TWeights {
    Integer R, G, B;
  };
  // The weights are variables shared with the library and the other tests, so the old values are
  // kept here and written back after the loops.
  const Integer saved[3] = {IEGrayWeightRed, IEGrayWeightGreen, IEGrayWeightBlue};
  // The first two sets add up to 100, so a white pixel sums to 25500 and fits 16 bits. The last
  // adds up to 350, and white then gives 89250, more than 65535.
  for (const TWeights w : {TWeights{21, 71, 8}, TWeights{30, 59, 11}, TWeights{200, 100, 50}}) {
    SCOPED_TRACE(w.R);
    IEGrayWeightRed = w.R;
    IEGrayWeightGreen = w.G;
    IEGrayWeightBlue = w.B;
    auto b = MakeAt(GetParam(), 301, 2, ie24RGB);
    for (Integer x = 0; x < 301; ++x) {
      b->SetPixel24(x, 0, IECreateRGB(Byte(x), Byte(x * 7), Byte(255 - x)));
      // Red and green at 255 keep the sums high along the whole row: with weights 200, 100, 50
      // they start at 76500, past the 16-bit range in every column.
      b->SetPixel24(x, 1, IECreateRGB(255, 255, Byte(x)));
    }
    TIEBitmap before;
    before.Assign(*b);
    // Starting at column 3 puts the first pixel at byte 9 of the row, and 297 pixels are 18 blocks
    // of sixteen plus 9 left over. Columns 0 to 2 and column 300 show whether a block writes too
    // far.
    IEConvertToGrayRect(*b, 3, 0, 300, 2, nullptr, nullptr);
    for (Integer y = 0; y < 2; ++y)
      for (Integer x = 0; x < 301; ++x) {
        const TIERGBTriple c = before.GetPixel24(x, y);
        const Byte g = static_cast<Byte>(IERGBToGray(c));
        ASSERT_EQ(b->GetPixel24(x, y), x >= 3 && x < 300 ? IECreateRGB(g, g, g) : c) << x << "," << y;
      }
  }
  IEGrayWeightRed = saved[0];
  IEGrayWeightGreen = saved[1];
  IEGrayWeightBlue = saved[2];
}

TEST_P(IERectKernels, GreyLevelsOfRandomPixelsWithWeightsAtTheirLimits) {
  // Any byte in any channel, weights that put the whole 100 on one channel or spread it, odd widths
  // around the sixteen-pixel blocks.
  struct TWeights {
    Integer R, G, B;
  };
  const Integer saved[3] = {IEGrayWeightRed, IEGrayWeightGreen, IEGrayWeightBlue};
  // A fixed seed repeats the same pixels on every run with the same build, so a failure can be
  // reproduced.
  std::mt19937 rng(11);
  for (const TWeights w : {TWeights{100, 0, 0}, TWeights{0, 100, 0}, TWeights{0, 0, 100}, TWeights{33, 33, 34},
                           TWeights{21, 71, 8}, TWeights{1, 2, 3}}) {
    IEGrayWeightRed = w.R;
    IEGrayWeightGreen = w.G;
    IEGrayWeightBlue = w.B;
    // 15 has no whole block, 16 is exactly one, 17 leaves one pixel over, 47 is two blocks and 15
    // pixels, and 1001 is 62 blocks and 9 pixels.
    for (Integer width : {15, 16, 17, 47, 1001}) {
      SCOPED_TRACE(testing::Message() << w.R << "/" << w.G << "/" << w.B << ", width " << width);
      auto b = MakeAt(GetParam(), width, 3, ie24RGB);
      // C++ does not fix the order in which the three rng() arguments are evaluated, so channels
      // may swap values between compilers. The check is unaffected, because it works from a copy
      // of the pixels actually written.
      for (Integer y = 0; y < 3; ++y)
        for (Integer x = 0; x < width; ++x) b->SetPixel24(x, y, IECreateRGB(Byte(rng()), Byte(rng()), Byte(rng())));
      TIEBitmap before;
      before.Assign(*b);
      IEConvertToGrayRect(*b, 0, 0, width, 3, nullptr, nullptr);
      for (Integer y = 0; y < 3; ++y)
        for (Integer x = 0; x < width; ++x) {
          const Byte g = static_cast<Byte>(IERGBToGray(before.GetPixel24(x, y)));
          ASSERT_EQ(b->GetPixel24(x, y), IECreateRGB(g, g, g)) << x << "," << y;
        }
    }
  }
  IEGrayWeightRed = saved[0];
  IEGrayWeightGreen = saved[1];
  IEGrayWeightBlue = saved[2];
}

TEST_P(IERectKernels, RowProgressIsHeldAtOneHundred) {
  // Trunc(rows done * 100 / (rows - 1 + 0.5)): past 100 on the last row, 200 for a single row; a
  // rectangle below the image counts the rows it keeps.
  struct TCase {
    Integer Y1, Y2;
    std::vector<Integer> Expected;
  };
  // For rows 0 to 3 the divisor is 3.5: 100 / 3.5 gives 28, then 57 and 85, and the fourth row's
  // 114 is held at 100. For 4 to 99 only row 4 exists in the image, so the single call would be
  // 200 and is held too.
  const TCase cases[] = {{0, 1, {100}}, {2, 4, {66, 100}}, {0, 4, {28, 57, 85, 100}}, {4, 99, {100}}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Y1);
    std::vector<Integer> grey, fill;
    auto b = Gradient(GetParam(), 4, 5);
    IEConvertToGrayRect(*b, 0, c.Y1, 4, c.Y2, [&](TObject*, Integer p) { grey.push_back(p); }, nullptr);
    IEFillRect(*b, 0, c.Y1, 4, c.Y2, 0, [&](TObject*, Integer p) { fill.push_back(p); }, nullptr);
    EXPECT_EQ(grey, c.Expected);
    EXPECT_EQ(fill, c.Expected);
  }
}

TEST_P(IERectKernels, FillsColourPixelsAndOneBitPixelsByTheRedByteOnly) {
  auto b = Gradient(GetParam(), 5, 4);
  // The colour is written 0xRRGGBB. Rows 1 and 2 of columns 3 and 4 are filled; the checks at (2,
  // 1) and (4, 3) look just left of and just below that area for the gradient's own values.
  IEFillRect(*b, 3, 1, 50, 3, 0x102030, nullptr, nullptr);  // X2 beyond the width stops at the last column
  EXPECT_EQ(b->GetPixel24(4, 2), IECreateRGB(0x10, 0x20, 0x30));
  EXPECT_EQ(b->GetPixel24(3, 1), IECreateRGB(0x10, 0x20, 0x30));
  EXPECT_EQ(b->GetPixel24(2, 1), IECreateRGB(18, 13, 2));
  EXPECT_EQ(b->GetPixel24(4, 3), IECreateRGB(36, 39, 12));

  auto bits = MakeAt(GetParam(), 12, 2, ie1g);
  bits->Fill(0);
  std::vector<Integer> progress;
  // A red byte of 1 is enough to set the bits of columns 3 to 9. One-bit images make no progress
  // calls, which the empty list confirms.
  IEFillRect(*bits, 3, 0, 10, 1, 0x010000, [&](TObject*, Integer p) { progress.push_back(p); }, nullptr);
  for (Integer x = 0; x < 12; ++x) EXPECT_EQ(bits->GetPixelBit(x, 0), x >= 3 && x < 10) << x;
  EXPECT_TRUE(progress.empty());
  IEFillRect(*bits, 0, 0, 12, 2, 0x00FFFF, nullptr, nullptr);  // red byte 0: cleared whatever green and blue
  for (Integer x = 0; x < 12; ++x) EXPECT_FALSE(bits->GetPixelBit(x, 0)) << x;

  // An 8-bit grey image is left as it was, even when asked for white.
  auto grey = MakeAt(GetParam(), 3, 3, ie8g);
  grey->Fill(40);
  IEFillRect(*grey, 0, 0, 3, 3, 0xFFFFFF, nullptr, nullptr);
  EXPECT_EQ(grey->GetPixel8(1, 1), 40);
}

TEST_P(IERectKernels, QuantizedImagesKeepAtMostNColoursAllFromThePalette) {
  for (Integer n : {3, 16, 127, 128, 256, 1000}) {
    SCOPED_TRACE(n);
    auto b = Gradient(GetParam(), 64, 48);
    // The filler colour makes the palette's old contents known before the call, which has to write
    // its own colours over them.
    std::vector<TIERGBTriple> palette(static_cast<std::size_t>(n), TIERGBTriple{1, 2, 3});
    std::vector<Integer> progress;
    IEQuantizeColors(*b, n, palette.data(), [&](TObject*, Integer p) { progress.push_back(p); }, nullptr);
    // The reduction happens in place: pixels are replaced by palette colours, but the image stays
    // 24-bit and does not become an indexed one.
    EXPECT_EQ(b->GetPixelFormat(), ie24RGB);
    const std::set<Cardinal> colours = Colours(*b);
    EXPECT_LE(colours.size(), static_cast<std::size_t>(n));
    std::set<Cardinal> inPalette;
    for (const TIERGBTriple& c : palette) inPalette.insert(Cardinal(c.rgbtRed) << 16 | c.rgbtGreen << 8 | c.rgbtBlue);
    for (Cardinal c : colours) EXPECT_TRUE(inPalette.count(c)) << std::hex << c;
    // One call for each of the 48 rows. The divisor is rows + 0.5 here, so the last value is
    // Trunc(4800 / 48.5) = 98 and 100 is not reached, unlike the grey and fill kernels.
    ASSERT_EQ(progress.size(), 48u);
    EXPECT_EQ(progress.front(), 2);  // Trunc(100 / 48.5)
    EXPECT_EQ(progress.back(), 98);
  }
  // Fewer colours than asked: the image is unchanged and unused entries are black.
  auto few = MakeAt(GetParam(), 4, 1, ie24RGB);
  // Only two colours occur, black and (9, 8, 7), against eight palette entries. The last entry
  // starts as (5, 5, 5), so finding it black proves that it was written.
  few->Fill(0);
  few->SetPixel24(1, 0, IECreateRGB(9, 8, 7));
  std::vector<TIERGBTriple> palette(8, TIERGBTriple{5, 5, 5});
  IEQuantizeColors(*few, 8, palette.data(), nullptr, nullptr);
  EXPECT_EQ(few->GetPixel24(1, 0), IECreateRGB(9, 8, 7));
  EXPECT_EQ(palette[7], (TIERGBTriple{0, 0, 0}));
}

TEST_P(IERectKernels, SameBitmapComparesPixelsAndAlphaChannels) {
  auto a = Gradient(GetParam(), 7, 3);
  auto b = Gradient(GetParam(), 7, 3);
  EXPECT_TRUE(IESameBitmap(*a, *b));
  // The last pixel of the last row is changed, so a comparison that stops early would miss it.
  b->SetPixel24(6, 2, IECreateRGB(1, 1, 1));
  EXPECT_FALSE(IESameBitmap(*a, *b));
  b = Gradient(GetParam(), 7, 3);
  a->SetAlpha(0, 0, 200);
  EXPECT_FALSE(IESameBitmap(*a, *b));  // only one has an alpha channel
  b->SetAlpha(0, 0, 200);
  EXPECT_TRUE(IESameBitmap(*a, *b));
  b->SetAlpha(6, 2, 3);
  EXPECT_FALSE(IESameBitmap(*a, *b));  // the alpha rows differ
  TIEBitmap copy;
  copy.Assign(*a);
  EXPECT_TRUE(IESameBitmap(*a, copy));
  copy.RemoveAlphaChannel();
  EXPECT_FALSE(IESameBitmap(*a, copy));
  EXPECT_FALSE(IESameBitmap(*a, *Gradient(GetParam(), 7, 4)));
  // The padding at the rows' ends does not count, in whole bytes or in the last byte's bits.
  auto c = Gradient(GetParam(), 7, 3), d = Gradient(GetParam(), 7, 3);
  // Seven 24-bit pixels take bytes 0 to 20, so byte 21 is the first one of padding.
  c->GetScanline(1)[21] = 1;
  d->GetScanline(1)[21] = 2;
  EXPECT_TRUE(IESameBitmap(*c, *d));
  auto bitsA = MakeAt(GetParam(), 10, 2, ie1g), bitsB = MakeAt(GetParam(), 10, 2, ie1g);
  bitsA->Fill(0);
  bitsB->Fill(0);
  // Columns 8 and 9 use the top two bits of the second byte; 0x3F fills the six bits below them.
  // Column 9 itself is bit 0x40, which the next check sets to make a real difference.
  bitsA->GetScanline(0)[1] = 0x3F;  // padding bits only
  EXPECT_TRUE(IESameBitmap(*bitsA, *bitsB));
  bitsA->SetPixelBit(9, 0, true);
  EXPECT_FALSE(IESameBitmap(*bitsA, *bitsB));
  // Same size and both black, so the pixel format alone has to make them unequal.
  auto grey = MakeAt(GetParam(), 7, 3, ie8g);
  grey->Fill(0);
  auto colour = MakeAt(GetParam(), 7, 3, ie24RGB);
  colour->Fill(0);
  EXPECT_FALSE(IESameBitmap(*grey, *colour));
}
