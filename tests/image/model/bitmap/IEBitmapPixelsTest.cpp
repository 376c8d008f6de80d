/*
 * Checks what TIEBitmap stores and reports at pixel level: typed accessors, fills, the alpha
 * channel, grey and zero tests, resizing and rectangle copies. Tests on the IEBitmapAtLocation
 * fixture run once with the image in memory and once in a file, so both kinds of storage must give
 * the same answers; the plain TESTs pick their own location. Expected values are often raw row
 * bytes, which ties the tests to the memory layout: blue first, leftmost bit highest, rows padded
 * to 32 bits. The Full flag is followed throughout, since fills, pixel writes and alpha edits all
 * have to keep it in step with the pixels.
 */
#include <gtest/gtest.h>

#include "IEBitmapTestUtil.h"
#include "image/model/pixels/IEColorSpaces.h"
#include "image/model/core/IEUtils.h"
#include "platform/gdi/Gdi.h"

class IEBitmapAtLocation : public ::testing::TestWithParam<TIELocation> {};
// The lambda makes the location name the test suffix, so a failure shows which storage it came
// from. A location added to Values runs through all the TEST_P bodies without further changes.
INSTANTIATE_TEST_SUITE_P(Locations, IEBitmapAtLocation, ::testing::Values(ieMemory, ieFile),
                         [](const auto& info) { return std::string(LocationName(info.param)); });

TEST_P(IEBitmapAtLocation, AccessorsRoundTripEveryFormat) {
  auto g1 = MakeAt(GetParam(), 10, 3, ie1g);
  // Stops the test if the image landed elsewhere; otherwise the ieFile run could pass while
  // exercising memory only.
  ASSERT_EQ(g1->GetLocation(), GetParam());
  g1->Fill(0);
  g1->SetPixelBit(9, 2, true);
  EXPECT_TRUE(g1->GetPixelBit(9, 2));
  EXPECT_FALSE(g1->GetPixelBit(8, 2));
  // Pixel 9 lies in byte 9 / 8 = 1 at bit position 9 % 8 = 1 counted from the top, so the mask is
  // 0x80 >> 1 = 0x40. The exact match also shows that no neighbouring bit was touched.
  EXPECT_EQ(g1->GetScanline(2)[1], 0x40);
  EXPECT_EQ(g1->GetPixelRGB(9, 2), (TIERGBTriple{255, 255, 255}));

  auto g16 = MakeAt(GetParam(), 4, 2, ie16g);
  g16->SetPixel16(3, 1, 0xABCD);
  EXPECT_EQ(g16->GetPixel16(3, 1), 0xABCD);
  // A 16-bit grey shows as its high byte in all three channels: 0xABCD gives 0xAB, and the low
  // byte is dropped, not rounded in.
  EXPECT_EQ(g16->GetPixelRGB(3, 1), (TIERGBTriple{0xAB, 0xAB, 0xAB}));

  auto f = MakeAt(GetParam(), 4, 2, ie32f);
  f->SetPixel32f(2, 0, 0.5f);
  EXPECT_EQ(f->GetPixel32f(2, 0), 0.5f);
  // 0.5 * 255 = 127.5 is truncated to 127; rounding would give 128.
  EXPECT_EQ(f->GetPixelRGB(2, 0), (TIERGBTriple{127, 127, 127}));

  auto rgb = MakeAt(GetParam(), 4, 2, ie24RGB);
  rgb->SetPixel24(1, 1, TIERGBTriple{1, 2, 3});
  EXPECT_EQ(rgb->GetPixel24(1, 1), (TIERGBTriple{1, 2, 3}));
  EXPECT_EQ(rgb->GetScanline(1)[3], 1);  // blue first

  auto w48 = MakeAt(GetParam(), 4, 2, ieRGB48);
  w48->SetPixel48(0, 1, TRGB48{0x1200, 0x3400, 0x5600});
  // TRGB48 lists red first while TIERGBTriple lists blue first, so the same colour appears in
  // reverse order here. Each channel keeps its high byte.
  EXPECT_EQ(w48->GetPixelRGB(0, 1), (TIERGBTriple{0x56, 0x34, 0x12}));

  auto cmyk = MakeAt(GetParam(), 4, 2, ieCMYK);
  // The argument is written as 0xRRGGBB, not as a TColor: red 0xFF comes back as the last member
  // of the triple. K is the largest channel, so with K at 255 the scaling is x * 255 div 255 and
  // nothing is lost.
  cmyk->SetPixelCMYK(3, 0, RGBToCMYK(0xFF8040));  // exact when K is 255
  EXPECT_EQ(cmyk->GetPixelRGB(3, 0), (TIERGBTriple{0x40, 0x80, 0xFF}));
  // The integer divisions lose low bits for darker colours: 0x20 * 255 div 0x80 = 63, 63 * 0x80 div 255 = 31.
  cmyk->SetPixelCMYK(2, 0, RGBToCMYK(0x804020));
  EXPECT_EQ(cmyk->GetPixelRGB(2, 0), (TIERGBTriple{0x1F, 0x3F, 0x80}));

  auto pal = MakeAt(GetParam(), 4, 2, ie8p);
  pal->SetPaletteColor(7, TIERGBTriple{9, 8, 7});
  pal->SetPixel8(2, 1, 7);
  EXPECT_EQ(pal->GetPixelRGB(2, 1), (TIERGBTriple{9, 8, 7}));
}

