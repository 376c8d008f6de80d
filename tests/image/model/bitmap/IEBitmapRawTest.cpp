/*
 * Tests saving a TIEBitmap as one raw block and loading it back, through memory buffers, plain
 * streams and compression streams. MakeImage builds a repeatable image from a seed, Save turns it
 * into bytes, and ExpectSameImage compares pixels, palette, settings and alpha after a load.
 * Several tests patch or cut those bytes at fixed offsets, so they depend on the layout spelled
 * out in the first test. Loading must be all or nothing: a bad or short block returns false and
 * leaves the target image as it was.
 */
#include "image/model/bitmap/IEBitmapRaw.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "image/model/core/IEBitUtils.h"
#include "image/model/streams/ZLibStreams.h"
#include "platform/rtl/MemoryStream.h"

namespace {

using Bytes = std::vector<Byte>;

const TIEPixelFormat AllFormats[] = {ie1g, ie8p, ie8g, ie16g, ie24RGB, ie32f, ieCMYK, ieRGB48, ieCIELab};

// Fills the padding bytes as well, so a block that is saved again byte for byte proves that whole
// rows were stored.
void RandomRows(TIEBitmap& b, std::mt19937& rng) {
  for (Integer y = 0; y < b.GetHeight(); ++y) {
    Byte* row = b.GetScanline(y);
    for (Integer i = 0; i < b.GetRowLen(); ++i) row[i] = Byte(rng());
  }
  b.UnmapAllRows();
}

// An image with every field set, in memory or (MemoryThreshold 0) in a temporary file.
void MakeImage(TIEBitmap& b, TIEPixelFormat f, Integer w, Integer h, bool alpha, bool inFile, unsigned seed) {
  std::mt19937 rng(seed);
  // Has to be set before Allocate, which is where the rows get their storage.
  if (inFile) b.MemoryThreshold = 0;
  b.Allocate(w, h, f);
  RandomRows(b, rng);
  // Braced lists are evaluated left to right, so the three draws have a fixed order and a seed
  // gives the same palette each time.
  for (Integer i = 0; i < b.GetPaletteLen(); ++i) b.SetPaletteColor(i, {Byte(rng()), Byte(rng()), Byte(rng())});
  // Set by hand after the random rows, without regard to the pixels: the loader must restore the
  // saved flag, not work it out again. Even seeds give true; the alpha channel's flag goes by
  // multiples of three.
  b.Full = seed % 2 == 0;
  b.QuantizeColorCount = 17 + Integer(seed);
  b.RangeMin = -1.25;
  b.RangeMax = 1e9 + seed;
  b.RedOffset = -3;
  b.GreenOffset = 4;
  b.BlueOffset = 5;
  b.FourthOffset = -6;
  b.AdjustEnabled = true;
  b.Contrast = 42;
  if (alpha) {
    RandomRows(*b.GetAlphaChannel(), rng);
    b.GetAlphaChannel()->Full = seed % 3 == 0;
  }
}

Bytes Rows(TIEBitmap& b) {
  Bytes out;
  for (Integer y = 0; y < b.GetHeight(); ++y) {
    const Byte* row = b.GetScanline(y);
    // The pixels only: padding may differ between row lengths.
    out.insert(out.end(), row, row + (Int64(b.GetWidth()) * b.GetBitCount() + 7) / 8);
  }
  return out;
}

// The size and format checks are ASSERTs because the row comparison makes no sense without them.
// They end only this helper, not the calling test.
void ExpectSameImage(TIEBitmap& a, TIEBitmap& b) {
  ASSERT_EQ(a.GetWidth(), b.GetWidth());
  ASSERT_EQ(a.GetHeight(), b.GetHeight());
  ASSERT_EQ(a.GetPixelFormat(), b.GetPixelFormat());
  EXPECT_EQ(Rows(a), Rows(b));
  ASSERT_EQ(a.GetPaletteLen(), b.GetPaletteLen());
  for (Integer i = 0; i < a.GetPaletteLen(); ++i) {
    TIERGBTriple ca, cb;
    a.GetPaletteColor(i, ca);
    b.GetPaletteColor(i, cb);
    EXPECT_EQ(ca, cb) << i;
  }
  EXPECT_EQ(a.Full, b.Full);
  EXPECT_EQ(a.QuantizeColorCount, b.QuantizeColorCount);
  EXPECT_EQ(a.RangeMin, b.RangeMin);
  EXPECT_EQ(a.RangeMax, b.RangeMax);
  EXPECT_EQ(a.RedOffset, b.RedOffset);
  EXPECT_EQ(a.GreenOffset, b.GreenOffset);
  EXPECT_EQ(a.BlueOffset, b.BlueOffset);
  EXPECT_EQ(a.FourthOffset, b.FourthOffset);
  EXPECT_EQ(a.AdjustEnabled, b.AdjustEnabled);
  EXPECT_EQ(a.Contrast, b.Contrast);
  // Must come before GetAlphaChannel is called, since that call creates a missing channel and
  // would hide the difference.
  ASSERT_EQ(a.HasAlphaChannel(), b.HasAlphaChannel());
  if (a.HasAlphaChannel()) {
    EXPECT_EQ(Rows(*a.GetAlphaChannel()), Rows(*b.GetAlphaChannel()));
    EXPECT_EQ(a.GetAlphaChannel()->Full, b.GetAlphaChannel()->Full);
  }
}

// The bytes are copied out because the stream's memory goes away with the stream on return.
Bytes Save(TIEBitmap& b) {
  TMemoryStream s;
  SaveRAWToStream(b, &s);
  const Byte* p = static_cast<const Byte*>(s.Memory());
  return Bytes(p, p + s.Size());
}

// Puts the number together from single bytes, lowest first, so the result does not depend on the
// host's byte order. The unsigned casts keep a high top byte from shifting into the sign bit.
Integer I32At(const Bytes& b, std::size_t at) {
  return Integer(Cardinal(b[at]) | Cardinal(b[at + 1]) << 8 | Cardinal(b[at + 2]) << 16 | Cardinal(b[at + 3]) << 24);
}

void PutI32(Bytes& b, std::size_t at, Integer v) {
  for (int i = 0; i < 4; ++i) b[at + i] = Byte(Cardinal(v) >> (8 * i));
}

}  // namespace

