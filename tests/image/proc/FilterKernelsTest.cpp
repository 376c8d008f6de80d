#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "ProcTestView.h"
#include "image/proc/IEConvolve.h"
#include "image/model/kernels/IEHistogramMatch.h"
#include "image/proc/IEMorphology.h"
#include "image/proc/IESoftShadow.h"

namespace {
// Rows of '#' (set, white) and '.' (clear, black) as an ie1g image, and back.
void Bits(TIEBitmap& B, std::initializer_list<const char*> Rows) {
  const Integer w = Integer(std::strlen(*Rows.begin())), h = Integer(Rows.size());
  B.Allocate(w, h, ie1g);
  Integer y = 0;
  for (const char* row : Rows) {
    for (Integer x = 0; x < w; ++x) B.SetPixelBit(x, y, row[x] == '#');
    ++y;
  }
}
std::string Picture(TIEBitmap& B) {
  std::string s;
  for (Integer y = 0; y < B.GetHeight(); ++y) {
    for (Integer x = 0; x < B.GetWidth(); ++x) s += B.GetPixelBit(x, y) ? '#' : '.';
    s += '\n';
  }
  return s;
}
}  // namespace

TEST(MorphologyTest, MinimumOfOneBitImagesErodesTheBlackPixelsWithSizeSquaredAsThreshold) {
  // Size 2: a 3 x 3 window, and a black pixel stays black with at least 4 black pixels in it.
  TIEBitmap b;
  Bits(b, {"##########",
           "##########",
           "##...#####",
           "##...#.###",
           "##...##...",
           "##########",
           "##########",
           "##########"});
  IEMorphology1Bit(b, 1, 2, 2, true, {}, nullptr);
  // The block's corners have exactly 4 black pixels in their window; the lone pixel and the short
  // run have fewer; the two-pixel border frame turns white first.
  EXPECT_EQ(Picture(b),
            "##########\n"
            "##########\n"
            "##...#####\n"
            "##...#####\n"
            "##...#####\n"
            "##########\n"
            "##########\n"
            "##########\n");
  // Size 1 changes nothing inside and whitens the one-pixel border.
  Bits(b, {"....", "....", "...."});
  IEMorphology1Bit(b, 1, 2, 1, true, {}, nullptr);
  EXPECT_EQ(Picture(b), "####\n#..#\n####\n");
  // Dilation without inversion: the set pixels grow, Mode 3 then alternates with erosion.
  Bits(b, {".......", ".......", "...#...", ".......", "......."});
  IEMorphology1Bit(b, 1, 1, 3, false, {}, nullptr);
  EXPECT_EQ(Picture(b), ".......\n..###..\n..###..\n..###..\n.......\n");
}

TEST(MorphologyTest, ImagesNoWiderThanTheFrameStayInside) {
  // c + 1 = 4 is wider than the image: the frame is cut to it.
  for (Integer side : {1, 2, 3, 4}) {
    TIEBitmap b(side, side, ie1g);
    b.Fill(0);
    std::vector<Integer> progress;
    IEMorphology1Bit(b, 2, 2, 6, true, [&](TObject*, Integer p) { progress.push_back(p); }, nullptr);
    for (Integer y = 0; y < side; ++y)
      for (Integer x = 0; x < side; ++x) EXPECT_TRUE(b.GetPixelBit(x, y)) << side;
    EXPECT_TRUE(progress.empty());
  }
}

TEST(ConvolveTest, PresetsAndTheirEdgeRules) {
  IEInitFilterPresets();
  ASSERT_EQ(IEFilterPresets.size(), 9u);
  EXPECT_EQ(IEFilterPresetNames[4], "High Pass 1");
  EXPECT_EQ(IEFilterPresets[8].Divisor, 16);
  TIEBitmap b(5, 4, ie8g);
  std::mt19937 rng(2);
  for (Integer y = 0; y < 4; ++y)
    for (Integer x = 0; x < 5; ++x) b.SetPixel8(x, y, Byte(rng()));
  TIEBitmap before;
  before.Assign(b);
  IEConvolve3x3(b, IEFilterPresets[0], 0, 0, 5, 4);  // "None", divisor 0
  for (Integer y = 0; y < 4; ++y)
    for (Integer x = 0; x < 5; ++x) EXPECT_EQ(b.GetPixel8(x, y), before.GetPixel8(x, y));

  // "Blur" at a corner repeats the edge: (4 a + 2 b + 2 c + d) / 9 over the clamped window.
  IEConvolve3x3(b, IEFilterPresets[1], 0, 0, 1, 1);
  const Integer a = before.GetPixel8(0, 0), r = before.GetPixel8(1, 0), d = before.GetPixel8(0, 1),
                rd = before.GetPixel8(1, 1);
  EXPECT_EQ(b.GetPixel8(0, 0), (4 * a + 2 * r + 2 * d + rd) / 9);
  EXPECT_EQ(b.GetPixel8(1, 0), before.GetPixel8(1, 0));  // outside the rectangle

  // "Edges" of a flat area is 0; the absolute value is taken, then clamped.
  TIEBitmap flat(4, 4, ie8g);
  flat.Fill(90);
  IEConvolve3x3(flat, IEFilterPresets[2], 0, 0, 4, 4);
  EXPECT_EQ(flat.GetPixel8(2, 2), 0);
  flat.Fill(0);
  flat.SetPixel8(2, 2, 100);
  IEConvolve3x3(flat, IEFilterPresets[2], 0, 0, 4, 4);
  EXPECT_EQ(flat.GetPixel8(2, 2), 255);  // |-800|
  EXPECT_EQ(flat.GetPixel8(1, 1), 100);
  TIEBitmap colour(3, 3, ie24RGB);
  IEConvolve3x3(colour, IEFilterPresets[1], 0, 0, 3, 3);  // not ie8g: nothing, no failure
  IEFreeFilterPresets();
  EXPECT_TRUE(IEFilterPresets.empty());
}

