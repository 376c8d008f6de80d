// Imports from platform bitmaps and DIB sections, the DIB-section and scratch bitmaps, and the
// platform-bitmap copies.
#include <gtest/gtest.h>

#include <cstring>

#include "IEBitmapTestUtil.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/model/dib/IEDrawDib.h"
#include "image/model/bitmap/IEPlatformBitmaps.h"
#include "image/model/bitmap/TIEDibbitmap.h"
#include "platform/forms/Bitmap.h"

namespace {
// Returns a bitmap owned by the caller, with its format set before its size. The tests overwrite
// the bytes they depend on, or count on a new 24-bit bitmap being white.
std::unique_ptr<TBitmap> MakePlatform(TPixelFormat format, Integer w, Integer h) {
  auto b = std::make_unique<TBitmap>();
  b->SetPixelFormat(format);
  b->SetSize(w, h);
  return b;
}
Byte* Row(TBitmap& b, Integer y) { return static_cast<Byte*>(b.ScanLine(y)); }
}  // namespace

TEST(IEBitmapExchange, PlatformFormatsImportAtEveryLocation) {
  for (TIELocation location : {ieMemory, ieFile, ieTBitmap}) {
    SCOPED_TRACE(LocationName(location));
    // Each block below gets a fresh image at the location under test, so no format or palette
    // carries over from the block before.
    auto make = [&] {
      auto b = std::make_unique<TIEBitmap>();
      PinLocation(*b, location);
      if (location == ieTBitmap) b->SetLocation(ieTBitmap);
      return b;
    };
    {  // pf16bit 5-6-5 and pf15bit 5-5-5
      auto p16 = MakePlatform(pf16bit, 2, 1);
      Row(*p16, 0)[0] = 0xFF;
      Row(*p16, 0)[1] = 0xFF;
      auto b = make();
      b->CopyFromTBitmap(*p16);
      EXPECT_EQ(b->GetPixelFormat(), ie24RGB);
      // All bits set gives 31 << 3 = 248 for blue and red and 63 << 2 = 252 for the 6-bit green.
      // The low bits stay zero and are not scaled up to 255.
      EXPECT_EQ(b->GetPixel24(0, 0), (TIERGBTriple{248, 252, 248}));
      auto p15 = MakePlatform(pf15bit, 2, 1);
      Row(*p15, 0)[0] = 0xFF;
      Row(*p15, 0)[1] = 0x7F;
      Row(*p15, 0)[2] = 0x1F;  // blue only
      Row(*p15, 0)[3] = 0x00;
      b->CopyFromTBitmap(*p15);
      EXPECT_EQ(b->GetPixel24(0, 0), (TIERGBTriple{248, 248, 248}));
      EXPECT_EQ(b->GetPixel24(1, 0), (TIERGBTriple{248, 0, 0}));
    }
    {  // pf4bit: high nibble first
      auto p4 = MakePlatform(pf4bit, 4, 1);
      Row(*p4, 0)[0] = 0x12;
      Row(*p4, 0)[1] = 0x34;
      auto b = make();
      b->CopyFromTBitmap(*p4);
      {
        EXPECT_EQ(b->GetPixelFormat(), ie8p);
        // The nibbles 1, 2, 3, 4 become the palette indexes of pixels 0 to 3, so the 4-bit image
        // is widened to ie8p without changing its indexes.
        for (Integer x = 0; x < 4; ++x) EXPECT_EQ(b->GetPixel8(x, 0), x + 1);
        TIERGBTriple c;
        b->GetPaletteColor(4, c);
        EXPECT_EQ(c, (TIERGBTriple{128, 0, 0}));  // navy
      }
    }
    {  // pf1bit, black and white and not
      auto mono = MakePlatform(pf1bit, 10, 2);
      // The highest bit is the leftmost pixel: 0x80 in byte 0 is pixel 0, and 0x40 in byte 1 is
      // pixel 8 + 1 = 9.
      Row(*mono, 1)[0] = 0x80;
      Row(*mono, 1)[1] = 0x40;
      auto b = make();
      b->CopyFromTBitmap(*mono);
      EXPECT_EQ(b->GetPixelFormat(), ie1g);
      EXPECT_TRUE(b->GetPixelBit(0, 1));
      EXPECT_FALSE(b->GetPixelBit(1, 1));
      EXPECT_TRUE(b->GetPixelBit(9, 1));
      std::vector<Byte> buffer(sizeof(LOGPALETTE) + 2 * sizeof(PALETTEENTRY));
      auto* lp = reinterpret_cast<LOGPALETTE*>(buffer.data());
      lp->palVersion = 0x300;
      lp->palNumEntries = 2;
      lp->palPalEntry[0] = PALETTEENTRY{10, 20, 30, 0};
      lp->palPalEntry[1] = PALETTEENTRY{200, 100, 50, 0};
      // With a colour table other than black and white the bits can no longer stand for ie1g, so
      // the same bitmap must now import as ie8p with its bits as indexes.
      mono->SetPalette(CreatePalette(lp));
      {
        b->CopyFromTBitmap(*mono);
        EXPECT_EQ(b->GetPixelFormat(), ie8p);
        EXPECT_EQ(b->GetPixel8(9, 1), 1);
        EXPECT_EQ(b->GetPixel8(8, 1), 0);
        TIERGBTriple c;
        b->GetPaletteColor(1, c);
        // PALETTEENTRY starts with red and the triple with blue, so 200, 100, 50 reads back
        // reversed.
        EXPECT_EQ(c, (TIERGBTriple{50, 100, 200}));
      }
    }
    {  // pf8bit and pf24bit rows, pf32bit drops its fourth byte away from ieTBitmap
      auto p24 = MakePlatform(pf24bit, 3, 2);
      Row(*p24, 1)[6] = 7;
      auto b = make();
      b->CopyFromTBitmap(*p24);
      // Byte 6 of the row is the blue of pixel 2, at three bytes a pixel; the other two channels
      // still have the white of a new bitmap.
      EXPECT_EQ(b->GetPixel24(2, 1), (TIERGBTriple{7, 255, 255}));
      EXPECT_FALSE(b->Full);
      auto p32 = MakePlatform(pf32bit, 2, 2);
      // Sixteen bytes are two rows of 2 * 4, so this counts on row 0 following row 1 in memory, as
      // in a bottom-up bitmap. It has to run before the writes to row 0, which it would otherwise
      // clear.
      std::memset(p32->ScanLine(1), 0, 16);
      Row(*p32, 0)[4] = 9;
      Row(*p32, 0)[7] = 0;
      b->CopyFromTBitmap(*p32);
      EXPECT_EQ(b->GetPixelFormat(), ie24RGB);
      EXPECT_EQ(b->GetPixel24(1, 0).rgbtBlue, 9);
      EXPECT_FALSE(b->HasAlphaChannel());
    }
    {  // pfDevice changes nothing away from ieTBitmap
      auto device = MakePlatform(pfDevice, 2, 2);
      auto b = make();
      b->Allocate(5, 5, ie8g);
      if (location != ieTBitmap) {
        b->CopyFromTBitmap(*device);
        EXPECT_EQ(b->GetWidth(), 5);
      }
    }
  }
}