// Full is decided on the truncated value, while the stored byte is that value's low eight bits.
// 255.7 truncates to 255 and counts as full; 511 and -1 also store 255, yet leave Full false
// because the value itself is not 255.
TEST_P(IEBitmapAtLocation, FillFullFlagRules) {
  auto b = MakeAt(GetParam(), 5, 4, ie8g);
  struct {
    double value;
    Byte stored;
    bool full;
  } cases[] = {{255, 255, true}, {255.7, 255, true}, {511, 255, false}, {0, 0, false}, {-1, 255, false}};
  for (auto& c : cases) {
    b->Fill(c.value);
    EXPECT_EQ(b->Full, c.full) << c.value;
    EXPECT_EQ(b->GetPixel8(4, 3), c.stored) << c.value;
    // Five 8-bit pixels take a row of 8 bytes, so index 7 is the last padding byte.
    EXPECT_EQ(b->GetScanline(0)[7], c.stored) << "padding bytes too";
  }
  // A pixel write can only leave Full standing if it writes the full value: 255 keeps the flag,
  // 254 clears it.
  b->Fill(255);
  b->SetPixel8(1, 1, 255);
  EXPECT_TRUE(b->Full);
  b->SetPixel8(1, 1, 254);
  EXPECT_FALSE(b->Full);

  auto f = MakeAt(GetParam(), 3, 3, ie32f);
  // Fill keeps the fraction for ie32f, and full means 1.0 there. FillRect differs: it truncates
  // first, so 0.5 becomes 0 and the corner pixel turns black.
  f->Fill(0.5);
  EXPECT_EQ(f->GetPixel32f(2, 2), 0.5f);
  EXPECT_FALSE(f->Full);
  f->Fill(1.0);
  EXPECT_TRUE(f->Full);
  f->FillRect(0, 0, 0, 0, 0.5);  // the rectangle takes the truncated value
  EXPECT_EQ(f->GetPixel32f(0, 0), 0.0f);
  EXPECT_FALSE(f->Full);
}

