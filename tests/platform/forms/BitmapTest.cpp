/*
 * Checks how bitmaps lay out their memory, change size and format, travel through BMP streams,
 * draw transparently and share pattern bitmaps. Pixels are looked at both as raw bytes through
 * ScanLine and as colours through the canvas, and what is written one way is read back the other
 * way. In 24-bit rows the bytes run blue, green, red, while RGB() takes red first, so the expected
 * numbers appear reversed between the two views.
 */
#include <cstring>

#include "FormsTestSupport.h"
#include "platform/forms/Bitmap.h"
#include "platform/rtl/MemoryStream.h"

using BitmapTest = FormsTest;

TEST_F(BitmapTest, ScanLineRowsAreBottomUpAndSeeCanvasDrawing) {
  TBitmap bmp;
  bmp.SetPixelFormat(pf24bit);
  bmp.SetSize(5, 3);
  EXPECT_EQ(bmp.RowBytes(), 16);  // 15 bytes padded to 32 bits
  for (int y = 0; y < 3; ++y) {
    const auto* row = static_cast<const Byte*>(bmp.ScanLine(y));
    for (int i = 0; i < 15; ++i) ASSERT_EQ(row[i], 0xFF) << "new bitmaps are white";
  }
  // Row 0 is the top row and sits last in memory.
  EXPECT_EQ(static_cast<Byte*>(bmp.ScanLine(0)) - static_cast<Byte*>(bmp.ScanLine(1)), 16);
  EXPECT_EQ(static_cast<Byte*>(bmp.ScanLine(1)) - static_cast<Byte*>(bmp.ScanLine(2)), 16);

  bmp.Canvas()->Pen()->SetColor(clRed);
  bmp.Canvas()->MoveTo(0, 0);
  bmp.Canvas()->LineTo(5, 0);  // the last point is left out
  bmp.Canvas()->Brush()->SetColor(TColor(RGB(1, 2, 3)));
  // Right and bottom are left out, so this fills x = 1 and 2 of row 2, which are bytes 3 to 8.
  // Bytes 0 and 9 belong to the neighbours and stay white.
  bmp.Canvas()->FillRect(Rect(1, 2, 3, 3));
  const auto* top = static_cast<const Byte*>(bmp.ScanLine(0));
  for (int x = 0; x < 5; ++x) {
    EXPECT_EQ(top[3 * x + 0], 0);  // blue, green, red
    EXPECT_EQ(top[3 * x + 2], 255);
  }
  const auto* bottom = static_cast<const Byte*>(bmp.ScanLine(2));
  EXPECT_EQ(bottom[0], 0xFF);
  EXPECT_EQ(bottom[3], 3);
  EXPECT_EQ(bottom[4], 2);
  EXPECT_EQ(bottom[5], 1);
  EXPECT_EQ(bottom[9], 0xFF);

  // Pixels written through ScanLine show on the canvas.
  auto* middle = static_cast<Byte*>(bmp.ScanLine(1));
  // Pixel 2 starts at byte 2 * 3 = 6, so blue is 10, green 20 and red 30.
  middle[6] = 10;
  middle[7] = 20;
  middle[8] = 30;
  EXPECT_EQ(ColorToRGB(bmp.Canvas()->Pixels(2, 1)), RGB(30, 20, 10));
  // With a height of 3 the valid rows are 0 to 2; the first value past either end throws.
  EXPECT_THROW(bmp.ScanLine(3), EInvalidGraphic);
  EXPECT_THROW(bmp.ScanLine(-1), EInvalidGraphic);
}

