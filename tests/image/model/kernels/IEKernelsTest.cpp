/*
 * Checks the pixel kernels on inputs small enough to work out by hand: bit runs, red-blue swaps,
 * HSL, inversion, flips and rotations. Buffer kernels work on plain arrays; the bitmap ones run on
 * a bitmap made by MakeAt for memory and again for file storage, as the result must not depend on
 * where the pixels live. Flips and rotations change the bitmap they are given, and several tests
 * chain them on one object, so later expectations hold only in the order written.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "IEBitmapTestUtil.h"
#include "image/model/pixels/IEBitCopy.h"
#include "image/model/kernels/IEColorKernels.h"
#include "image/model/kernels/IEGeometryKernels.h"
#include "image/model/core/IEUtils.h"

TEST(IECopyBits, RunsAtEveryOffsetKeepOutsideBits) {
  // Against a bit-by-bit reference for all offsets and lengths over two bytes of run.
  const Byte src[4] = {0xB5, 0x3C, 0xE1, 0x7F};
  for (int so = 0; so < 9; ++so)
    for (int d0 = 0; d0 < 9; ++d0)
      for (int n = 0; n <= 17; ++n) {
        // 0x5A mixes ones and zeros, so a stray write outside the run shows whether it sets or
        // clears bits.
        Byte dst[4] = {0x5A, 0x5A, 0x5A, 0x5A};
        IECopyBits(dst, src, d0, so, n, 4);
        for (int i = 0; i < 32; ++i) {
          const bool inRun = i >= d0 && i < d0 + n;
          // Bits count from the most significant, and destination bit i comes from source bit so +
          // i - d0. The highest one read is 8 + 16 = 24, still inside the four source bytes.
          const bool expected = inRun ? (src[(so + i - d0) / 8] & (0x80 >> ((so + i - d0) % 8))) != 0
                                      : (0x5A & (0x80 >> (i % 8))) != 0;
          ASSERT_EQ((dst[i / 8] & (0x80 >> (i % 8))) != 0, expected) << so << " " << d0 << " " << n << " bit " << i;
        }
      }
}

TEST(IECopyBits, SourceLengthAndRefusals) {
  const Byte src[2] = {0xFF, 0xFF};
  Byte dst[2] = {0, 0};
  IECopyBits(dst, src, 0, 0, 16, 1);  // only one byte may be read: zeros beyond
  EXPECT_EQ(dst[0], 0xFF);
  EXPECT_EQ(dst[1], 0x00);
  Byte keep[1] = {0x0F};
  // An empty run and a negative offset on either side must each leave the destination as it was.
  IECopyBits(keep, src, 0, 0, 0, 2);
  IECopyBits(keep, src, -1, 0, 4, 2);
  IECopyBits(keep, src, 0, -1, 4, 2);
  EXPECT_EQ(keep[0], 0x0F);
}

TEST(IESwaps, RedBlueExchanges) {
  Byte px[6] = {1, 2, 3, 4, 5, 6};
  Byte out[6];
  // The copy must come first, since the in-place swap below overwrites px; its result then serves
  // as the expected value.
  IECopySwapRB(out, px, 2);
  EXPECT_EQ(out[0], 3);
  EXPECT_EQ(out[2], 1);
  EXPECT_EQ(out[5], 4);
  IESwapRBBuffer(px, 2);
  EXPECT_EQ(0, std::memcmp(px, out, 6));
  Word w[3] = {0x1111, 0x2222, 0x3333};
  IESwapRB48(w, 1);
  EXPECT_EQ(w[0], 0x3333);
  EXPECT_EQ(w[2], 0x1111);
  TIERGBTriple pal[1] = {{1, 2, 3}};
  IESwapRBPalette(pal, 1);
  EXPECT_EQ(pal[0], (TIERGBTriple{3, 2, 1}));
}

TEST(IEHSL, KnownColoursAndRoundTrip) {
  double h, s, l;
  IERGBToHSL(IECreateRGB(255, 0, 0), h, s, l);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(s, 1);
  EXPECT_EQ(l, 0.5);
  IERGBToHSL(IECreateRGB(0, 0, 255), h, s, l);
  // Hue is a fraction of a full turn, so blue, at 240 degrees, is 2/3.
  EXPECT_NEAR(h, 2.0 / 3.0, 1e-12);
  IERGBToHSL(IECreateRGB(90, 90, 90), h, s, l);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(s, 0);
  IERGBToHSL(IECreateRGB(255, 0, 128), h, s, l);  // magenta side: the hue wraps from negative
  // The raw hue is (0 - 128) / 255 / 6, about -0.084, and one turn more makes it 0.916.
  EXPECT_GT(h, 0.9);
  TIERGBTriple c;
  // The arguments run lightness, saturation, hue, the reverse of what IERGBToHSL returns. Swapping
  // them would still compile, all three being doubles.
  IEHSLToRGB(c, 0.5, 1, 1.0 / 3.0);
  EXPECT_EQ(c, IECreateRGB(0, 255, 0));
  TIERGBTriple wrapped, direct;
  IEHSLToRGB(wrapped, 0.5, 1, -0.25);
  IEHSLToRGB(direct, 0.5, 1, 0.75);
  EXPECT_EQ(wrapped, direct);
  IEHSLToRGB(c, 2.0, -1.0, 0.3);  // L and S clamped
  EXPECT_EQ(c, IECreateRGB(255, 255, 255));
  // The steps divide 255 evenly, so the 18 x 16 x 6 = 1728 colours include 0 and 255 in each
  // channel as well as black and white. Each must come back exactly.
  for (int r = 0; r < 256; r += 15)
    for (int g = 0; g < 256; g += 17)
      for (int b = 0; b < 256; b += 51) {
        const TIERGBTriple in = IECreateRGB(r, g, b);
        IERGBToHSL(in, h, s, l);
        IEHSLToRGB(c, l, s, h);
        ASSERT_EQ(c, in) << r << "," << g << "," << b;
      }
}

TEST(IEInvert, BufferAndBitmap) {
  Byte buf[3] = {0x00, 0xF0, 0x5A};
  IEInvertBuffer(buf, 3);
  EXPECT_EQ(buf[0], 0xFF);
  EXPECT_EQ(buf[1], 0x0F);
  EXPECT_EQ(buf[2], 0xA5);
  for (TIELocation loc : {ieMemory, ieFile}) {
    auto b = MakeAt(loc, 10, 3, ie1g);
    // Ten pixels fill one byte and two bits of the next, so the check at (9, 2) reads from the
    // partly used byte of the last row.
    b->Fill(0);
    b->SetPixelBit(2, 1, true);
    IEInvertBitmap(*b);
    EXPECT_FALSE(b->GetPixelBit(2, 1)) << LocationName(loc);
    EXPECT_TRUE(b->GetPixelBit(9, 2)) << LocationName(loc);
  }
}

class IEGeometry : public ::testing::TestWithParam<TIELocation> {};
INSTANTIATE_TEST_SUITE_P(Locations, IEGeometry, ::testing::Values(ieMemory, ieFile),
                         [](const auto& info) { return std::string(LocationName(info.param)); });

TEST_P(IEGeometry, FlipAndMirror) {
  auto bits = MakeAt(GetParam(), 10, 2, ie1g);
  bits->Fill(0);
  bits->SetPixelBit(0, 0, true);
  bits->SetPixelBit(1, 0, true);
  IEFlipBitmap(*bits, 0);
  // Pixels 0 and 1 land on 9 and 8. Reversing whole bytes alone would bring the six filler bits to
  // the front of the row.
  for (Integer x = 0; x < 10; ++x) EXPECT_EQ(bits->GetPixelBit(x, 0), x >= 8) << x;

  auto rgb = MakeAt(GetParam(), 3, 3, ie24RGB);
  for (Integer y = 0; y < 3; ++y)
    for (Integer x = 0; x < 3; ++x) rgb->SetPixel24(x, y, IECreateRGB(x, y, 9));
  rgb->SetAlpha(0, 0, 7);
  // Direction 1 swaps rows and direction 0 columns, and alpha travels along: the 7 goes from (0,
  // 0) to (0, 2) and then to (2, 2).
  IEFlipBitmap(*rgb, 1);
  EXPECT_EQ(rgb->GetPixel24(1, 0), IECreateRGB(1, 2, 9));
  EXPECT_EQ(rgb->GetAlpha(0, 2), 7);
  IEFlipBitmap(*rgb, 0);
  EXPECT_EQ(rgb->GetPixel24(0, 0), IECreateRGB(2, 2, 9));
  EXPECT_EQ(rgb->GetAlpha(2, 2), 7);
  IEFlipBitmap(*rgb, 5);  // other directions: nothing
  EXPECT_EQ(rgb->GetPixel24(0, 0), IECreateRGB(2, 2, 9));

  auto pal = MakeAt(GetParam(), 4, 1, ie8p);
  pal->SetPaletteColor(3, TIERGBTriple{1, 1, 1});
  pal->Fill(0);
  pal->SetPixel8(0, 0, 3);
  // Only the indices move; the palette entries have to stay where they are.
  IEFlipBitmap(*pal, 0);
  EXPECT_EQ(pal->GetPixel8(3, 0), 3);
  TIERGBTriple c;
  pal->GetPaletteColor(3, c);
  EXPECT_EQ(c, (TIERGBTriple{1, 1, 1}));
}

TEST_P(IEGeometry, QuarterTurns) {
  auto make = [&]() {
    auto b = MakeAt(GetParam(), 3, 2, ie24RGB);
    // Each pixel carries its own coordinates, x in red and y in green, so a colour found after a
    // turn tells where it came from.
    for (Integer y = 0; y < 2; ++y)
      for (Integer x = 0; x < 3; ++x) b->SetPixel24(x, y, IECreateRGB(x, y, 0));
    return b;
  };
  auto ccw = make();
  IERotateBitmap(*ccw, false, nullptr, 90, 0, nullptr);
  ASSERT_EQ(ccw->GetWidth(), 2);
  ASSERT_EQ(ccw->GetHeight(), 3);
  EXPECT_EQ(ccw->GetPixel24(0, 0), IECreateRGB(2, 0, 0));  // the source's top-right
  auto cw = make();
  cw->SetAlpha(0, 1, 5);
  IERotateBitmap(*cw, false, nullptr, -90, 0, nullptr);
  EXPECT_EQ(cw->GetPixel24(0, 0), IECreateRGB(0, 1, 0));  // the source's bottom-left
  EXPECT_EQ(cw->GetAlphaChannel()->GetWidth(), 2);
  EXPECT_EQ(cw->GetAlpha(0, 0), 5);
  auto plus = make(), minus = make(), almost = make();
  IERotateBitmap(*plus, false, nullptr, 180, 0, nullptr);
  IERotateBitmap(*minus, false, nullptr, -180, 0, nullptr);
  for (Integer y = 0; y < 2; ++y)
    for (Integer x = 0; x < 3; ++x) EXPECT_EQ(plus->GetPixel24(x, y), minus->GetPixel24(x, y));
  EXPECT_EQ(plus->GetPixel24(0, 0), IECreateRGB(2, 1, 0));
  IERotateBitmap(*almost, false, nullptr, 360.0004, 0, nullptr);  // 360000 thousandths: nothing moves
  EXPECT_EQ(almost->GetPixel24(2, 1), IECreateRGB(2, 1, 0));
  auto grey = MakeAt(GetParam(), 3, 2, ie8g);
  // Only quarter turns work on ie8g; other angles throw. The same bitmap is then turned, so the
  // refusal has to leave it usable.
  EXPECT_THROW(IERotateBitmap(*grey, false, nullptr, 30, 0, nullptr), EIEBitmapError);
  IERotateBitmap(*grey, false, nullptr, 270, 0, nullptr);  // quarter turns of any format
  EXPECT_EQ(grey->GetWidth(), 2);
}

TEST_P(IEGeometry, ShearRotation) {
  // 10 x 10 by 30 degrees: t = tan 15, s = 0.5; W1 = N(12.68 + 11) = 14, d1 = 2, H2' = 18, d2 = N(1.61) = 2,
  // H2 = 14, W3 = N(14 t + 14 + 1 - 4) = 15.
  for (double angle : {30.0, -30.0}) {
    auto b = MakeAt(GetParam(), 10, 10, ie24RGB);
    b->Fill(0x000000FF);  // red
    b->SetAlpha(5, 5, 200);
    int calls = 0, last = -1;
    IERotateBitmap(*b, false, nullptr, angle, 0x00FF00 /* green, packed */, [&](TObject*, Integer per) {
      ++calls;
      EXPECT_GE(per, last);
      last = per;
    });
    ASSERT_EQ(b->GetWidth(), 15) << angle;
    ASSERT_EQ(b->GetHeight(), 14) << angle;
    // The sum matches one report per line of each shear: 10 source rows, W1 = 14 columns and H2 =
    // 14 rows.
    EXPECT_EQ(calls, 10 + 14 + 14);
    EXPECT_LE(last, 100);
    EXPECT_EQ(b->GetPixel24(0, 0), IECreateRGB(0, 255, 0)) << "corner takes the background";
    EXPECT_EQ(b->GetPixel24(14, 13), IECreateRGB(0, 255, 0));
    EXPECT_EQ(b->GetPixel24(7, 7), IECreateRGB(255, 0, 0)) << "the middle stays inside the picture";
    ASSERT_TRUE(b->HasAlphaChannel());
    EXPECT_EQ(b->GetAlphaChannel()->GetWidth(), 15);
    EXPECT_EQ(b->GetAlpha(0, 0), 0);
    // The single 200 set at (5, 5) may or may not land on this pixel, so both values are accepted.
    EXPECT_EQ(b->GetAlpha(7, 7) == 255 || b->GetAlpha(7, 7) == 200, true);
  }
  // Anti-aliased edges mix the picture into the background.
  auto aa = MakeAt(GetParam(), 10, 10, ie24RGB);
  aa->Fill(0x000000FF);
  IERotateBitmap(*aa, true, nullptr, 30, 0x00FF00, nullptr);
  bool mixed = false;
  for (Integer y = 0; y < aa->GetHeight(); ++y)
    for (Integer x = 0; x < aa->GetWidth(); ++x) {
      const TIERGBTriple c = aa->GetPixel24(x, y);
      // Picture and background are pure red and pure green, so a pixel with both channels strictly
      // between 0 and 255 can only come from blending.
      mixed = mixed || (c.rgbtRed > 0 && c.rgbtRed < 255 && c.rgbtGreen > 0 && c.rgbtGreen < 255);
    }
  EXPECT_TRUE(mixed);
}