TEST_P(IEBitmapAtLocation, FillColourFormats) {
  auto rgb = MakeAt(GetParam(), 3, 2, ie24RGB);
  rgb->Fill(0x00FFFFFF);
  EXPECT_TRUE(rgb->Full);
  rgb->Fill(0x00336699);  // TColor: red 0x99
  EXPECT_FALSE(rgb->Full);
  EXPECT_EQ(rgb->GetPixel24(2, 1), (TIERGBTriple{0x33, 0x66, 0x99}));
  auto w48 = MakeAt(GetParam(), 3, 2, ieRGB48);
  w48->Fill(0x00000010);
  // A colour byte widens to 16 bits by * 257, which repeats it in both halves: 0x10 becomes
  // 0x1010, and 255 would become exactly 65535.
  EXPECT_EQ(w48->GetPixel48(1, 1), (TRGB48{0x10 * 257, 0, 0}));
  auto cmyk = MakeAt(GetParam(), 3, 2, ieCMYK);
  cmyk->Fill(0x00FFFFFF);
  EXPECT_TRUE(cmyk->Full);
  // White has all four CMYK bytes at 255, including K, so in this encoding 255 stands for no ink.
  EXPECT_EQ(cmyk->GetPixelCMYK(0, 0), 0xFFFFFFFFu);
  auto g16 = MakeAt(GetParam(), 3, 2, ie16g);
  g16->Fill(65535);
  EXPECT_TRUE(g16->Full);
  EXPECT_EQ(g16->GetPixel16(2, 1), 65535);
  // A system colour (button face) resolves through the platform's colour table.
  rgb->Fill(static_cast<double>(static_cast<Integer>(0x8000000F)));
  // The value passed to Fill is negative as a double, because bit 31 marks a system colour; the
  // low byte, 15, is the index given to GetSysColor. Fill therefore has to accept negative colours
  // and look them up instead of cutting them to 24 bits.
  EXPECT_EQ(rgb->GetPixel24(0, 0), IEColorToRGB(static_cast<TColor>(GetSysColor(15))));
}

TEST_P(IEBitmapAtLocation, FillRectClipsAndKeepsOutside) {
  auto b = MakeAt(GetParam(), 6, 5, ie8g);
  b->Fill(1);
  // Both corners belong to the rectangle. X from -3 to 2 clips to columns 0 to 2, and Y from 3 to
  // 99 clips to rows 3 and 4 of the five.
  b->FillRect(-3, 3, 2, 99, 9);
  for (Integer y = 0; y < 5; ++y)
    for (Integer x = 0; x < 6; ++x) EXPECT_EQ(b->GetPixel8(x, y), (x <= 2 && y >= 3) ? 9 : 1) << x << "," << y;
  b->FillRect(4, 0, 3, 4, 7);  // X2 < X1: nothing
  EXPECT_EQ(b->GetPixel8(4, 0), 1);

  auto bits = MakeAt(GetParam(), 20, 2, ie1g);
  bits->Fill(0);
  // Columns 3 to 12 start inside byte 0 and end inside byte 1, so both end bytes are written in
  // part and their other bits must survive.
  bits->FillRect(3, 1, 12, 1, 1);
  for (Integer x = 0; x < 20; ++x) EXPECT_EQ(bits->GetPixelBit(x, 1), x >= 3 && x <= 12) << x;
  EXPECT_FALSE(bits->GetPixelBit(5, 0));
}

// Asking for alpha creates the channel, so HasAlphaChannel has to be checked before the first
// GetAlpha. The pointer taken below belongs to b and stays usable because the later edits work on
// that same channel. SyncAlphaFull works the flag out from the pixels: false while one pixel is
// still 0, true once it is back at 255.
TEST_P(IEBitmapAtLocation, AlphaChannelLifecycle) {
  auto b = MakeAt(GetParam(), 4, 3, ie24RGB);
  EXPECT_FALSE(b->HasAlphaChannel());
  EXPECT_EQ(b->GetAlpha(1, 1), 255);  // created on demand, opaque
  ASSERT_TRUE(b->HasAlphaChannel());
  TIEBitmap* alpha = b->GetAlphaChannel();
  EXPECT_TRUE(alpha->Full);
  EXPECT_EQ(alpha->GetPixelFormat(), ie8g);
  EXPECT_EQ(alpha->GetWidth(), 4);
  b->SetAlpha(2, 1, 0);
  EXPECT_EQ(b->GetAlpha(2, 1), 0);
  EXPECT_FALSE(alpha->Full);
  alpha->SyncAlphaFull();
  EXPECT_FALSE(alpha->Full);
  alpha->Fill(255);
  alpha->FillRect(0, 0, 0, 0, 0);
  EXPECT_FALSE(alpha->Full);
  alpha->FillRect(0, 0, 0, 0, 255);
  alpha->SyncAlphaFull();
  EXPECT_TRUE(alpha->Full);
}

