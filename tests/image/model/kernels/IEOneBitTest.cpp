// The 1-bit conversions: ordered dithering, thresholds (mean colour, maximum entropy), the two-colour
// mapping, and the measurements they rest on.
#include <gtest/gtest.h>

#include <vector>

#include "IEBitmapTestUtil.h"
#include "image/model/core/IEBitUtils.h"
#include "image/model/kernels/IEOneBit.h"

namespace {

// A 24-bit image of one colour. The braced triples passed here list blue first, then green and
// red, which matters wherever the channels differ.
std::unique_ptr<TIEBitmap> Uniform24(TIELocation loc, Integer w, Integer h, TIERGBTriple c) {
  auto b = MakeAt(loc, w, h, ie24RGB);
  for (Integer y = 0; y < h; ++y)
    for (Integer x = 0; x < w; ++x) b->SetPixel24(x, y, c);
  return b;
}

int CountSet(TIEBitmap& b) {
  int n = 0;
  for (Integer y = 0; y < b.GetHeight(); ++y)
    for (Integer x = 0; x < b.GetWidth(); ++x) n += b.GetPixelBit(x, y);
  return n;
}

// Tests on this fixture run for a bitmap in memory and again for a file-backed one; the plain
// IEOneBit tests run once.
class IEOneBitAt : public ::testing::TestWithParam<TIELocation> {};
INSTANTIATE_TEST_SUITE_P(Locations, IEOneBitAt, ::testing::Values(ieMemory, ieFile),
                         [](const auto& info) { return std::string(LocationName(info.param)); });

TEST(IEOneBit, BitAccess) {
  Byte buf[2] = {0xA5, 0x00};
  // Bit 0 is the most significant one: 0xA5 is 10100101, so bits 0, 2, 5 and 7 are set. Bit 9 is
  // therefore the second of the next byte, 0x40.
  for (Cardinal i = 0; i < 8; ++i) EXPECT_EQ(IEGetBit(buf, i) != 0, i == 0 || i == 2 || i == 5 || i == 7) << i;
  IESetBit(buf, 9, 1);
  EXPECT_EQ(buf[1], 0x40);
  IESetBit(buf, 9, 0);
  EXPECT_EQ(buf[1], 0x00);
}

TEST_P(IEOneBitAt, OrderedDitherIsTheBayerPattern) {
  // Neither 21 nor 19 is a multiple of 8, so the pattern has to repeat and also be cut off at the
  // right and bottom edges. Grey 128 corresponds to level 32 of 64.
  auto grey = Uniform24(GetParam(), 21, 19, TIERGBTriple{128, 128, 128});
  TIEIOProgressRec none;
  IEConvertTo1BitOrdered(*grey, none);
  ASSERT_EQ(grey->GetPixelFormat(), ie1g);
  for (Integer y = 0; y < 19; ++y)
    for (Integer x = 0; x < 21; ++x)
      ASSERT_EQ(grey->GetPixelBit(x, y), IEOrderedDitherMatrix[x % 8][y % 8] < 32) << x << "," << y;
  // Every full 8 x 8 tile: half of it white.
  auto tile = Uniform24(GetParam(), 16, 8, TIERGBTriple{128, 128, 128});
  IEConvertTo1BitOrdered(*tile, none);
  EXPECT_EQ(CountSet(*tile), 64);
}

TEST(IEOneBit, OrderedDitherNearWhite) {
  // (251, 251, 251) is always white; (250, 251, 251) has grey 250 (e = 62) and follows the matrix.
  TIEIOProgressRec none;
  auto white = Uniform24(ieMemory, 8, 8, TIERGBTriple{251, 251, 251});
  IEConvertTo1BitOrdered(*white, none);
  EXPECT_EQ(CountSet(*white), 64);
  auto almost = Uniform24(ieMemory, 8, 8, TIERGBTriple{251, 251, 250});
  // Red is the 250 here: (250 x 21 + 251 x 71 + 251 x 8) / 100 truncates to 250. Level 62 leaves
  // only the matrix entries 62 and 63 black, hence 62 white pixels.
  IEConvertTo1BitOrdered(*almost, none);
  EXPECT_EQ(CountSet(*almost), 62);
  EXPECT_FALSE(almost->GetPixelBit(7, 0));  // matrix 63
  EXPECT_FALSE(almost->GetPixelBit(3, 4));  // matrix 62
}

TEST_P(IEOneBitAt, MeanThresholdReproducesHalfBlackHalfWhite) {
  auto b = Uniform24(GetParam(), 10, 6, TIERGBTriple{0, 0, 0});
  for (Integer y = 0; y < 6; ++y)
    for (Integer x = 5; x < 10; ++x) b->SetPixel24(x, y, TIERGBTriple{255, 255, 255});
  Integer r, g, bl;
  IEAverageColor(*b, r, g, bl);
  // Half the pixels are 255 and half 0, so the mean is 127.5, truncated to 127.
  EXPECT_EQ(r, 127);
  EXPECT_EQ(g, 127);
  EXPECT_EQ(bl, 127);
  std::vector<Integer> reports;
  TIEIOProgressRec progress;
  progress.ProgressMethod = [&](TObject*, Integer per) { reports.push_back(per); };
  // As a threshold, -1 asks for the mean colour; the tests further down use -2 for maximum
  // entropy.
  IEConvertTo1BitThreshold(*b, -1, progress);
  ASSERT_EQ(b->GetPixelFormat(), ie1g);
  for (Integer y = 0; y < 6; ++y)
    for (Integer x = 0; x < 10; ++x) ASSERT_EQ(b->GetPixelBit(x, y), x >= 5);
  // One report per row: trunc(r x 100 / 6.5).
  EXPECT_EQ(reports, (std::vector<Integer>{15, 30, 46, 61, 76, 92}));
}

TEST(IEOneBit, MeanThresholdKeepsAnAllBlackImageBlack) {
  // The mean grey is 0; a threshold of 0 would turn every pixel white.
  auto b = Uniform24(ieMemory, 9, 3, TIERGBTriple{0, 0, 0});
  TIEIOProgressRec none;
  IEConvertTo1BitThreshold(*b, -1, none);
  EXPECT_EQ(CountSet(*b), 0);
  // Grey 1 is not below 1: an image of black and grey 1 splits there.
  auto c = Uniform24(ieMemory, 9, 3, TIERGBTriple{0, 0, 0});
  // The mean of one 1 among 27 pixels also truncates to 0, so the threshold is again 1.
  c->SetPixel24(4, 1, TIERGBTriple{1, 1, 1});
  IEConvertTo1BitThreshold(*c, -1, none);
  EXPECT_EQ(CountSet(*c), 1);
}

TEST(IEOneBit, MaxEntropyThreshold) {
  TIEIOProgressRec none;
  auto uniform = Uniform24(ieMemory, 7, 5, TIERGBTriple{90, 90, 90});
  IEConvertTo1BitThreshold(*uniform, -2, none);
  EXPECT_EQ(CountSet(*uniform), 35);  // no threshold found: all white

  // Two clusters: the threshold falls between them.
  TIEGreyHistogram hist{};
  // Each cluster has two grey levels, which gives its class an entropy above 0. The four counts
  // add up to the 200 passed as second argument.
  hist[40] = 50, hist[41] = 50, hist[200] = 30, hist[201] = 70;
  const Integer t = IEMaxEntropyThreshold(hist, 200);
  EXPECT_GT(t, 41);
  EXPECT_LE(t, 200);
  // Two grey levels alone give each class an entropy of 0, so no threshold scores above 0.
  auto two = Uniform24(ieMemory, 4, 1, TIERGBTriple{40, 40, 40});
  two->SetPixel24(3, 0, TIERGBTriple{200, 200, 200});
  IEConvertTo1BitThreshold(*two, -2, none);
  EXPECT_EQ(CountSet(*two), 4);
  auto four = Uniform24(ieMemory, 4, 1, TIERGBTriple{40, 40, 40});
  four->SetPixel24(1, 0, TIERGBTriple{41, 41, 41});
  four->SetPixel24(2, 0, TIERGBTriple{200, 200, 200});
  four->SetPixel24(3, 0, TIERGBTriple{201, 201, 201});
  IEConvertTo1BitThreshold(*four, -2, none);
  // The threshold falls between 41 and 200, so the two bright pixels become white.
  EXPECT_EQ(CountSet(*four), 2);
  EXPECT_TRUE(four->GetPixelBit(2, 0));
  EXPECT_TRUE(four->GetPixelBit(3, 0));
}

TEST(IEOneBit, GreyHistogramPerFormat) {
  auto g16 = MakeAt(ieMemory, 3, 1, ie16g);
  g16->SetPixel16(0, 0, 0x12FF), g16->SetPixel16(1, 0, 0x1200), g16->SetPixel16(2, 0, 0xFF00);
  TIEGreyHistogram h;
  // The histogram is not initialised here and is reused for the next two images, so each call has
  // to clear it first. Left-over counts would make h[255] 2 after the float image, since 0xFF00
  // was counted there before.
  IEGreyHistogram(*g16, h);
  EXPECT_EQ(h[0x12], 2u);
  EXPECT_EQ(h[0xFF], 1u);
  auto f = MakeAt(ieMemory, 3, 1, ie32f);
  // 1.5 clamps to 255 and -0.5 to 0, while 0.5 x 255 = 127.5 truncates to 127.
  f->SetPixel32f(0, 0, 1.5f), f->SetPixel32f(1, 0, -0.5f), f->SetPixel32f(2, 0, 0.5f);
  IEGreyHistogram(*f, h);  // clamped, not wrapped
  EXPECT_EQ(h[255], 1u);
  EXPECT_EQ(h[0], 1u);
  EXPECT_EQ(h[127], 1u);
  auto c = MakeAt(ieMemory, 1, 1, ie24RGB);
  c->SetPixel24(0, 0, TIERGBTriple{50, 100, 200});  // blue, green, red
  IEGreyHistogram(*c, h);
  // Red, green and blue weigh 21, 71 and 8 hundredths: (4200 + 7100 + 400) / 100 = 117.
  EXPECT_EQ(h[(200 * 21 + 100 * 71 + 50 * 8) / 100], 1u);
}

TEST(IEOneBit, SixteenAndFortyEightBitThresholdOnTheirHighBytes) {
  auto g8 = MakeAt(ieMemory, 8, 2, ie8g);
  auto g16 = MakeAt(ieFile, 8, 2, ie16g);
  auto w48 = MakeAt(ieMemory, 8, 2, ieRGB48);
  for (Integer y = 0; y < 2; ++y)
    for (Integer x = 0; x < 8; ++x) {
      const Byte v = static_cast<Byte>(x * 33 + y * 7);
      g8->SetPixel8(x, y, v);
      // The high byte is the 8-bit value and the low bytes differ between the images, so a low
      // byte that influenced the mean or the comparison could show as a different bit. The largest
      // v is 7 x 33 + 7 = 238, which fits a byte.
      g16->SetPixel16(x, y, static_cast<Word>(v << 8 | 0xFF));
      w48->SetPixel48(x, y, TRGB48{Word(v << 8 | 0x80), Word(v << 8 | 0xFF), Word(v << 8)});
    }
  TIEIOProgressRec none;
  TIEBitmap d8(8, 2, ie1g), d16(8, 2, ie1g), d48(8, 2, ie1g);
  // The destinations are made beforehand in the size of the source, and the source is not
  // converted in place.
  IEThresholdTo1Bit(*g8, d8, -1, none);
  IEThresholdTo1Bit(*g16, d16, -1, none);
  IEThresholdTo1Bit(*w48, d48, -1, none);
  for (Integer y = 0; y < 2; ++y)
    for (Integer x = 0; x < 8; ++x) {
      EXPECT_EQ(d16.GetPixelBit(x, y), d8.GetPixelBit(x, y));
      EXPECT_EQ(d48.GetPixelBit(x, y), d8.GetPixelBit(x, y));
    }
  // Guards the comparison above: three images all black or all white would agree without proving
  // anything.
  EXPECT_GT(CountSet(d8), 0);
  EXPECT_LT(CountSet(d8), 16);
}

TEST(IEOneBit, ConversionsLeaveOtherFormatsAlone) {
  auto g = MakeAt(ieMemory, 4, 4, ie8g);
  g->Fill(100);
  TIEIOProgressRec none;
  // The in-place converters do nothing to ie8g and raise no error, although IEThresholdTo1Bit
  // accepts it as a source.
  IEConvertTo1BitThreshold(*g, -1, none);
  IEConvertTo1BitOrdered(*g, none);
  EXPECT_EQ(g->GetPixelFormat(), ie8g);
  EXPECT_EQ(g->GetPixel8(2, 2), 100);
}

TEST_P(IEOneBitAt, TwoColoursDarkerIsBitZero) {
  const TIERGBTriple ink{10, 20, 30}, paper{240, 250, 200};
  // Both orders are tried because the bit must depend on which colour is darker, not on which is
  // met first or covers more pixels.
  for (bool paperFirst : {true, false}) {
    auto b = Uniform24(GetParam(), 11, 5, paperFirst ? paper : ink);
    for (Integer x = 0; x < 11; ++x) b->SetPixel24(x, 2, paperFirst ? ink : paper);
    TIERGBTriple c0, c1;
    auto bits = IETwoColorsTo1Bit(*b, c0, c1);
    ASSERT_TRUE(bits);
    EXPECT_EQ(c0, ink);
    EXPECT_EQ(c1, paper);
    ASSERT_EQ(bits->GetPixelFormat(), ie1g);
    for (Integer y = 0; y < 5; ++y)
      for (Integer x = 0; x < 11; ++x) ASSERT_EQ(bits->GetPixelBit(x, y), b->GetPixel24(x, y) == paper);
  }
}

TEST(IEOneBit, TwoColoursRefusesOneOrThree) {
  TIERGBTriple c0, c1;
  auto one = Uniform24(ieMemory, 4, 4, TIERGBTriple{1, 2, 3});
  // Anything but exactly two colours yields a null result instead of a bitmap.
  EXPECT_FALSE(IETwoColorsTo1Bit(*one, c0, c1));
  auto three = Uniform24(ieMemory, 4, 4, TIERGBTriple{1, 2, 3});
  three->SetPixel24(1, 1, TIERGBTriple{0, 0, 0});
  three->SetPixel24(3, 3, TIERGBTriple{9, 9, 9});
  EXPECT_FALSE(IETwoColorsTo1Bit(*three, c0, c1));
  // A palette image is read through its palette.
  auto pal = MakeAt(ieMemory, 3, 1, ie8p);
  pal->SetPaletteColor(0, TIERGBTriple{255, 255, 255});
  pal->SetPaletteColor(1, TIERGBTriple{0, 0, 0});
  // Index 0 is white and index 1 black, so the bits come out opposite to the indices: brightness
  // decides.
  pal->SetPixel8(0, 0, 0), pal->SetPixel8(1, 0, 1), pal->SetPixel8(2, 0, 0);
  auto bits = IETwoColorsTo1Bit(*pal, c0, c1);
  ASSERT_TRUE(bits);
  EXPECT_EQ(c0, (TIERGBTriple{0, 0, 0}));
  EXPECT_TRUE(bits->GetPixelBit(0, 0));
  EXPECT_FALSE(bits->GetPixelBit(1, 0));
}

TEST(IEOneBit, AverageOfAnEmptyImageIsMidGrey) {
  TIEBitmap empty;
  Integer r = 0, g = 0, b = 0;
  // With no pixels there is nothing to divide by, so 128 is returned. The variables start at 0 to
  // show that it was really written.
  IEAverageColor(empty, r, g, b);
  EXPECT_EQ(r, 128);
  EXPECT_EQ(g, 128);
  EXPECT_EQ(b, 128);
}

}  // namespace