TEST(IEBitmapRaw, LayoutOfASmallImage) {
  TIEBitmap b(3, 2, ie24RGB);
  for (Integer y = 0; y < 2; ++y)
    for (Integer i = 0; i < 12; ++i) b.GetScanline(y)[i] = Byte(y * 16 + i);
  b.QuantizeColorCount = 256;
  b.RangeMax = 1.0;
  b.Contrast = -7;
  const Bytes raw = Save(b);
  // The pixel rows start at 75 and take 2 * 12 = 24 bytes, and the alpha flag at 99 ends the
  // block. Each row has 9 pixel bytes and 3 of padding, and the padding is stored too.
  ASSERT_EQ(raw.size(), 100u);
  EXPECT_EQ(CalcRAWSize(b), 100);
  EXPECT_EQ(std::string(raw.begin(), raw.begin() + 12), "TIEBITMAPRAW");
  EXPECT_EQ(I32At(raw, 12), 0);   // version
  EXPECT_EQ(I32At(raw, 16), 0);   // no palette
  EXPECT_EQ(I32At(raw, 20), 3);   // width
  EXPECT_EQ(I32At(raw, 24), 2);   // height
  EXPECT_EQ(raw[28], 5);          // ie24RGB
  EXPECT_EQ(raw[29], 0);          // Full
  EXPECT_EQ(I32At(raw, 30), 256);
  const Bytes one{0, 0, 0, 0, 0, 0, 0xF0, 0x3F};  // 1.0 as a little-endian double
  EXPECT_EQ(Bytes(raw.begin() + 42, raw.begin() + 50), one);
  EXPECT_EQ(I32At(raw, 67), -7);  // Contrast
  EXPECT_EQ(I32At(raw, 71), 32);  // row alignment
  for (Integer i = 0; i < 12; ++i) {
    EXPECT_EQ(raw[75 + i], Byte(i));       // top row first
    EXPECT_EQ(raw[87 + i], Byte(16 + i));
  }
  EXPECT_EQ(raw[99], 0);  // no alpha
}