TEST(IEBitmapExchange, Pf32AlphaAtTBitmap) {
  auto p32 = MakePlatform(pf32bit, 3, 2);
  for (Integer y = 0; y < 2; ++y) std::memset(p32->ScanLine(y), 0x40, 12);
  // The fourth bytes are cleared after the fill, leaving colour without any alpha for the first
  // import.
  for (Integer y = 0; y < 2; ++y)
    for (Integer x = 0; x < 3; ++x) Row(*p32, y)[4 * x + 3] = 0;
  TIEBitmap b;
  b.SetLocation(ieTBitmap);
  b.CopyFromTBitmap(*p32);
  EXPECT_EQ(b.GetPixelFormat(), ie24RGB);
  EXPECT_EQ(b.GetTBitmap()->PixelFormat(), pf24bit);
  EXPECT_EQ(b.GetPixel24(2, 1), (TIERGBTriple{0x40, 0x40, 0x40}));
  EXPECT_FALSE(b.HasAlphaChannel());  // every fourth byte 0
  // One fourth byte that is not 0 is enough for the import to create an alpha channel, and the
  // zeros of the other pixels then count as real alpha values.
  Row(*p32, 1)[4 * 2 + 3] = 0x99;
  b.Assign(p32.get());  // Assign of a platform bitmap imports it
  ASSERT_TRUE(b.HasAlphaChannel());
  EXPECT_EQ(b.GetAlpha(2, 1), 0x99);
  EXPECT_EQ(b.GetAlpha(1, 1), 0);
  EXPECT_FALSE(b.GetAlphaChannel()->Full);
  // Into ie24RGB again from an 8-bit grey bitmap: copied as it is and read as ie8g.
  auto p8 = MakePlatform(pf8bit, 4, 4);
  IESetGrayPalette(*p8);
  Row(*p8, 3)[3] = 0x55;
  b.CopyFromTBitmap(*p8);
  EXPECT_EQ(b.GetPixelFormat(), ie8g);
  EXPECT_EQ(b.GetPixel8(3, 3), 0x55);
}