TEST(IEBitmapAlpha, RemoveWithMerge) {
  auto b = MakeAt(ieMemory, 2, 2, ie24RGB);
  b->Fill(0);
  b->GetAlphaChannel()->Fill(0);
  b->RemoveAlphaChannel(true, 0x00FFFFFF);
  EXPECT_FALSE(b->HasAlphaChannel());
  EXPECT_EQ(b->GetPixel24(1, 1), (TIERGBTriple{255, 255, 255}));
  // Half alpha: bg + ((c - bg) * a) shr 8, the shift rounding toward minus infinity.
  b->Fill(0);
  b->GetAlphaChannel()->Fill(128);
  b->RemoveAlphaChannel(true, 0x00FFFFFF);
  // -255 * 128 = -32640, and shifting right by 8 gives -128 rather than -127, so the result is 255
  // - 128 = 127.
  EXPECT_EQ(b->GetPixel24(0, 0).rgbtRed, 127);
  auto g = MakeAt(ieMemory, 2, 2, ie8g);
  g->Fill(10);
  g->GetAlphaChannel()->Fill(0);
  // An ie8g image is not blended. With alpha 0 a blend would turn the 10 into 255, but the pixels
  // stay and only the channel goes.
  g->RemoveAlphaChannel(true, 0x00FFFFFF);
  EXPECT_EQ(g->GetPixel8(0, 0), 10);
  EXPECT_FALSE(g->HasAlphaChannel());
}

// Ownership moves both ways: the image takes the new channel and hands the old one, pixels intact,
// to the caller. CreateAlpha answers a request for ieTBitmap with a channel in memory.
TEST(IEBitmapAlpha, SetAlphaChannelRefReturnsThePrevious) {
  auto b = MakeAt(ieMemory, 2, 2, ie24RGB);
  b->SetAlpha(0, 0, 5);
  auto replacement = TIEBitmap::CreateAlpha(2, 2, ieTBitmap);
  EXPECT_EQ(replacement->GetLocation(), ieMemory);
  auto previous = b->SetAlphaChannelRef(std::move(replacement));
  ASSERT_TRUE(previous);
  EXPECT_EQ(previous->GetPixel8(0, 0), 5);
  EXPECT_EQ(b->GetAlpha(0, 0), 255);
}

TEST(IEBitmapContent, GrayScaleAndAllZero) {
  auto b = MakeAt(ieMemory, 3, 2, ie24RGB);
  b->Fill(0x00808080);
  EXPECT_TRUE(b->IsGrayScale());
  b->SetPixel24(2, 1, TIERGBTriple{1, 1, 2});
  EXPECT_FALSE(b->IsGrayScale());
  auto p = MakeAt(ieMemory, 3, 2, ie8p);
  EXPECT_TRUE(p->IsGrayScale());
  // For ie8p the palette decides. One entry that is not grey is enough, although this test writes
  // no pixel that uses it.
  p->SetPaletteColor(255, TIERGBTriple{0, 0, 1});
  EXPECT_FALSE(p->IsGrayScale());
  auto bits = MakeAt(ieFile, 3, 2, ie1g);
  EXPECT_TRUE(bits->IsGrayScale());
  bits->Fill(0);
  EXPECT_TRUE(bits->IsAllZero());
  bits->GetScanline(1)[3] = 1;  // a padding byte counts too
  EXPECT_FALSE(bits->IsAllZero());
}

