#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "image/model/core/IEBitUtils.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/model/core/IESettings.h"
#include "image/model/core/IETempFile.h"

namespace {
// An image of the given location: memory (threshold above any test size) or file (threshold 0).
std::unique_ptr<TIEBitmap> BitmapStorageMakeImage(TIELocation location, Integer w, Integer h, TIEPixelFormat f) {
  auto b = std::make_unique<TIEBitmap>();
  b->MemoryThreshold = location == ieFile ? 0 : (Int64(1) << 40);
  b->Allocate(w, h, f);
  return b;
}
}  // namespace

TEST(IEPixelFormatTable, BitsChannelsAndNames) {
  struct Row {
    TIEPixelFormat f;
    int code, bits, channels;
    const char* name;
  } rows[] = {{ieNull, 0, 0, 0, "ieNull"},     {ie1g, 1, 1, 1, "ie1g"},       {ie8p, 2, 8, 1, "ie8p"},
              {ie8g, 3, 8, 1, "ie8g"},         {ie16g, 4, 16, 1, "ie16g"},    {ie24RGB, 5, 24, 3, "ie24RGB"},
              {ie32f, 6, 32, 1, "ie32f"},      {ieCMYK, 7, 32, 4, "ieCMYK"},  {ieRGB48, 8, 48, 3, "ieRGB48"},
              {ieCIELab, 9, 24, 3, "ieCIELab"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(static_cast<int>(r.f), r.code);
    EXPECT_EQ(IEBitCountOf(r.f), r.bits);
    EXPECT_EQ(IEChannelCountOf(r.f), r.channels);
    EXPECT_STREQ(IEPixelFormatName(r.f), r.name);
    if (r.f == ieNull) continue;
    TIEBitmap b(5, 2, r.f);
    EXPECT_EQ(b.GetBitCount(), r.bits);
    EXPECT_EQ(b.GetChannelCount(), r.channels);
    EXPECT_EQ(b.GetRowLen(), IEBitmapRowLen(5, r.bits, 32));
    EXPECT_EQ(b.GetPaletteLen(), r.f == ie8p ? 256 : 0);
  }
}

TEST(IEBitmapRowLen, Alignments) {
  struct {
    Integer w, bits, align, expected;
  } cases[] = {{3, 24, 32, 12}, {1, 1, 32, 4}, {33, 1, 32, 8}, {3, 24, 8, 9}, {5, 4, 16, 4}, {100, 1, 32, 16},
               {0, 24, 32, 0}};
  for (auto& c : cases) EXPECT_EQ(IEBitmapRowLen(c.w, c.bits, c.align), c.expected) << c.w << "x" << c.bits << "/" << c.align;
  // Wide rows are computed in 64 bits: 100,000,000 pixels of 48 bits would wrap in 32.
  EXPECT_EQ(IEBitmapRowLen(100000000, 48, 32), 600000000);
}

TEST(IEBitmapStorage, CreatedEmptyAtFile) {
  TIEBitmap b;
  EXPECT_TRUE(b.IsEmpty());
  EXPECT_EQ(b.GetPixelFormat(), ieNull);
  EXPECT_EQ(b.GetLocation(), ieFile);
  EXPECT_EQ(b.Access, 3);
  EXPECT_EQ(b.Allocator, 2);
  EXPECT_EQ(b.GetRowAlignment(), 32);
  EXPECT_EQ(b.QuantizeColorCount, 256);
  EXPECT_EQ(b.OneBitMethod, 1);
  EXPECT_TRUE(b.NeedsAllocation());
}

TEST(IEBitmapStorage, LocationChosenBySizeAgainstThreshold) {
  // 10 x 10 ie8g: row 12 bytes, 120 bytes in all.
  struct {
    TIELocation start;
    Int64 threshold;
    TIELocation expected;
  } cases[] = {{ieFile, 121, ieMemory}, {ieFile, 120, ieFile},   {ieFile, 119, ieFile},
               {ieMemory, 119, ieFile}, {ieMemory, 120, ieMemory}, {ieMemory, 121, ieMemory}};
  for (auto& c : cases) {
    TIEBitmap b;
    if (c.start == ieMemory) {
      b.MemoryThreshold = 1 << 20;
      b.Allocate(1, 1, ie8g);
      ASSERT_EQ(b.GetLocation(), ieMemory);
    }
    b.MemoryThreshold = c.threshold;
    b.Allocate(10, 10, ie8g);
    EXPECT_EQ(b.GetLocation(), c.expected) << "start " << int(c.start) << " threshold " << c.threshold;
    EXPECT_EQ(b.FileBuffer().IsAllocated(), c.expected == ieFile);
  }
}

TEST(IEBitmapStorage, AllocateTwiceKeepsPixelsUnlessNeedsAllocation) {
  for (TIELocation loc : {ieMemory, ieFile}) {
    auto b = BitmapStorageMakeImage(loc, 4, 3, ie8g);
    b->Fill(77);
    b->Allocate(4, 3, ie8g);
    EXPECT_EQ(b->GetPixel8(2, 1), 77);
    b->Allocate(4, 3, ie24RGB);
    EXPECT_EQ(b->GetPixelFormat(), ie24RGB);
    EXPECT_FALSE(b->NeedsAllocation());
  }
}

TEST(IEBitmapStorage, MemoryRowsBottomUpAligned) {
  auto b = BitmapStorageMakeImage(ieMemory, 3, 4, ie24RGB);
  ASSERT_EQ(b->GetLocation(), ieMemory);
  EXPECT_EQ(b->GetRowLen(), 12);
  Byte* bottom = b->GetScanline(3);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(bottom) % 32, 0u);
  for (Integer y = 0; y < 4; ++y) EXPECT_EQ(b->GetScanline(y), bottom + 12 * (3 - y));
}