TEST(IEBitmapExchange, DibBitmapsImport) {
  TIEDibbitmap dib;
  dib.Allocate(33, 3, ie1g);
  // 33 pixels need 5 bytes, and rows are padded to a multiple of 4, hence 8.
  EXPECT_EQ(dib.GetRowLen(), 8);
  EXPECT_EQ(dib.GetPixelFormat(), ie1g);
  // Row 0 is the last row in memory.
  EXPECT_EQ(dib.GetScanline(0), dib.Bits() + 2 * 8);
  for (Integer y = 0; y < 3; ++y) std::memset(dib.GetScanline(y), 0, 8);
  // Byte 4 holds pixel 32 in its top bit, the last pixel of the row, so an import that copies
  // whole groups of 8 pixels and forgets the remainder fails here.
  dib.GetScanline(1)[4] = 0x80;
  for (TIELocation location : {ieMemory, ieFile, ieTBitmap}) {
    SCOPED_TRACE(LocationName(location));
    TIEBitmap b;
    PinLocation(b, location);
    if (location == ieTBitmap) b.SetLocation(ieTBitmap);
    b.CopyFromTIEDibbitmap(&dib);
    EXPECT_EQ(b.GetLocation(), location);
    EXPECT_EQ(b.GetPixelFormat(), ie1g);
    EXPECT_EQ(b.GetWidth(), 33);
    EXPECT_TRUE(b.GetPixelBit(32, 1));
    EXPECT_FALSE(b.GetPixelBit(32, 0));
  }
  // A DIB of another depth is no image to import: the image stays as it is.
  TIEDibbitmap odd;
  odd.AllocateBits(4, 4, 16);
  TIEBitmap b(2, 2, ie24RGB);
  // The fill colour has red in its low byte, as the triple {0, 0, 255} expected below shows. The
  // two ignored imports, a 16-bit DIB and a null pointer, must leave it in place.
  b.Fill(0x0000FF);
  b.CopyFromTIEDibbitmap(&odd);
  b.CopyFromTIEDibbitmap(nullptr);
  EXPECT_EQ(b.GetWidth(), 2);
  EXPECT_EQ(b.GetPixel24(1, 1), (TIERGBTriple{0, 0, 255}));
  // 8-bit DIBs give ie8g.
  TIEDibbitmap grey;
  grey.AllocateBits(3, 1, 8);
  grey.GetScanline(0)[2] = 0x77;
  b.CopyFromTIEDibbitmap(&grey);
  EXPECT_EQ(b.GetPixelFormat(), ie8g);
  EXPECT_EQ(b.GetPixel8(2, 0), 0x77);
}

TEST(TIEDibbitmap, EdgesOfTheSection) {
  TIEDibbitmap dib;
  dib.Allocate(5, 5, ie8g);  // not a format it holds
  EXPECT_EQ(dib.GetPixelFormat(), ieNull);
  EXPECT_EQ(dib.DC(), nullptr);
  dib.Allocate(4, 2, ie24RGB);
  ASSERT_NE(dib.DC(), nullptr);
  EXPECT_EQ(dib.GetRowLen(), 12);
  // The platform draws into it through its DC.
  RECT r{1, 0, 3, 1};
  HBRUSH brush = CreateSolidBrush(RGB(10, 20, 30));
  FillRect(dib.DC(), &r, brush);
  DeleteObject(brush);
  // The rectangle excludes its right and bottom edges, so pixels 1 and 2 of row 0 are painted.
  // Byte 3 is the blue of pixel 1 and byte 5 its red.
  EXPECT_EQ(dib.GetScanline(0)[3], 30);
  EXPECT_EQ(dib.GetScanline(0)[5], 10);
  dib.AllocateBits(0, 7, 24);  // an empty size keeps the image
  EXPECT_EQ(dib.GetWidth(), 4);
  TIEDibbitmap copy;
  copy.Assign(&dib);
  EXPECT_EQ(copy.GetScanline(0)[3], 30);
  TIEBitmap other(3, 3, ie24RGB);
  copy.Assign(&other);  // ignored
  EXPECT_EQ(copy.GetWidth(), 4);
  TIERGBTriple c{1, 2, 3};
  // Without a palette the colour is set to zero, not left at what the caller passed in.
  copy.GetPaletteColor(0, c);
  EXPECT_EQ(c, TIERGBTriple{});
  // A section that cannot be made leaves nothing standing.
  copy.AllocateBits(200000, 200000, 24);
  EXPECT_EQ(copy.GetWidth(), 0);
  EXPECT_EQ(copy.Bits(), nullptr);
  EXPECT_EQ(copy.GetScanline(0), nullptr);
}

