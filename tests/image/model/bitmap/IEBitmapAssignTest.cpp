#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "IEBitmapTestUtil.h"

namespace {
void FillPattern(TIEBitmap& b) {
  for (Integer y = 0; y < b.GetHeight(); ++y) {
    Byte* row = b.GetScanline(y);
    for (Integer x = 0; x < b.GetRowLen(); ++x) row[x] = PatternByte(x, y);
  }
}

void ExpectPattern(TIEBitmap& b, Integer bytesPerRow) {
  for (Integer y = 0; y < b.GetHeight(); ++y) {
    const Byte* row = b.GetScanline(y);
    for (Integer x = 0; x < bytesPerRow; ++x) ASSERT_EQ(row[x], PatternByte(x, y)) << "x " << x << " y " << y;
  }
}
}  // namespace

TEST(IEBitmapAssign, BetweenLocationsWithAlphaAndPalette) {
  for (TIELocation from : {ieMemory, ieFile})
    for (TIELocation to : {ieMemory, ieFile}) {
      SCOPED_TRACE(std::string(LocationName(from)) + " -> " + LocationName(to));
      auto src = MakeAt(from, 37, 23, ie8p);
      ASSERT_EQ(src->GetLocation(), from);
      FillPattern(*src);
      src->SetPaletteColor(200, TIERGBTriple{1, 2, 3});
      src->SetAlpha(5, 6, 17);
      src->OneBitMethod = 0;
      auto dst = MakeAt(to, 3, 3, ie24RGB);
      dst->Assign(*src);
      EXPECT_EQ(dst->GetLocation(), to);
      EXPECT_EQ(dst->GetWidth(), 37);
      EXPECT_EQ(dst->GetHeight(), 23);
      EXPECT_EQ(dst->GetPixelFormat(), ie8p);
      EXPECT_EQ(dst->OneBitMethod, 0);
      ExpectPattern(*dst, dst->GetRowLen());
      TIERGBTriple c;
      dst->GetPaletteColor(200, c);
      EXPECT_EQ(c, (TIERGBTriple{1, 2, 3}));
      ASSERT_TRUE(dst->HasAlphaChannel());
      EXPECT_EQ(dst->GetAlpha(5, 6), 17);
      EXPECT_EQ(dst->GetAlpha(6, 5), 255);
      EXPECT_FALSE(dst->GetAlphaChannel()->Full);
      // Access of both is what it was; the source is unchanged.
      EXPECT_EQ(src->Access, 3);
      EXPECT_EQ(dst->Access, 3);
      ExpectPattern(*src, src->GetRowLen());
    }
}

TEST(IEBitmapAssign, PendingSourceRowIsCopied) {
  // A row written through the scanline of a file-backed source and not yet released is part of the copy.
  auto src = MakeAt(ieFile, 8, 4, ie8g);
  src->Fill(0);
  src->GetScanline(2)[3] = 99;
  for (TIELocation to : {ieMemory, ieFile}) {
    auto dst = MakeAt(to, 1, 1, ie8g);
    dst->Assign(*src);
    EXPECT_EQ(dst->GetPixel8(3, 2), 99) << LocationName(to);
  }
}

TEST(IEBitmapAssign, FullFlagAndEmptySource) {
  auto src = MakeAt(ieMemory, 4, 4, ie8g);
  src->Fill(255);
  ASSERT_TRUE(src->Full);
  TIEBitmap dst;
  dst.Assign(*src);
  EXPECT_TRUE(dst.Full);
  TIEBitmap empty;
  dst.Assign(empty);
  EXPECT_TRUE(dst.IsEmpty());
  dst.Assign(dst);  // self-assignment keeps the image
  auto self = MakeAt(ieFile, 4, 4, ie8g);
  self->Fill(9);
  self->Assign(*self);
  EXPECT_EQ(self->GetPixel8(3, 3), 9);
}

TEST(IEBitmapAssign, WithoutAlphaRemovesItAssignImageKeepsIt) {
  auto src = MakeAt(ieMemory, 4, 4, ie24RGB);
  src->Fill(0x0000FF);
  auto dst = MakeAt(ieMemory, 4, 4, ie24RGB);
  dst->SetAlpha(0, 0, 10);
  dst->AssignImage(*src);
  EXPECT_TRUE(dst->HasAlphaChannel());
  EXPECT_FALSE(dst->Full);
  EXPECT_EQ(dst->GetPixel24(1, 1), (TIERGBTriple{0, 0, 255}));
  dst->Assign(*src);
  EXPECT_FALSE(dst->HasAlphaChannel());
  // AssignImage from an empty image changes nothing.
  TIEBitmap empty;
  dst->AssignImage(empty);
  EXPECT_EQ(dst->GetWidth(), 4);
}

TEST(IEBitmapAssign, AlphaChannelNeverGetsOneOfItsOwn) {
  auto src = MakeAt(ieMemory, 3, 3, ie24RGB);
  src->SetAlpha(1, 1, 0);
  TIEBitmap* alpha = src->GetAlphaChannel();
  ASSERT_TRUE(alpha->IsAlphaChannel());
  EXPECT_EQ(alpha->GetAlphaChannel(), nullptr);
  alpha->Assign(*src);  // an alpha channel takes the pixels only
  EXPECT_FALSE(alpha->HasAlphaChannel());
}