TEST(IEBitmapRaw, EveryFormatRoundTripsWithPaletteAndAlpha) {
  unsigned seed = 1;
  for (TIEPixelFormat f : AllFormats)
    for (bool alpha : {false, true})
      for (bool fromFile : {false, true})
        for (bool toFile : {false, true}) {
          SCOPED_TRACE(std::string(IEPixelFormatName(f)) + (alpha ? " alpha" : "") + (fromFile ? " from file" : "") +
                       (toFile ? " to file" : ""));
          TIEBitmap a;
          // A new seed each time varies pixels, palette and both Full flags between the
          // combinations.
          MakeImage(a, f, 13, 5, alpha, fromFile, seed++);
          const Bytes raw = Save(a);
          ASSERT_EQ(Int64(raw.size()), CalcRAWSize(a));
          TIEBitmap b;
          if (toFile) b.MemoryThreshold = 0;
          b.GetAlphaChannel();  // an alpha channel the block may not have
          ASSERT_TRUE(LoadRAWFromBuffer(b, raw.data(), Int64(raw.size())));
          ExpectSameImage(a, b);
          // Saving the loaded image gives the identical block, random padding included, wherever
          // either image keeps its rows.
          EXPECT_EQ(Save(b), raw);
        }
}

TEST(IEBitmapRaw, OtherRowAlignmentsReadIntoAnyLocation) {
  for (Integer alignment : {8, 16, 64}) {
    TIEBitmap a;
    MakeImage(a, ie24RGB, 7, 4, true, false, 9);
    // Seven pixels take 21 bytes: alignment 8 keeps 21, 16 gives 22 and 64 gives 24. The loader
    // has to step through the block by the stored alignment, not by the 32 bits a new image uses.
    a.SetRowAlignment(alignment);  // re-lays the rows of an image in memory
    ASSERT_EQ(a.GetRowLen(), IEBitmapRowLen(7, 24, alignment));
    const Bytes raw = Save(a);
    for (bool toFile : {false, true}) {
      TIEBitmap b;
      if (toFile) b.MemoryThreshold = 0;
      ASSERT_TRUE(LoadRAWFromBuffer(b, raw.data(), Int64(raw.size())));
      ExpectSameImage(a, b);
    }
  }
}

TEST(IEBitmapRaw, AnyNonNegativeVersionReadsTheSameLayout) {
  TIEBitmap a;
  MakeImage(a, ie8p, 4, 3, false, false, 2);
  Bytes raw = Save(a);
  // Offset 12 is the version, right after the twelve tag bytes. Only a negative number is refused,
  // as the damage test below shows.
  PutI32(raw, 12, 5);
  TIEBitmap b;
  ASSERT_TRUE(LoadRAWFromBuffer(b, raw.data(), Int64(raw.size())));
  ExpectSameImage(a, b);
}

TEST(IEBitmapRaw, ThroughACompressionStreamWithDataAfterIt) {
  TIEBitmap a;
  MakeImage(a, ie24RGB, 300, 200, true, false, 4);
  TMemoryStream file;
  {
    TZCompressionStream z(&file, TZCompressionLevel::zcDefault);
    SaveRAWToStream(a, &z);
    // Ends the compressed data before plain bytes are appended, so the text cannot land in the
    // middle of it.
    z.Finish();
  }
  file.WriteBuffer("after", 5);
  file.SetPosition(0);
  TIEBitmap b;
  {
    TZDecompressionStream u(&file);
    ASSERT_TRUE(LoadRAWFromStream(b, &u));
    Byte end;
    // Nothing may be left over: the loader must read exactly one block, up to the last alpha byte.
    EXPECT_EQ(u.Read(&end, 1), 0);
  }
  ExpectSameImage(a, b);
  char after[5];
  // Read straight from the file once the decompressor is gone, so its position must sit just
  // behind the compressed data, even if the decompressor had read ahead.
  file.ReadBuffer(after, 5);
  EXPECT_EQ(std::string(after, 5), "after");
}