TEST(IEBitmapStorage, FileRowsTopDownAndOnlyLatestScanlineHeld) {
  auto b = BitmapStorageMakeImage(ieFile, 5, 3, ie8g);  // row 8 bytes
  ASSERT_EQ(b->GetLocation(), ieFile);
  for (Integer y = 0; y < 3; ++y) std::memset(b->GetScanline(y), 10 + y, 8);
  Byte back[24];
  // Rows 0 and 1 were released by the next scanline; row 2 is still mapped.
  b->FileBuffer().ReadAt(0, back, 16);
  EXPECT_EQ(back[0], 10);
  EXPECT_EQ(back[8], 11);
  Byte row2 = 0;
  b->FileBuffer().ReadAt(16, &row2, 1);
  EXPECT_EQ(row2, 0);  // reserved space reads as zero until written back
  b->UnmapAllRows();
  b->FileBuffer().ReadAt(0, back, 24);
  EXPECT_EQ(back[16], 12);
  EXPECT_EQ(back[23], 12);
}

TEST(IEBitmapStorage, FileRowWithoutWriteBitNeverReachesFile) {
  auto b = BitmapStorageMakeImage(ieFile, 4, 2, ie8g);
  b->Fill(5);
  b->Access = iebaRead;
  b->GetScanline(0)[0] = 99;
  b->GetScanline(1);
  b->Access = iebaRead | iebaWrite;
  EXPECT_EQ(b->GetScanline(0)[0], 5);
  // Write-only access does not read: the row comes back as whatever the block held.
  b->GetScanline(1)[1] = 42;
  b->GetScanline(0);
  EXPECT_EQ(b->GetScanline(1)[1], 42);
}

// Per-pixel accessors keep the file row while they stay in it: the row goes back to the file when
// another row (or another access) is asked for, not at every pixel.
TEST(IEBitmapStorage, PixelAccessorsKeepTheFileRowWhileInIt) {
  auto b = BitmapStorageMakeImage(ieFile, 4, 3, ie24RGB);  // row 12 bytes
  ASSERT_EQ(b->GetLocation(), ieFile);
  b->Fill(0);
  auto fileByte = [&](Int64 At) {
    Byte v = 0;
    b->FileBuffer().ReadAt(At, &v, 1);
    return v;
  };
  b->SetPixel24(0, 1, TIERGBTriple{7, 8, 9});
  EXPECT_EQ(b->GetPixel24(1, 1), (TIERGBTriple{0, 0, 0}));
  b->SetPixel24(3, 1, TIERGBTriple{4, 5, 6});
  EXPECT_EQ(b->GetPixel24(0, 1), (TIERGBTriple{7, 8, 9}));
  EXPECT_EQ(fileByte(12), 0);  // still held, not written back per pixel
  EXPECT_EQ(b->GetPixelRGB(2, 2), (TIERGBTriple{0, 0, 0}));
  EXPECT_EQ(fileByte(12), 7);
  EXPECT_EQ(fileByte(21), 4);
  EXPECT_EQ(b->FileBuffer().MappingCount(), 1u);

  // A row pointer from GetScanline and the accessors share the row.
  Byte* row = b->GetScanline(0);
  b->SetPixel8(1, 0, 55);
  row[2] = 66;
  EXPECT_EQ(b->GetPixel8(2, 0), 66);
  EXPECT_EQ(row[1], 55);

  // A read-only access maps the row again (nothing written back), and writes from it never land.
  b->Access = iebaRead;
  b->SetPixel8(0, 0, 99);
  b->Access = iebaRead | iebaWrite;
  EXPECT_EQ(b->GetPixel8(0, 0), 0);
  EXPECT_EQ(b->GetPixel8(1, 0), 55);
  b->UnmapAllRows();
  EXPECT_EQ(fileByte(2), 66);
}

TEST(IEBitmapStorage, MapRowKeepsSeveralFileRowsValid) {
  auto b = BitmapStorageMakeImage(ieFile, 4, 3, ie8g);
  Byte* r0 = b->MapRow(0);
  Byte* r2 = b->MapRow(2);
  std::memset(r0, 1, 4);
  std::memset(r2, 3, 4);
  b->GetScanline(1)[0] = 2;  // does not disturb the mapped rows
  r0[1] = 7;
  b->UnmapRow(0);
  b->UnmapRow(2);
  b->UnmapRow(2);  // nothing listed any more: ignored
  b->UnmapAllRows();
  EXPECT_EQ(b->GetPixel8(1, 0), 7);
  EXPECT_EQ(b->GetPixel8(0, 1), 2);
  EXPECT_EQ(b->GetPixel8(3, 2), 3);
  EXPECT_EQ(b->FileBuffer().MappingCount(), 1u);  // only the scanline row
}