TEST_P(IEGeometry, OneBitRotation) {
  auto b = MakeAt(GetParam(), 10, 3, ie1g);
  b->Fill(0);
  b->SetPixelBit(9, 0, true);  // top-right
  b->SetAlpha(0, 0, 1);
  // The turns build on each other: the set pixel goes from (9, 0) to (0, 0) in a 3 x 10 image,
  // back to (9, 0), and with the half turn to (0, 2). Alpha is dropped by the first of them,
  // unlike with IERotateBitmap.
  IERotate1Bit(*b, false, nullptr, nullptr, 90);
  ASSERT_EQ(b->GetWidth(), 3);
  ASSERT_EQ(b->GetHeight(), 10);
  EXPECT_TRUE(b->GetPixelBit(0, 0));
  EXPECT_FALSE(b->HasAlphaChannel());
  IERotate1Bit(*b, false, nullptr, nullptr, -90);
  EXPECT_TRUE(b->GetPixelBit(9, 0));
  IERotate1Bit(*b, false, nullptr, nullptr, 180);
  EXPECT_TRUE(b->GetPixelBit(0, 2));
  EXPECT_FALSE(b->GetPixelBit(9, 0));
  // A general angle: 90.0001 goes through the lookup (cosine truncated to 0, sine 0.9999).
  auto g = MakeAt(GetParam(), 4, 4, ie1g);
  g->Fill(0);
  int calls = 0;
  IERotate1Bit(*g, true, nullptr, [&](TObject*, Integer) { ++calls; }, 90.0001);
  EXPECT_EQ(g->GetWidth(), 3);  // trunc(|4 * 0| + |4 * 0.9999|)
  // Progress is reported once for each row of the result.
  EXPECT_EQ(calls, g->GetHeight());
}
