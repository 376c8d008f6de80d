// Drawing one image into another (1:1 and nearest-pixel scaling, clipping, alpha), merging alpha
// rectangles, and the pixel-format conversions to ie24RGB.
#include <gtest/gtest.h>

#include "IEBitmapTestUtil.h"
#include "image/model/core/IEUtils.h"

namespace {
// Blue is 9 here and 100 in Source24, so an untouched canvas pixel can't be taken for a drawn one.
const TIERGBTriple kCanvas = IECreateRGB(9, 9, 9);

// An ie24RGB source whose every pixel differs: red = x, green = y, blue = 100.
std::unique_ptr<TIEBitmap> Source24(Integer w, Integer h) {
  auto b = MakeAt(ieMemory, w, h, ie24RGB);
  // The Byte casts wrap at 256, so pixels stay distinct only while neither side is longer than
  // that.
  for (Integer y = 0; y < h; ++y)
    for (Integer x = 0; x < w; ++x) b->SetPixel24(x, y, IECreateRGB(Byte(x), Byte(y), 100));
  return b;
}

std::unique_ptr<TIEBitmap> Canvas(TIELocation Location, Integer w, Integer h) {
  auto c = MakeAt(Location, w, h, ie24RGB);
  c->Fill(IEColorSwapRB(kCanvas));
  return c;
}
}  // namespace

// The parameter is the location of the destination in the drawing test and of the converted image
// itself in the conversion test.
class IEBitmapRenderAt : public ::testing::TestWithParam<TIELocation> {};
INSTANTIATE_TEST_SUITE_P(Locations, IEBitmapRenderAt, ::testing::Values(ieMemory, ieFile),
                         [](const auto& info) { return std::string(LocationName(info.param)); });