// Large claims inside a stream of unknown length are read before allocation.
TEST(IEBitmapRaw, LargeImageThroughACompressionStream) {
  TIEBitmap a(5000, 5000, ie24RGB);  // 75 MB, above the staging limit
  a.Fill(0);
  // The last byte of the last row: 5000 * 3 = 15000 bytes need no padding, so index 14999 is the
  // final pixel's red. A load that stopped early or shifted the rows would miss it.
  a.GetScanline(4999)[14999] = 0x5A;
  TMemoryStream file;
  {
    TZCompressionStream z(&file, TZCompressionLevel::zcFastest);
    SaveRAWToStream(a, &z);
  }
  file.SetPosition(0);
  TIEBitmap b;
  {
    TZDecompressionStream u(&file);
    ASSERT_TRUE(LoadRAWFromStream(b, &u));
  }
  ASSERT_EQ(b.GetWidth(), 5000);
  EXPECT_EQ(b.GetScanline(4999)[14999], 0x5A);
  EXPECT_EQ(b.GetScanline(4999)[14998], 0);
}

TEST(IEBitmapRaw, DamagedBlocksFailAndLeaveTheImageUnchanged) {
  TIEBitmap a;
  MakeImage(a, ie8p, 5, 3, true, false, 6);
  const Bytes good = Save(a);
  // The 76 is the 20 bytes before the palette, the 55 from width to row alignment, and the alpha
  // flag. Five 8-bit pixels pad to 8 bytes, times 3 rows, is 24; the final byte is the alpha
  // channel's Full flag.
  ASSERT_EQ(good.size(), 893u);  // 76 + 768 palette + 24 rows + 24 alpha rows + 1

  struct Case {
    const char* name;
    std::function<void(Bytes&)> damage;
  };
  // Offset 788, where the width sits once the 256 palette entries of 3 bytes are passed. From
  // there the height is at +4, the pixel format at +8 and the row alignment at +51, matching 20,
  // 24, 28 and 71 in a block without palette.
  const std::size_t afterPalette = 20 + 768;
  const std::vector<Case> cases = {
      {"twelfth tag byte", [](Bytes& b) { b[11] = 'w'; }},
      {"negative version", [](Bytes& b) { PutI32(b, 12, -1); }},
      {"palette count 257", [](Bytes& b) { PutI32(b, 16, 257); }},
      {"negative palette count", [](Bytes& b) { PutI32(b, 16, -1); }},
      {"huge palette count", [](Bytes& b) { PutI32(b, 16, 0x7FFFFFFF); }},
      {"negative width", [=](Bytes& b) { PutI32(b, afterPalette, -1); }},
      {"negative height", [=](Bytes& b) { PutI32(b, afterPalette + 4, -5); }},
      {"huge width", [=](Bytes& b) { PutI32(b, afterPalette, 0x7FFFFFFF); }},
      {"huge height", [=](Bytes& b) { PutI32(b, afterPalette + 4, 0x40000000); }},
      {"width beyond the rows", [=](Bytes& b) { PutI32(b, afterPalette, 6000); }},
      {"pixel format 10", [=](Bytes& b) { b[afterPalette + 8] = 10; }},
      {"pixel format 255", [=](Bytes& b) { b[afterPalette + 8] = 255; }},
      {"pixel format wider than the rows", [=](Bytes& b) { b[afterPalette + 8] = Byte(ieRGB48); }},
      {"row alignment 0", [=](Bytes& b) { PutI32(b, afterPalette + 51, 0); }},
      {"row alignment 7", [=](Bytes& b) { PutI32(b, afterPalette + 51, 7); }},
      {"row alignment -32", [=](Bytes& b) { PutI32(b, afterPalette + 51, -32); }},
      {"row alignment 1 << 20", [=](Bytes& b) { PutI32(b, afterPalette + 51, 1 << 20); }},
      {"alpha flag without alpha rows", [](Bytes& b) { b.resize(868); }},
  };
  // Each case damages its own copy of the good block. Some fields are valid in themselves and fail
  // only against the data: ieRGB48 needs rows of 32 bytes, 96 in all, but only 50 bytes follow the
  // header.
  for (const auto& c : cases) {
    Bytes raw = good;
    c.damage(raw);
    TIEBitmap b;
    MakeImage(b, ie24RGB, 2, 2, false, false, 99);
    // Same arguments and seed as b, so it is an equal image to compare with after both failed
    // loads.
    TIEBitmap before;
    MakeImage(before, ie24RGB, 2, 2, false, false, 99);
    EXPECT_FALSE(LoadRAWFromBuffer(b, raw.data(), Int64(raw.size()))) << c.name;
    ExpectSameImage(before, b);
    // The same through a stream.
    TMemoryStream s;
    s.WriteBuffer(raw.data(), Integer(raw.size()));
    s.SetPosition(0);
    EXPECT_FALSE(LoadRAWFromStream(b, &s)) << c.name;
    ExpectSameImage(before, b);
  }
}

