/*
 * Checks how a mask selects the pixels and alpha values copied between bitmaps, and how images and
 * masks are converted into each other. The copy tests give source and destination different
 * contents, then expect source values where the mask is set and the old ones elsewhere. A mask
 * carries an inclusive box, X1, Y1 to X2, Y2, around its set pixels; it limits the area a copy
 * touches and is the origin for cropped bitmaps. The first two flags of a copy say whether the
 * destination and the source are cropped to that box, and CopyBitmap's third asks for alpha as
 * well.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "image/model/bitmap/IEBitmap.h"
#include "image/model/mask/IEMaskExchange.h"
#include "image/model/mask/TIEMask.h"

namespace {

// Fills whole rows, padding included, with bytes that depend only on the seed, so different seeds
// give a source and a destination that can be told apart.
void MaskCopyNoise(TIEBitmap& b, unsigned seed) {
  std::mt19937 rng(seed);
  for (Integer y = 0; y < b.GetHeight(); ++y) {
    Byte* row = b.GetScanline(y);
    for (Integer i = 0; i < b.GetRowLen(); ++i) row[i] = Byte(rng());
  }
  b.UnmapAllRows();
}

// A 1-bit mask over a 10 x 8 image: a 3 x 2 block at (2, 3) and the single pixel (7, 6).
void SampleMask(TIEMask& m, Integer bpp, Integer value = 1) {
  // The lone pixel stretches the box to (2, 3) - (7, 6), 6 x 4 pixels, most of them unset. Tests
  // use places such as (5, 3) to tell "inside the box" from "selected".
  m.AllocateBits(10, 8, bpp);
  for (Integer y = 3; y < 5; ++y)
    for (Integer x = 2; x < 5; ++x) m.SetPixel(x, y, value);
  m.SetPixel(7, 6, value);
}

}  // namespace

TEST(TIEMaskCopy, OneBitMaskCopiesPixelsOfEveryFormat) {
  for (TIEPixelFormat f : {ie1g, ie8g, ie8p, ie16g, ie24RGB, ie32f, ieCMYK, ieRGB48, ieCIELab}) {
    for (bool inFile : {false, true}) {
      SCOPED_TRACE(std::string(IEPixelFormatName(f)) + (inFile ? " file" : " memory"));
      TIEBitmap dst, src;
      // The threshold must be set before Allocate, which is where the storage is chosen; 0 sends
      // even this small image to a file.
      if (inFile) dst.MemoryThreshold = src.MemoryThreshold = 0;
      dst.Allocate(10, 8, f);
      src.Allocate(10, 8, f);
      MaskCopyNoise(dst, 1);
      MaskCopyNoise(src, 2);
      TIEBitmap before;
      before.Assign(dst);
      TIEMask m;
      SampleMask(m, 1);
      m.CopyBitmap(&dst, &src, false, false, false);
      for (Integer y = 0; y < 8; ++y)
        for (Integer x = 0; x < 10; ++x) {
          TIEBitmap& want = m.GetPixel(x, y) ? src : before;
          // One-bit pixels share bytes, so they are compared one by one. The other formats are
          // compared as raw bytes, because random bits in ie32f may form a NaN, which is not equal
          // even to itself.
          if (f == ie1g) {
            ASSERT_EQ(dst.GetPixelBit(x, y), want.GetPixelBit(x, y)) << x << "," << y;
          } else {
            const Integer bytes = dst.GetBitCount() / 8;
            const std::string a(reinterpret_cast<char*>(dst.GetScanline(y)) + x * bytes, std::size_t(bytes));
            const std::string b(reinterpret_cast<char*>(want.GetScanline(y)) + x * bytes, std::size_t(bytes));
            ASSERT_EQ(a, b) << x << "," << y;
          }
        }
    }
  }
}

TEST(TIEMaskCopy, EightBitMaskBlendsRoundingDown) {
  struct Case {
    Byte d, s;
    Integer m;
    Byte want;
  };
  // The results follow d + (s - d) * m / 256, rounded down. From 0 to 255 at degree 255 that is
  // 65025 / 256 = 254, so the full degree stops just short of the source. From 11 to 10 at 128 the
  // step of -0.5 goes down to -1, giving 10.
  const Case cases[] = {
      {0, 255, 255, 254}, {255, 0, 128, 127}, {100, 200, 0, 100}, {100, 200, 256 - 1, 199}, {10, 11, 128, 10},
      {11, 10, 128, 10},
  };
  for (const auto& c : cases) {
    for (TIEPixelFormat f : {ie24RGB, ie8g}) {
      TIEBitmap dst(1, 1, f), src(1, 1, f);
      dst.Fill(0);
      std::memset(dst.GetScanline(0), c.d, std::size_t(dst.GetBitCount() / 8));
      std::memset(src.GetScanline(0), c.s, std::size_t(src.GetBitCount() / 8));
      TIEMask m;
      m.AllocateBits(1, 1, 8);
      m.SetPixel(0, 0, c.m);
      m.X1 = m.Y1 = m.X2 = m.Y2 = 0;  // also when the degree is 0
      m.CopyBitmap(&dst, &src, false, false, false);
      for (Integer i = 0; i < dst.GetBitCount() / 8; ++i)
        EXPECT_EQ(dst.GetScanline(0)[i], c.want) << int(c.d) << " " << int(c.s) << " " << c.m;
    }
  }
  // An 8-bit mask copies ie1g bits where the degree is not 0 and leaves other formats alone.
  TIEBitmap d1(8, 1, ie1g), s1(8, 1, ie1g);
  d1.Fill(0);
  s1.Fill(1);
  TIEMask m;
  m.AllocateBits(8, 1, 8);
  m.SetPixel(2, 0, 1);
  m.SetPixel(5, 0, 0);
  m.SetPixel(6, 0, 200);
  m.CopyBitmap(&d1, &s1, false, false, false);
  // Column 0 is the highest bit, so columns 2 and 6 give 0x20 + 0x02. Column 5 lies between them
  // with degree 0 and stays clear.
  EXPECT_EQ(d1.GetScanline(0)[0], 0x22);
  TIEBitmap d16(2, 1, ie16g), s16(2, 1, ie16g);
  d16.Fill(0);
  s16.Fill(500);
  m.CopyBitmap(&d16, &s16, false, false, false);
  EXPECT_EQ(d16.GetPixel16(0, 0) + d16.GetPixel16(1, 0), 0);
}

TEST(TIEMaskCopy, CroppedBitmapsHoldOnlyTheBox) {
  TIEMask m;
  SampleMask(m, 1);  // box (2, 3) - (7, 6)
  TIEBitmap full(10, 8, ie24RGB), crop(6, 4, ie24RGB);
  full.Fill(0);
  MaskCopyNoise(crop, 3);
  // A cropped source is read relative to the box corner: image pixel (7, 6) comes from (7 - 2, 6 -
  // 3) = (5, 3).
  m.CopyBitmap(&full, &crop, false, true, false);
  EXPECT_EQ(full.GetPixel24(2, 3), crop.GetPixel24(0, 0));
  EXPECT_EQ(full.GetPixel24(7, 6), crop.GetPixel24(5, 3));
  EXPECT_EQ(full.GetPixel24(5, 3), (TIERGBTriple{0, 0, 0}));

  TIEBitmap back(6, 4, ie24RGB);
  back.Fill(0);
  m.CopyBitmap(&back, &full, true, false, false);
  EXPECT_EQ(back.GetPixel24(0, 0), crop.GetPixel24(0, 0));
  EXPECT_EQ(back.GetPixel24(5, 3), crop.GetPixel24(5, 3));
  // Cropped (4, 0) is image pixel (6, 3), inside the box but not set, so the target keeps its
  // black.
  EXPECT_EQ(back.GetPixel24(4, 0), (TIERGBTriple{0, 0, 0}));
}

TEST(TIEMaskCopy, BitmapsSmallerThanTheBoxAreNotOverrun) {
  TIEMask m;
  SampleMask(m, 1);
  TIEBitmap small(3, 4, ie24RGB), src(10, 8, ie24RGB);
  small.Fill(0);
  MaskCopyNoise(src, 4);
  // Columns 2 to 4 of the box fit the target. The set pixel (7, 6) would land at (5, 3), past its
  // width of 3, and has to be dropped.
  m.CopyBitmap(&small, &src, true, false, true);  // the box is 6 x 4, the target 3 x 4
  EXPECT_EQ(small.GetPixel24(0, 0), src.GetPixel24(2, 3));
  EXPECT_EQ(small.GetPixel24(2, 1), src.GetPixel24(4, 4));
  TIEBitmap tiny(2, 2, ie24RGB);
  tiny.Fill(0);
  m.CopyBitmap(&small, &tiny, false, true, false);
  EXPECT_EQ(small.GetPixel24(2, 1), src.GetPixel24(4, 4));  // (4, 4) lies outside the cropped 2 x 2
  TIEBitmap other(10, 8, ie8g);
  other.Fill(7);
  m.CopyBitmap(&other, &src, false, false, false);  // formats differ: nothing
  EXPECT_EQ(other.GetPixel8(2, 3), 7);
}

TEST(TIEMaskCopy, CopyAlphaWritesDegreeOrSourceAlpha) {
  for (Integer bpp : {1, 8}) {
    TIEMask m;
    SampleMask(m, bpp, 100);
    TIEBitmap dst(10, 8, ie24RGB), src(10, 8, ie24RGB);
    // 33 marks alpha values that the copy did not touch; inside the box, unset pixels are written
    // as 0.
    dst.GetAlphaChannel()->Fill(33);
    m.CopyAlpha(&dst, &src, false, false);  // the source has no alpha: 255, limited by the degree
    const Byte set = bpp == 8 ? 100 : 255;
    EXPECT_EQ(dst.GetAlpha(2, 3), set);
    EXPECT_EQ(dst.GetAlpha(7, 6), set);
    EXPECT_EQ(dst.GetAlpha(5, 5), 0);   // inside the box, not set
    EXPECT_EQ(dst.GetAlpha(0, 0), 33);  // outside the box
    EXPECT_FALSE(dst.GetAlphaChannel()->Full);

    // With an 8-bit mask the smaller of source alpha and degree wins: 60 stays 60 under degree
    // 100, while 250 is cut to 100. A 1-bit mask has no degree to limit it and passes 250 on.
    src.GetAlphaChannel()->Fill(60);
    src.SetAlpha(3, 4, 250);
    m.CopyAlpha(&dst, &src, false, false);
    EXPECT_EQ(dst.GetAlpha(2, 3), 60);
    EXPECT_EQ(dst.GetAlpha(3, 4), bpp == 8 ? 100 : 250);
  }
}

TEST(TIEMaskCopy, CopyBitmapCarriesAlphaWhenAsked) {
  TIEMask m;
  SampleMask(m, 1);
  TIEBitmap dst(10, 8, ie8g), src(10, 8, ie8g);
  dst.Fill(0);
  src.Fill(9);
  src.GetAlphaChannel()->Fill(77);
  m.CopyBitmap(&dst, &src, false, false, true);
  EXPECT_EQ(dst.GetPixel8(2, 3), 9);
  EXPECT_EQ(dst.GetAlpha(2, 3), 77);
  // (6, 6) is in the box but not set, so its alpha is 0 although the source holds 77 everywhere.
  EXPECT_EQ(dst.GetAlpha(6, 6), 0);
}

TEST(IEMaskExchange, ImagesToMasks) {
  TIEBitmap white(5, 3, ie24RGB);
  white.Fill(0xFFFFFF);
  TIEMask m;
  CopyToTIEMask(white, m);
  EXPECT_EQ(m.BitsPerPixel(), 8);
  EXPECT_EQ(m.GetPixel(4, 2), 63);  // the grey level shifted right by 2
  EXPECT_FALSE(m.Full);
  EXPECT_FALSE(m.IsEmpty());

  TIEBitmap grey(5, 3, ie24RGB);
  grey.Fill(0);
  grey.SetPixel24(1, 1, TIERGBTriple{100, 50, 200});  // blue, green, red
  CopyToTIEMask(grey, m);
  // The sum is 8550, the grey level 85, and 85 >> 2 = 21. Black pixels give 0 and count as unset,
  // so the box shrinks to column 1.
  EXPECT_EQ(m.GetPixel(1, 1), ((200 * 21 + 50 * 71 + 100 * 8) / 100) >> 2);
  EXPECT_EQ(m.X1, 1);
  EXPECT_EQ(m.X2, 1);

  TIEBitmap bits(12, 2, ie1g);
  bits.Fill(1);
  bits.SetPixelBit(3, 1, false);
  CopyToTIEMask(bits, m);
  EXPECT_EQ(m.BitsPerPixel(), 1);
  EXPECT_NE(m.GetPixel(2, 1), 0);
  EXPECT_EQ(m.GetPixel(3, 1), 0);
  EXPECT_EQ(m.Full, bits.Full);

  TIEBitmap eight(4, 4, ie8g);
  eight.Fill(255);
  // 8-bit grey values are taken over as degrees without the shift used for colour: 255 stays 255
  // here, where white in 24 bits became 63.
  CopyToTIEMask(eight, m);
  EXPECT_TRUE(m.Full);
  EXPECT_EQ(m.GetPixel(3, 3), 255);

  TIEBitmap other(4, 4, ie16g);
  CopyToTIEMask(other, m);  // not touched
  EXPECT_EQ(m.BitsPerPixel(), 8);
  EXPECT_EQ(m.Width(), 4);
  EXPECT_TRUE(m.Full);
}

TEST(IEMaskExchange, MasksToImages) {
  TIEBitmap b(7, 5, ie8g);
  b.Fill(3);
  // A null mask stands for everything selected: the image keeps its size and is filled with 255.
  CopyFromTIEMask(b, nullptr);
  EXPECT_EQ(b.GetWidth(), 7);
  EXPECT_EQ(b.GetPixel8(6, 4), 255);
  EXPECT_TRUE(b.Full);

  TIEMask m;
  SampleMask(m, 1);
  // The image takes on the mask's size and depth, so the 7 x 5 grey bitmap becomes a 10 x 8
  // one-bit image.
  CopyFromTIEMask(b, &m);
  EXPECT_EQ(b.GetPixelFormat(), ie1g);
  EXPECT_EQ(b.GetWidth(), 10);
  EXPECT_TRUE(b.GetPixelBit(7, 6));
  EXPECT_FALSE(b.GetPixelBit(6, 6));
  EXPECT_FALSE(b.Full);

  TIEMask m8;
  SampleMask(m8, 8, 90);
  CopyFromTIEMask(b, &m8);
  EXPECT_EQ(b.GetPixelFormat(), ie8g);
  // Degrees are copied as they are, with no scaling up to 255.
  EXPECT_EQ(b.GetPixel8(2, 3), 90);
  EXPECT_EQ(b.GetPixel8(0, 0), 0);
}