TEST(TIEWorkBitmap, ReallocatesOnlyWhenTheLayoutChanges) {
  TIEWorkBitmap w(10, 4, 24);
  EXPECT_EQ(w.RowLength(), 32);
  // Rows are stored bottom-up, so row 0 starts after the three rows below it; 10 * 3 = 30 bytes
  // are padded to 32.
  EXPECT_EQ(w.GetScanline(0), w.Bits() + 3 * 32);
  w.GetScanline(2)[5] = 0xAB;
  Byte* bits = w.Bits();
  // Asking for the same size and depth again must keep both the memory and its contents, so
  // callers cannot count on a cleared bitmap.
  w.Allocate(10, 4, 24);
  EXPECT_EQ(w.Bits(), bits);
  EXPECT_EQ(w.GetScanline(2)[5], 0xAB);
  w.Allocate(10, 4, 8);
  EXPECT_EQ(w.RowLength(), 12);
  w.Free();
  EXPECT_EQ(w.Bits(), nullptr);
  EXPECT_EQ(w.Width(), 0);
  TIEWorkBitmap empty(0, 5, 8);
  EXPECT_EQ(empty.Bits(), nullptr);
}

TEST(IEPlatformBitmaps, CopiesAndExpansion) {
  auto source = MakePlatform(pf1bit, 13, 3);
  // 0x08 is 0x80 shifted right by 4, and byte 1 starts at pixel 8, which makes 12, the last pixel
  // of the row.
  Row(*source, 2)[1] = 0x08;  // pixel 12
  Row(*source, 0)[0] = 0x80;
  auto clone = IECloneTBitmap(*source);
  EXPECT_EQ(clone->PixelFormat(), pf1bit);
  EXPECT_EQ(clone->Width(), 13);
  EXPECT_EQ(std::memcmp(clone->ScanLine(2), source->ScanLine(2), 4), 0);
  EXPECT_EQ(std::memcmp(clone->ScanLine(0), source->ScanLine(0), 4), 0);

  TBitmap expanded;
  std::vector<Integer> reported;
  TIEIOProgressRec progress;
  progress.ProgressMethod = [&](TObject*, Integer percent) { reported.push_back(percent); };
  IETBitmap1To24(*source, expanded, progress);
  EXPECT_EQ(expanded.PixelFormat(), pf24bit);
  EXPECT_EQ(expanded.Width(), 13);
  EXPECT_EQ(Row(expanded, 2)[3 * 12], 255);
  EXPECT_EQ(Row(expanded, 2)[3 * 11], 0);
  EXPECT_EQ(Row(expanded, 0)[0], 255);
  EXPECT_EQ(Row(expanded, 0)[3], 0);
  // The step is about 28.57, truncated when reported: 28.57, 57.14 and 85.71. With three rows the
  // progress ends short of 100.
  EXPECT_EQ(reported, (std::vector<Integer>{28, 57, 85}));  // 100 / 3.5 per row
  const TIEOneBitExpansion& table = IEOneBitExpansion();
  // An entry holds 24 bytes, three for each of the 8 pixels. 0x81 sets pixels 0 and 7, so bytes 0
  // and 23 are 255 while byte 3, in pixel 1, is 0.
  EXPECT_EQ(table[0x81][0], 255);
  EXPECT_EQ(table[0x81][3], 0);
  EXPECT_EQ(table[0x81][23], 255);

  // An empty source leaves the destination at 1 x 1 in its format.
  TBitmap empty, dest;
  empty.SetPixelFormat(pf8bit);
  dest.SetSize(9, 9);
  IECopyTBitmap(empty, dest);
  EXPECT_EQ(dest.Width(), 1);
  EXPECT_EQ(dest.PixelFormat(), pf8bit);
}