TEST(IEBitmapRaw, EveryTruncationFails) {
  TIEBitmap a;
  MakeImage(a, ie8p, 5, 3, true, false, 8);
  const Bytes good = Save(a);
  // Tries each length from 0 to one byte short, so a missing final flag byte fails as surely as a
  // missing tag. The width of 0 shows that the empty image was not half built.
  for (std::size_t n = 0; n < good.size(); ++n) {
    TIEBitmap b;
    ASSERT_FALSE(LoadRAWFromBuffer(b, good.data(), Int64(n))) << n;
    EXPECT_EQ(b.GetWidth(), 0) << n;
  }
  TIEBitmap b;
  EXPECT_TRUE(LoadRAWFromBuffer(b, good.data(), Int64(good.size())));
}

TEST(IEBitmapRaw, TruncatedInsideACompressionStreamFails) {
  TIEBitmap a;
  MakeImage(a, ie24RGB, 40, 30, true, false, 10);
  const Bytes raw = Save(a);
  for (std::size_t cut : {std::size_t(50), raw.size() / 2, raw.size() - 1}) {
    TMemoryStream file;
    {
      TZCompressionStream z(&file, TZCompressionLevel::zcDefault);
      // Only the first part of the block is compressed, but the compressed data itself ends
      // properly. The loader therefore meets an early end of data, not a broken stream: inside the
      // header at 50, in the pixel rows at half, and before the last byte.
      z.WriteBuffer(raw.data(), Integer(cut));
    }
    file.SetPosition(0);
    TZDecompressionStream u(&file);
    TIEBitmap b;
    EXPECT_FALSE(LoadRAWFromStream(b, &u)) << cut;
    EXPECT_EQ(b.GetWidth(), 0);
  }
  // A huge claim with almost no data behind it: refused without building the image.
  Bytes head(raw.begin(), raw.begin() + 75);
  // Without a palette the width is at 20 and the height at 24. The claim is 20000 * 20000 * 3 =
  // 1.2 billion bytes, with 1000 bytes behind it.
  PutI32(head, 20, 20000);
  PutI32(head, 24, 20000);
  head.insert(head.end(), 1000, 0);
  TMemoryStream file;
  {
    TZCompressionStream z(&file, TZCompressionLevel::zcDefault);
    z.WriteBuffer(head.data(), Integer(head.size()));
  }
  file.SetPosition(0);
  TZDecompressionStream u(&file);
  TIEBitmap b;
  EXPECT_FALSE(LoadRAWFromStream(b, &u));
}

TEST(IEBitmapRaw, BufferSaveNeedsRoom) {
  TIEBitmap a;
  MakeImage(a, ie8g, 6, 6, true, false, 12);
  Bytes buf(std::size_t(CalcRAWSize(a)));
  SaveRAWToBuffer(a, buf.data(), Int64(buf.size()));
  EXPECT_EQ(buf, Save(a));
  // The buffer must hold the whole block: 75 + 48 + 1 + 48 + 1 = 173 bytes here. One byte less
  // raises EWriteError instead of writing past the end or returning a short block.
  EXPECT_THROW(SaveRAWToBuffer(a, buf.data(), Int64(buf.size()) - 1), EWriteError);
}