TEST_F(BitmapTest, EveryPixelFormatStartsWhiteWithPaddedRows) {
  struct Case {
    TPixelFormat Format;
    // The bits of a row are rounded up to whole groups of 32. Seven pixels of 4 bits are 28 bits,
    // so 4 bytes; of 24 bits, 168 bits, so 6 groups or 24 bytes. A 15-bit pixel takes up 16 bits.
    int RowBytes;  // for 7 pixels
  } cases[] = {{pf1bit, 4}, {pf4bit, 4}, {pf8bit, 8}, {pf15bit, 16}, {pf16bit, 16}, {pf24bit, 24}, {pf32bit, 28}};
  for (const Case& c : cases) {
    TBitmap bmp;
    bmp.SetPixelFormat(c.Format);
    bmp.SetSize(7, 2);
    EXPECT_EQ(bmp.PixelFormat(), c.Format);
    EXPECT_EQ(bmp.HandleType(), bmDIB);
    EXPECT_EQ(bmp.RowBytes(), c.RowBytes) << c.Format;
    EXPECT_EQ(ColorToRGB(bmp.Canvas()->Pixels(6, 1)), RGB(255, 255, 255)) << c.Format;
    EXPECT_EQ(bmp.Monochrome(), c.Format == pf1bit);
  }
  TBitmap device;
  device.SetSize(2, 2);
  EXPECT_EQ(device.HandleType(), bmDDB);
  // Called for its effect alone: a device bitmap has to get a definite pixel format before its
  // rows can be reached.
  device.ScanLine(0);
  EXPECT_EQ(device.PixelFormat(), pf32bit);
}

TEST_F(BitmapTest, ResizeKeepsPixelsAndConversionKeepsColours) {
  TBitmap bmp;
  bmp.SetPixelFormat(pf32bit);
  bmp.SetSize(2, 2);
  bmp.Canvas()->SetPixel(1, 1, clBlue);
  // Growing keeps the old pixels at their coordinates and fills the new area with white.
  bmp.SetSize(4, 3);
  EXPECT_EQ(ColorToRGB(bmp.Canvas()->Pixels(1, 1)), RGB(0, 0, 255));
  EXPECT_EQ(ColorToRGB(bmp.Canvas()->Pixels(3, 2)), RGB(255, 255, 255));
  bmp.SetPixelFormat(pf8bit);
  EXPECT_EQ(ColorToRGB(bmp.Canvas()->Pixels(1, 1)), RGB(0, 0, 255));
  bmp.SetMonochrome(true);
  EXPECT_EQ(bmp.PixelFormat(), pf1bit);
  EXPECT_TRUE(bmp.Modified());
}