TEST(IEDrawDib, PackedDibsDrawIntoADibSection) {
  // A 2 x 2 8-bit packed DIB, bottom-up: the first row in memory is the bottom one.
  struct {
    // Header, colour table and rows must follow each other without a gap, because a draw call with
    // null bits has to find the rows right behind the table. Each row of 2 pixels is padded to 4
    // bytes.
    BITMAPINFOHEADER Header;
    RGBQUAD Colors[256];
    Byte Rows[2][4];
  } dib{};
  dib.Header.biSize = sizeof(BITMAPINFOHEADER);
  dib.Header.biWidth = 2;
  dib.Header.biHeight = 2;
  dib.Header.biPlanes = 1;
  dib.Header.biBitCount = 8;
  dib.Colors[1] = RGBQUAD{10, 20, 30, 0};
  dib.Colors[2] = RGBQUAD{40, 50, 60, 0};
  dib.Rows[0][0] = 1;  // bottom-left
  dib.Rows[1][1] = 2;  // top-right
  TIEDibbitmap target;
  target.Allocate(4, 4, ie24RGB);
  HDRAWDIB dd = DrawDibOpen();
  EXPECT_EQ(DrawDibRealize(dd, target.DC(), FALSE), 0u);
  ASSERT_TRUE(DrawDibDraw(dd, target.DC(), 0, 0, 2, 2, &dib.Header, nullptr, 0, 0, 2, 2, 0));
  EXPECT_EQ(target.GetScanline(1)[0], 10);  // bottom-left lands in row 1
  EXPECT_EQ(target.GetScanline(0)[3], 40);  // top-right in row 0
  // Stretched to the whole target with the DIB's own size as source (-1).
  ASSERT_TRUE(DrawDibDraw(dd, target.DC(), 0, 0, 4, 4, &dib.Header, dib.Rows, 0, 0, -1, -1, 0));
  // Every DIB pixel now covers 2 x 2 target pixels. The bottom-left one reaches row 3, pixel 1
  // (byte 3), and the top-right one row 0, pixel 3 (byte 9).
  EXPECT_EQ(target.GetScanline(3)[3], 10);
  EXPECT_EQ(target.GetScanline(0)[9], 40);
  EXPECT_TRUE(DrawDibClose(dd));
  // A closed handle is no longer accepted: closing it again and drawing with it both report
  // failure.
  EXPECT_FALSE(DrawDibClose(dd));
  EXPECT_FALSE(DrawDibDraw(dd, target.DC(), 0, 0, 2, 2, &dib.Header, nullptr, 0, 0, 2, 2, 0));
}

TEST(IEPlatformBitmaps, ColourTables) {
  auto p8 = MakePlatform(pf8bit, 2, 2);
  EXPECT_FALSE(IEIsGrayPalette(*p8));
  IESetGrayPalette(*p8);
  EXPECT_TRUE(IEIsGrayPalette(*p8));
  TIEBitmap image(2, 2, ie8p);
  // Blue rises while red falls, so a copy that swaps the two is noticed: entry 3 must have blue 3
  // and red 252.
  for (Integer i = 0; i < 256; ++i) image.SetPaletteColor(i, TIERGBTriple{Byte(i), 0, Byte(255 - i)});
  IECopyTBitmapPalette(*p8, image);
  RGBQUAD q[256];
  ASSERT_EQ(GetDIBColorTable(p8->CanvasDC(), 0, 256, q), 256u);
  EXPECT_EQ(q[3].rgbBlue, 3);
  EXPECT_EQ(q[3].rgbRed, 252);
  EXPECT_FALSE(IEIsGrayPalette(*p8));
  // Only 8-bit bitmaps and ie8p images take part.
  auto p24 = MakePlatform(pf24bit, 2, 2);
  IECopyTBitmapPalette(*p24, image);
  EXPECT_TRUE(IEIsGrayPalette(*p24));  // no table at all reads as grey
  TIEBitmap grey(2, 2, ie8g);
  // The table still holds the colours copied above, so it is made grey again; otherwise the last
  // check could not show that an ie8g image leaves it alone.
  IESetGrayPalette(*p8);
  IECopyTBitmapPalette(*p8, grey);
  EXPECT_TRUE(IEIsGrayPalette(*p8));
}