TEST(IEBitmapAssign, MoveStorageToHandsEverythingOver) {
  for (TIELocation loc : {ieMemory, ieFile}) {
    auto src = MakeAt(loc, 9, 5, ie8p);
    FillPattern(*src);
    src->SetPaletteColor(1, TIERGBTriple{4, 5, 6});
    src->SetAlpha(2, 2, 3);
    TIEBitmap dst;
    src->MoveStorageTo(dst);
    EXPECT_EQ(src->GetWidth(), 0);
    EXPECT_EQ(src->GetHeight(), 0);
    EXPECT_EQ(src->GetPixelFormat(), ieNull);
    EXPECT_FALSE(src->HasAlphaChannel());
    EXPECT_TRUE(src->NeedsAllocation());
    EXPECT_EQ(src->GetLocation(), loc);
    EXPECT_EQ(dst.GetLocation(), loc);
    ExpectPattern(dst, dst.GetRowLen());
    TIERGBTriple c;
    dst.GetPaletteColor(1, c);
    EXPECT_EQ(c, (TIERGBTriple{4, 5, 6}));
    EXPECT_EQ(dst.GetAlpha(2, 2), 3);
  }
}

TEST(IEBitmapAssign, SetLocationKeepsContent) {
  auto b = MakeAt(ieMemory, 13, 7, ie24RGB);
  FillPattern(*b);
  b->SetAlpha(1, 2, 50);
  b->MemoryThreshold = 0;  // lets the file location hold it
  b->SetLocation(ieFile);
  EXPECT_EQ(b->GetLocation(), ieFile);
  ExpectPattern(*b, 13 * 3);
  EXPECT_EQ(b->GetAlpha(1, 2), 50);
  b->MemoryThreshold = Int64(1) << 40;
  b->SetLocation(ieMemory);
  EXPECT_EQ(b->GetLocation(), ieMemory);
  ExpectPattern(*b, 13 * 3);
}

TEST(IEBitmapAssign, SetRowAlignmentRelaysMemoryOnly) {
  auto b = MakeAt(ieMemory, 5, 3, ie24RGB);  // 15 bytes of pixels, 16 with 32-bit rows
  FillPattern(*b);
  b->SetRowAlignment(8);
  EXPECT_EQ(b->GetRowLen(), 15);
  EXPECT_EQ(b->GetRowAlignment(), 8);
  ExpectPattern(*b, 15);
  auto f = MakeAt(ieFile, 5, 3, ie24RGB);
  f->SetRowAlignment(8);
  EXPECT_EQ(f->GetRowAlignment(), 32);
  EXPECT_EQ(f->GetRowLen(), 16);
  EXPECT_THROW(b->SetRowAlignment(0), EIEBitmapError);
  // Assign takes the source's alignment.
  TIEBitmap c;
  PinLocation(c, ieMemory);
  c.Assign(*b);
  EXPECT_EQ(c.GetRowLen(), 15);
}

TEST(IEBitmapAssign, RefusedRelayoutKeepsThePixels) {
  // Rows padded to 2^31 - 8 bits take 256 MB each: 2^21 of them can never be allocated.
  auto b = MakeAt(ieMemory, 3, 1 << 21, ie8g);
  b->MemoryThreshold = std::numeric_limits<Int64>::max();  // no temporary file either
  FillPattern(*b);
  b->SetAlpha(2, 5, 77);
  const Byte* bits = b->GetScanline(0);
  for (Byte allocator : {0, 1, 2}) {
    b->Allocator = allocator;
    EXPECT_THROW(b->SetRowAlignment(2147483640), EOutOfMemory) << int(allocator);
  }
  EXPECT_EQ(b->GetLocation(), ieMemory);
  EXPECT_EQ(b->GetRowAlignment(), 32);
  EXPECT_EQ(b->GetRowLen(), 4);
  EXPECT_EQ(b->GetScanline(0), bits);
  ExpectPattern(*b, 4);
  EXPECT_EQ(b->GetAlpha(2, 5), 77);
  // The image is whole: a re-layout that can be had still works.
  b->SetRowAlignment(8);
  EXPECT_EQ(b->GetRowLen(), 3);
  ExpectPattern(*b, 3);
  EXPECT_EQ(b->GetAlpha(2, 5), 77);
}

TEST(IEBitmapAssign, WideImageOffsetsAre64Bit) {
  // A file image of more than 2 GB of rows would wrap a 32-bit offset; a row near the end keeps its place.
  auto b = MakeAt(ieFile, 1, 600000000, ie24RGB);  // 4 bytes per row: 2.4 GB
  if (b->GetLocation() != ieFile) GTEST_SKIP() << "no room for a 2.4 GB temporary file";
  b->GetScanline(599999999)[0] = 42;
  b->GetScanline(0)[0] = 7;
  Byte back = 0;
  b->FileBuffer().ReadAt(Int64(599999999) * 4, &back, 1);
  EXPECT_EQ(back, 42);
}