TEST_P(IEBitmapAtLocation, ResizeAlignsAndFills) {
  auto b = MakeAt(GetParam(), 4, 4, ie8g);
  for (Integer x = 0; x < 4; ++x) b->FillRect(x, 0, x, 3, 10 + x);
  b->SetAlpha(0, 0, 1);
  // Alignment 1 centres: (6 - 4) / 2 = 1, so the old columns land at 1 to 4 and columns 0 and 5
  // take the fill value 99. The fourth argument fills the new part of the alpha channel, which is
  // why alpha 1 moves to x = 1 and x = 0 reads 0.
  b->Resize(6, 4, 99, 0, 1, 0);
  ASSERT_EQ(b->GetWidth(), 6);
  const Byte expected[6] = {99, 10, 11, 12, 13, 99};
  for (Integer x = 0; x < 6; ++x) EXPECT_EQ(b->GetPixel8(x, 2), expected[x]) << x;
  EXPECT_EQ(b->GetAlphaChannel()->GetWidth(), 6);
  EXPECT_EQ(b->GetAlpha(1, 0), 1);
  EXPECT_EQ(b->GetAlpha(0, 0), 0);

  auto c = MakeAt(GetParam(), 6, 4, ie8g);
  for (Integer x = 0; x < 6; ++x) c->FillRect(x, 0, x, 3, 20 + x);
  // Alignment 2 keeps the far edge: 6 - 4 = 2 columns are dropped on the left, so the new column 0
  // holds 22.
  c->Resize(4, 4, 0, 0, 2, 0);
  ASSERT_EQ(c->GetWidth(), 4);
  for (Integer x = 0; x < 4; ++x) EXPECT_EQ(c->GetPixel8(x, 3), 22 + x) << x;

  auto d = MakeAt(GetParam(), 3, 2, ie24RGB);
  d->Fill(0x000000FF);
  d->Resize(3, 5, 0x0000FF00, 0, 0, 2);  // old rows at the bottom, new area green
  EXPECT_EQ(d->GetPixel24(1, 0), (TIERGBTriple{0, 255, 0}));
  EXPECT_EQ(d->GetPixel24(1, 3), (TIERGBTriple{0, 0, 255}));
  EXPECT_EQ(d->GetPixel24(2, 4), (TIERGBTriple{0, 0, 255}));
}

TEST_P(IEBitmapAtLocation, SetWidthKeepsPaletteAndLeftColumns) {
  auto b = MakeAt(GetParam(), 5, 3, ie8p);
  b->SetPaletteColor(3, TIERGBTriple{3, 3, 3});
  b->Fill(3);
  b->SetWidth(9);
  EXPECT_EQ(b->GetWidth(), 9);
  EXPECT_EQ(b->GetPixel8(4, 2), 3);
  TIERGBTriple c;
  b->GetPaletteColor(3, c);
  EXPECT_EQ(c, (TIERGBTriple{3, 3, 3}));
  b->SetHeight(1);
  EXPECT_EQ(b->GetHeight(), 1);
  EXPECT_EQ(b->GetPixel8(0, 0), 3);
}

TEST(IEBitmapCopyRect, ClipsNegativeStartsAndExpandsBits) {
  auto src = MakeAt(ieMemory, 10, 2, ie8g);
  for (Integer x = 0; x < 10; ++x) src->FillRect(x, 0, x, 1, x);
  auto dst = MakeAt(ieMemory, 10, 2, ie8g);
  dst->Fill(200);
  // The first pair is the source corner, the second the destination corner. Starting at -5 cuts
  // five columns off both sides, so source columns 5 to 9 land at 0 to 4, and column 5 keeps its
  // 200.
  src->CopyRectTo(*dst, 0, 0, -5, 0, 10, 2);
  for (Integer x = 0; x < 5; ++x) EXPECT_EQ(dst->GetPixel8(x, 1), 5 + x);
  EXPECT_EQ(dst->GetPixel8(5, 1), 200);

  auto rgb = MakeAt(ieMemory, 4, 1, ie24RGB);
  rgb->Fill(0x00123456);
  src->CopyRectTo(*rgb, 0, 0, 0, 0, 4, 1);  // ie8g into ie24RGB: nothing
  EXPECT_EQ(rgb->GetPixel24(0, 0), (TIERGBTriple{0x12, 0x34, 0x56}));
  auto bits = MakeAt(ieMemory, 4, 1, ie1g);
  bits->Fill(0);
  bits->SetPixelBit(1, 0, true);
  bits->CopyRectTo(*rgb, 0, 0, 0, 0, 4, 1);
  EXPECT_EQ(rgb->GetPixel24(0, 0), (TIERGBTriple{0, 0, 0}));
  EXPECT_EQ(rgb->GetPixel24(1, 0), (TIERGBTriple{255, 255, 255}));
}