TEST_F(BitmapTest, BmpStreamsRoundTripAndReadTopDownFiles) {
  TBitmap bmp;
  bmp.SetPixelFormat(pf16bit);
  bmp.SetSize(3, 2);
  bmp.Canvas()->SetPixel(0, 0, clRed);
  TMemoryStream stream;
  bmp.SaveToStream(&stream);
  // File header 14, info header 40, three colour masks 12, then two rows: 3 pixels of 2 bytes are
  // 6, padded to 8. That makes 82 bytes.
  EXPECT_EQ(stream.Size(), 14 + 40 + 12 + 8 * 2);
  stream.SetPosition(0);
  TBitmap back;
  back.LoadFromStream(&stream);
  EXPECT_EQ(back.PixelFormat(), pf16bit);
  EXPECT_EQ(back.Width(), 3);
  EXPECT_EQ(ColorToRGB(back.Canvas()->Pixels(0, 0)), RGB(255, 0, 0));
  EXPECT_EQ(ColorToRGB(back.Canvas()->Pixels(0, 1)), RGB(255, 255, 255));

  // A top-down 8-bit file made by hand: two rows, palette of two colours.
  const Byte file[] = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 62, 0, 0, 0,
                       40, 0, 0, 0, 2, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 1, 0, 8, 0, 0, 0, 0, 0,
                       8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0,
                       0, 0, 255, 0,  255, 0, 0, 0,  // red, blue
                       0, 1, 0, 0,  1, 1, 0, 0};      // top row: red, blue; bottom: blue, blue
  TMemoryStream in;
  // The stored height is -2, which marks the rows as top-down. The pixels begin at 14 + 40 + 8 =
  // 62, behind two palette entries, and each row of two pixels is padded to 4 bytes, giving 70 in
  // all.
  in.WriteBuffer(file, sizeof(file));
  in.SetPosition(0);
  TBitmap loaded;
  loaded.LoadFromStream(&in);
  EXPECT_EQ(loaded.PixelFormat(), pf8bit);
  // The first row in the file must become row 0, although the bitmap keeps its own rows bottom-up.
  EXPECT_EQ(static_cast<const Byte*>(loaded.ScanLine(0))[0], 0);
  EXPECT_EQ(static_cast<const Byte*>(loaded.ScanLine(1))[0], 1);
  EXPECT_EQ(ColorToRGB(loaded.Canvas()->Pixels(0, 0)), RGB(255, 0, 0));
  EXPECT_EQ(ColorToRGB(loaded.Canvas()->Pixels(0, 1)), RGB(0, 0, 255));

  // Damaged files fail cleanly and leave the bitmap as it was.
  for (std::size_t cut : {std::size_t(10), std::size_t(30), std::size_t(66)}) {
    // The cuts fall in the file header (10), in the info header (30) and after the first of the
    // two pixel rows (66).
    TMemoryStream bad;
    bad.WriteBuffer(file, static_cast<Integer>(cut));
    bad.SetPosition(0);
    EXPECT_ANY_THROW(loaded.LoadFromStream(&bad)) << cut;
    // The old size must survive, so loading may not replace the picture until the whole file has
    // been read.
    EXPECT_EQ(loaded.Width(), 2);
  }
  Byte hugeColors[sizeof(file)];
  std::memcpy(hugeColors, file, sizeof(file));
  // Bytes 46 and 47 are the low bytes of the palette count: 0 + 2 * 256 = 512, while 8-bit pixels
  // can address only 256.
  hugeColors[46] = 0;
  hugeColors[47] = 2;  // 512 colours for 8 bits
  TMemoryStream bad;
  bad.WriteBuffer(hugeColors, sizeof(hugeColors));
  bad.SetPosition(0);
  EXPECT_THROW(loaded.LoadFromStream(&bad), EInvalidGraphic);
}

TEST_F(BitmapTest, TransparentDrawLeavesTheKeyColourOut) {
  TBitmap src;
  src.SetPixelFormat(pf24bit);
  src.SetSize(2, 2);
  src.Canvas()->SetPixel(0, 0, clLime);  // bottom-left stays white: the automatic key
  src.SetTransparent(true);
  EXPECT_EQ(ColorToRGB(src.TransparentColor()), RGB(255, 255, 255));
  TBitmap dst;
  dst.SetPixelFormat(pf24bit);
  dst.SetSize(2, 2);
  dst.Canvas()->Brush()->SetColor(clNavy);
  dst.Canvas()->FillRect(Rect(0, 0, 2, 2));
  dst.Canvas()->Draw(0, 0, &src);
  EXPECT_EQ(ColorToRGB(dst.Canvas()->Pixels(0, 0)), RGB(0, 255, 0));
  // Source pixel (1, 1) is white like the key, so the navy background stays.
  EXPECT_EQ(ColorToRGB(dst.Canvas()->Pixels(1, 1)), ColorToRGB(clNavy));
}

TEST_F(BitmapTest, PatternBitmapIsACheckerboardSharedPerColourPair) {
  TBitmap* pattern = AllocPatternBitmap(clBlack, clWhite);
  ASSERT_EQ(pattern->Width(), 8);
  ASSERT_EQ(pattern->Height(), 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(pattern->Canvas()->Pixels(x, y), (x + y) % 2 == 0 ? clBlack : clWhite) << x << "," << y;
  // The same pair of colours returns the same object, so callers share it and must neither change
  // nor delete it.
  EXPECT_EQ(AllocPatternBitmap(clBlack, clWhite), pattern);
  TBitmap* other = AllocPatternBitmap(clRed, clBlue);
  EXPECT_NE(other, pattern);
  // 1 + 0 is odd, so this pixel takes the second colour.
  EXPECT_EQ(other->Canvas()->Pixels(1, 0), clBlue);
}