TEST(SoftShadowTest, TheShadowDarkensTheTransparentSurroundAndKeepsTheObject) {
  // Radius 0 and offsets (3, 4): extent 2 x 4 + 10 = 18.
  TIEBitmap b(40, 40, ie24RGB);
  b.Fill(0xFFFFFF);
  TIEBitmap* alpha = b.GetAlphaChannel();
  alpha->Fill(0);
  alpha->FillRect(10, 10, 19, 19, 255);
  EXPECT_EQ(IEAddSoftShadow(b, 3, 4, 0, 10, 10, 19, 19), 18);
  EXPECT_FALSE(b.GetAlphaChannel()->Full);
  EXPECT_EQ(b.GetAlpha(15, 15), 255);  // the object keeps its alpha and colour
  EXPECT_EQ(b.GetPixel24(15, 15), (TIERGBTriple{255, 255, 255}));
  EXPECT_EQ(b.GetAlpha(21, 22), 255);  // inside the moved shadow, outside the object
  EXPECT_EQ(b.GetPixel24(21, 22), (TIERGBTriple{0, 0, 0}));
  EXPECT_GT(b.GetAlpha(13, 23), 0);
  EXPECT_LT(b.GetAlpha(13, 23), 255);  // the blurred edge
  EXPECT_EQ(b.GetAlpha(5, 5), 0);      // beyond the shadow: untouched
  EXPECT_EQ(b.GetPixel24(5, 5), (TIERGBTriple{255, 255, 255}));
  // Gaussian: the extent counts Trunc(5 x Radius).
  TIEBitmap g(30, 30, ie24RGB);
  g.GetAlphaChannel()->Fill(0);
  g.GetAlphaChannel()->FillRect(12, 12, 16, 16, 255);
  EXPECT_EQ(IEAddSoftShadow(g, 0, -1, 1.5, 12, 12, 16, 16), 2 + 7);
  EXPECT_GT(g.GetAlpha(14, 18), 0);
}

TEST(HistogramMatchTest, MatchingAnImageToItselfKeepsItNearlyAndMovesTowardsTheReference) {
  TIEBitmap b(64, 32, ie24RGB);
  std::mt19937 rng(9);
  for (Integer y = 0; y < 32; ++y)
    for (Integer x = 0; x < 64; ++x) b.SetPixel24(x, y, TIERGBTriple{Byte(x * 4), Byte(rng() % 200), Byte(y * 8)});
  TIEBitmap self;
  self.Assign(b);
  IEMatchHistogram(self, b);
  Integer worst = 0;
  for (Integer y = 0; y < 32; ++y)
    for (Integer x = 0; x < 64; ++x) {
      const TIERGBTriple p = b.GetPixel24(x, y), q = self.GetPixel24(x, y);
      worst = std::max({worst, std::abs(p.rgbtRed - q.rgbtRed), std::abs(p.rgbtGreen - q.rgbtGreen),
                        std::abs(p.rgbtBlue - q.rgbtBlue)});
    }
  EXPECT_LE(worst, 8);

  // A reference of one level: the target's top level of each channel goes to it, levels whose
  // cumulative share is nearer 0 go to 0; ieRGB48 samples move in whole 257 steps.
  TIEBitmap bright(4, 4, ie24RGB);
  bright.Fill(0xF0F0F0);
  TIEBitmap dark(4, 4, ieRGB48);
  for (Integer y = 0; y < 4; ++y)
    for (Integer x = 0; x < 4; ++x) dark.SetPixel48(x, y, TRGB48{Word(x * 300), Word(100), Word(y * 500)});
  IEMatchHistogram(bright, dark);
  const TRGB48 p = dark.GetPixel48(3, 3);
  EXPECT_EQ(p.r, 240 * 257);
  EXPECT_EQ(p.g, 240 * 257);  // one level only: all of it is the top
  EXPECT_EQ(p.b, 240 * 257);
  EXPECT_EQ(dark.GetPixel48(0, 0).r, 0);  // cumulative 4 / 16 of 255 is nearer 0 than 255
  TIEBitmap grey(4, 4, ie8g);
  IEMatchHistogram(grey, dark);  // the reference must be ie24RGB: nothing
  EXPECT_EQ(dark.GetPixel48(3, 3).r, 240 * 257);
}