// Works backwards from the destination: each pixel is mapped to source coordinates and must hold
// that source pixel or, outside the 4 x 3 source, kCanvas. At (-3, -2) only destination (0, 0) is
// covered, by source (3, 2); destination (1, 0) would need column 4.
TEST_P(IEBitmapRenderAt, OneToOneIsClippedToTheDestination) {
  struct Case {
    const char* Name;
    Integer X, Y;
  } cases[] = {{"inside", 2, 1},       {"past right and bottom", 7, 5}, {"past left and top", -3, -2},
               {"wholly right", 10, 0}, {"wholly below", 0, 8},          {"wholly left", -4, 0},
               {"far away", 100000, 100000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto src = Source24(4, 3);
    auto dst = Canvas(GetParam(), 10, 8);
    src->RenderToTIEBitmap(*dst, c.X, c.Y, 4, 3, 0, 0, 4, 3, true, 255);
    for (Integer y = 0; y < 8; ++y)
      for (Integer x = 0; x < 10; ++x) {
        const Integer sx = x - c.X, sy = y - c.Y;
        const bool covered = sx >= 0 && sx < 4 && sy >= 0 && sy < 3;
        ASSERT_EQ(dst->GetPixel24(x, y), covered ? IECreateRGB(Byte(sx), Byte(sy), 100) : kCanvas) << x << "," << y;
      }
  }
}

TEST(IEBitmapRenderTest, AlphaDecidesEachPixelAndFullOpacityIsExact) {
  auto src = MakeAt(ieMemory, 3, 1, ie24RGB);
  src->Fill(0xFFFFFF);  // white
  // The values cover both ends, 0 keeping the black and 255 replacing it, and a middle one that
  // has to blend.
  src->SetAlpha(0, 0, 0);
  src->SetAlpha(1, 0, 255);
  src->SetAlpha(2, 0, 128);
  auto dst = MakeAt(ieMemory, 3, 1, ie24RGB);
  dst->Fill(0);  // black
  src->RenderToTIEBitmap(*dst, 0, 0, 3, 1, 0, 0, 3, 1, true, 255);
  EXPECT_EQ(dst->GetPixel24(0, 0), IECreateRGB(0, 0, 0));
  // Opaque: the colour itself, not 254 from the shift by 256.
  EXPECT_EQ(dst->GetPixel24(1, 0), IECreateRGB(255, 255, 255));
  EXPECT_EQ(dst->GetPixel24(2, 0), IECreateRGB(127, 127, 127));  // 0 + (255 * 128) shr 8

  // Without EnableAlpha, or with a Full alpha channel, every pixel is copied.
  dst->Fill(0);
  src->RenderToTIEBitmap(*dst, 0, 0, 3, 1, 0, 0, 3, 1, false, 255);
  EXPECT_EQ(dst->GetPixel24(0, 0), IECreateRGB(255, 255, 255));
  // Back to black, otherwise the white from the previous draw would satisfy the next check.
  dst->Fill(0);
  // Full overrides the stored values: pixel 0 still has alpha 0 in the channel, yet it is drawn as
  // opaque.
  src->GetAlphaChannel()->Full = true;
  src->RenderToTIEBitmap(*dst, 0, 0, 3, 1, 0, 0, 3, 1, true, 255);
  EXPECT_EQ(dst->GetPixel24(0, 0), IECreateRGB(255, 255, 255));
}

// The shift rounds towards minus infinity: -32640 / 256 = -127.5 becomes -128 and the result 127.
// Cutting towards zero would give 128, so this pins the rounding for a negative difference.
TEST(IEBitmapRenderTest, TransparencyBlendsRoundingDown) {
  auto src = MakeAt(ieMemory, 1, 1, ie24RGB);
  src->Fill(0);
  auto dst = MakeAt(ieMemory, 1, 1, ie24RGB);
  dst->Fill(0xFFFFFF);
  src->RenderToTIEBitmap(*dst, 0, 0, 1, 1, 0, 0, 1, 1, true, 128);
  EXPECT_EQ(dst->GetPixel24(0, 0), IECreateRGB(127, 127, 127));  // 255 + (-255 * 128) shr 8
}

TEST(IEBitmapRenderTest, EachSourceFormatDrawsItsColours) {
  auto g1 = MakeAt(ieMemory, 2, 1, ie1g);
  g1->Fill(0);
  g1->SetPixelBit(1, 0, true);
  auto p8 = MakeAt(ieMemory, 2, 1, ie8p);
  p8->SetPaletteColor(3, IECreateRGB(10, 20, 30));
  p8->SetPaletteColor(4, IECreateRGB(40, 50, 60));
  p8->GetScanline(0)[0] = 3;
  p8->GetScanline(0)[1] = 4;
  auto g8 = MakeAt(ieMemory, 2, 1, ie8g);
  g8->GetScanline(0)[0] = 77;
  g8->GetScanline(0)[1] = 200;
  struct Case {
    TIEBitmap* Source;
    TIERGBTriple Left, Right;
  } cases[] = {{g1.get(), IECreateRGB(0, 0, 0), IECreateRGB(255, 255, 255)},
               {p8.get(), IECreateRGB(10, 20, 30), IECreateRGB(40, 50, 60)},
               {g8.get(), IECreateRGB(77, 77, 77), IECreateRGB(200, 200, 200)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(IEPixelFormatName(c.Source->GetPixelFormat()));
    // The canvas has one spare pixel on either side of the source, so a format that writes too
    // many pixels changes column 0 or 3.
    auto dst = Canvas(ieMemory, 4, 1);
    c.Source->RenderToTIEBitmap(*dst, 1, 0, 2, 1, 0, 0, 2, 1, true, 255);
    EXPECT_EQ(dst->GetPixel24(0, 0), kCanvas);
    EXPECT_EQ(dst->GetPixel24(1, 0), c.Left);
    EXPECT_EQ(dst->GetPixel24(2, 0), c.Right);
    EXPECT_EQ(dst->GetPixel24(3, 0), kCanvas);
  }
  // A grey range stretches RangeMin .. RangeMax over 0 .. 255.
  g8->RangeMin = 100;
  // Set only after the loop, whose cases expect the raw greys 77 and 200. With 100 .. 200, a 150
  // becomes 50 * 255 / 100 = 127.5, cut to 127, and the 200 still in pixel 1 becomes 255.
  g8->RangeMax = 200;
  g8->GetScanline(0)[0] = 150;
  auto dst = Canvas(ieMemory, 2, 1);
  g8->RenderToTIEBitmap(*dst, 0, 0, 2, 1, 0, 0, 2, 1, true, 255);
  EXPECT_EQ(dst->GetPixel24(0, 0), IECreateRGB(127, 127, 127));
  EXPECT_EQ(dst->GetPixel24(1, 0), IECreateRGB(255, 255, 255));
}

TEST(IEBitmapRenderTest, ScalingTakesTheNearestSourcePixel) {
  auto src = Source24(2, 2);
  auto dst = Canvas(ieMemory, 4, 4);
  // Destination columns 0 and 1 repeat source column 0, columns 2 and 3 repeat column 1, and rows
  // do the same; no mixed colours may appear.
  src->RenderToTIEBitmap(*dst, 0, 0, 4, 4, 0, 0, 2, 2, false, 255);
  for (Integer y = 0; y < 4; ++y)
    for (Integer x = 0; x < 4; ++x) ASSERT_EQ(dst->GetPixel24(x, y), IECreateRGB(Byte(x / 2), Byte(y / 2), 100));
}

TEST(IEBitmapRenderTest, MergeAlphaKeepsTheLargerValueInsideBothImages) {
  struct Case {
    const char* Name;
    Integer DstX, DstY;
  } cases[] = {{"inside", 1, 1}, {"past right and bottom", 3, 2}, {"past left and top", -1, -1}, {"wholly outside", 4, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto src = MakeAt(ieMemory, 2, 2, ie24RGB);
    src->GetAlphaChannel()->Fill(0);
    src->SetAlpha(0, 0, 200);
    src->SetAlpha(1, 1, 40);
    auto dst = MakeAt(ieFile, 4, 3, ie24RGB);
    dst->GetAlphaChannel()->Fill(100);
    src->MergeAlphaRectTo(*dst, 0, 0, c.DstX, c.DstY, 2, 2);
    for (Integer y = 0; y < 3; ++y)
      for (Integer x = 0; x < 4; ++x) {
        // Only the 200 can beat the 100 already there; the source's 0s and its 40 lose. At (-1,
        // -1) the 200 falls outside and just the 40 reaches (0, 0), so nothing changes.
        const bool top = x == c.DstX && y == c.DstY;
        ASSERT_EQ(dst->GetAlpha(x, y), top ? 200 : 100) << x << "," << y;
      }
  }
  // A source without alpha channel counts as opaque.
  auto opaque = MakeAt(ieMemory, 1, 1, ie24RGB);
  auto dst = MakeAt(ieMemory, 2, 1, ie24RGB);
  dst->GetAlphaChannel()->Fill(0);
  opaque->MergeAlphaRectTo(*dst, 0, 0, 1, 0, 1, 1);
  EXPECT_EQ(dst->GetAlpha(0, 0), 0);
  EXPECT_EQ(dst->GetAlpha(1, 0), 255);
}

TEST_P(IEBitmapRenderAt, ConversionsToColourKeepPixelsAndAlpha) {
  // Column 8 is the first pixel of a second byte in a 1-bit row, hence the width of 9.
  auto g1 = MakeAt(GetParam(), 9, 2, ie1g);
  g1->Fill(0);
  g1->SetPixelBit(8, 1, true);
  auto p8 = MakeAt(GetParam(), 9, 2, ie8p);
  p8->SetPaletteColor(5, IECreateRGB(1, 2, 3));
  p8->Fill(0);
  p8->GetScanline(1)[8] = 5;
  auto g8 = MakeAt(GetParam(), 9, 2, ie8g);
  g8->Fill(0);
  // With ieFile this byte is still in the mapped row, since nothing here unmaps it, and the
  // conversion has to pick it up.
  g8->GetScanline(1)[8] = 90;
  struct Case {
    TIEBitmap* Image;
    TIERGBTriple Set, Other;
  } cases[] = {{g1.get(), IECreateRGB(255, 255, 255), IECreateRGB(0, 0, 0)},
               {p8.get(), IECreateRGB(1, 2, 3), p8->GetPixelRGB(0, 0)},
               {g8.get(), IECreateRGB(90, 90, 90), IECreateRGB(0, 0, 0)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(IEPixelFormatName(c.Image->GetPixelFormat()));
    // Only pixel 3 gets an alpha; pixel 4 must then read 255, so the rest of the channel has to be
    // opaque.
    c.Image->SetAlpha(3, 0, 17);
    c.Image->SetPixelFormat(ie24RGB);
    ASSERT_EQ(c.Image->GetPixelFormat(), ie24RGB);
    EXPECT_EQ(c.Image->GetWidth(), 9);
    EXPECT_EQ(c.Image->GetPixel24(8, 1), c.Set);
    EXPECT_EQ(c.Image->GetPixel24(7, 1), c.Other);
    ASSERT_TRUE(c.Image->HasAlphaChannel());
    EXPECT_EQ(c.Image->GetAlpha(3, 0), 17);
    EXPECT_EQ(c.Image->GetAlpha(4, 0), 255);
  }
}

TEST(IEBitmapConvertTest, AnImageWithoutPixelsJustTakesTheFormat) {
  TIEBitmap empty;
  empty.ConvertTo(ie8p);
  EXPECT_EQ(empty.GetPixelFormat(), ie8p);
}