TEST(IEBitmapStorage, FreeImageEmptiesButKeepsFormatAndLocation) {
  auto b = BitmapStorageMakeImage(ieFile, 4, 3, ie8p);
  b->FreeImage(true);
  EXPECT_TRUE(b->IsEmpty());
  EXPECT_EQ(b->GetPixelFormat(), ie8p);
  EXPECT_EQ(b->GetLocation(), ieFile);
  EXPECT_EQ(b->GetPaletteLen(), 0);
  EXPECT_FALSE(b->FileBuffer().IsAllocated());
  EXPECT_EQ(b->GetScanline(0), nullptr);
}

// A size whose storage cannot be had leaves the image empty, not holding that size without rows.
TEST(IEBitmapStorage, StorageThatCannotBeHadLeavesTheImageEmpty) {
  auto b = BitmapStorageMakeImage(ieMemory, 4, 3, ie8g);
  b->GetAlphaChannel();
  EXPECT_THROW(b->Allocate(0x7FFFFF00, 2, ie24RGB), EOutOfMemory);  // a row past what a row length holds
  EXPECT_TRUE(b->IsEmpty());
  EXPECT_EQ(b->GetWidth(), 0);
  EXPECT_EQ(b->GetHeight(), 0);
  EXPECT_EQ(b->GetPaletteLen(), 0);
  EXPECT_FALSE(b->HasAlphaChannel());
  b->Allocate(2, 2, ie8g);
  b->Fill(7);
  EXPECT_EQ(b->GetPixel8(1, 1), 7);
}

TEST(IEBitmapStorage, PaletteIndexesOutsideAreIgnored) {
  TIEBitmap b(2, 2, ie8p);
  b.SetPaletteColor(255, TIERGBTriple{1, 2, 3});
  b.SetPaletteColor(256, TIERGBTriple{9, 9, 9});
  b.SetPaletteColor(-1, TIERGBTriple{9, 9, 9});
  TIERGBTriple c{4, 5, 6};
  b.GetPaletteColor(256, c);
  EXPECT_EQ(c, (TIERGBTriple{4, 5, 6}));
  b.GetPaletteColor(255, c);
  EXPECT_EQ(c, (TIERGBTriple{1, 2, 3}));
}

TEST(IEBitmapStorage, AllocatorsZeroAndTag) {
  for (Byte allocator : {0, 1, 2}) {
    TIEBitmap b;
    b.MemoryThreshold = Int64(1) << 40;
    b.Allocator = allocator;
    b.Allocate(600, 600, ie24RGB);  // above 1 MB: IEAutoAlloc takes global memory
    ASSERT_EQ(b.GetLocation(), ieMemory);
    b.Allocator = 0;                  // changing the setting later must not change how the block is freed
    if (allocator != 0) {
      EXPECT_TRUE(b.IsAllZero()) << int(allocator);
    }
  }
}

TEST(IEBitmapStorage, TBitmapLocationRefuses) {
  for (TIEPixelFormat f : {ie32f, ieCMYK, ieRGB48, ieCIELab}) {
    TIEBitmap c(2, 2, f);
    try {
      c.SetLocation(ieTBitmap);
      FAIL() << "no refusal";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), std::string(IEPixelFormatName(f)) + " pixel format not allowed when Location=ieTBitmap");
    }
    EXPECT_EQ(c.GetLocation(), ieMemory);
    EXPECT_EQ(c.GetWidth(), 2);
  }
}

TEST(IEMemoryThreshold, ClampedBeforeHalving) {
  const Integer saved = IEMemoryThresholdSetting;
  IEMemoryThresholdSetting = -1;
  const Int64 t = IEDefaultMemoryThreshold();
  EXPECT_GE(t, 0);
  EXPECT_LE(t, Int64(1073741823));
  const Int64 available = IEAvailablePhysMemory();
  if (available >= 2147483647) {
    EXPECT_EQ(t, 1073741823);
  }
  IEMemoryThresholdSetting = 1000;
  EXPECT_EQ(IEDefaultMemoryThreshold(), 1000);
  EXPECT_EQ(TIEBitmap().MemoryThreshold, 1000);
  IEMemoryThresholdSetting = saved;
}

TEST(IEBitmapStorage, NoTemporaryFileMeansMemory) {
  const AnsiString saved = IETempFolder;
  IETempFolder = "/nonexistent-folder-of-vlet/";
  TIEBitmap b;
  b.MemoryThreshold = 0;
  b.Allocate(8, 8, ie8g);
  IETempFolder = saved;
  EXPECT_EQ(b.GetLocation(), ieMemory);
  b.Fill(3);
  EXPECT_EQ(b.GetPixel8(7, 7), 3);
}
