// The GIF LZW coder: round trips over every code size, interlaced row order, table clears (also
// deferred ones), data that ends early, and the damaged code streams it must refuse without reading
// past its data or its table.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "CodecTestKit.h"
#include "image/codecs/gif/GifLzw.h"
#include "image/params/IOSettings.h"
#include "platform/rtl/MemoryStream.h"

namespace {

TBytes Encode(const TBytes& Indexes, Integer W, Integer H, bool Interlaced, Integer Bits) {
  TMemoryStream s;
  GifLzwEncode(s, H, W, Interlaced, Indexes.data(), Bits);
  const Byte* m = static_cast<const Byte*>(s.Memory());
  return TBytes(m, m + s.Size());
}

// Decodes Data (followed by Tail) and answers the indexes; Ok and the stream position come back too.
struct TDecoded {
  bool Ok;
  Int64 Position;
  TBytes Indexes;
};
TDecoded LzwTestDecode(TBytes Data, Integer W, Integer H, bool Interlaced, Byte Fill = 0xEE) {
  TCustomMemoryStream s(Data.data(), static_cast<Int64>(Data.size()));
  TDecoded d;
  d.Indexes.assign(static_cast<size_t>(W) * H, Fill);
  d.Ok = GifLzwDecode(s, H, W, Interlaced, d.Indexes.data());
  d.Position = s.Position();
  return d;
}

// Writes codes of the given widths least significant bit first, as sub-blocks after a code size.
class TCodeWriter {
 public:
  void Put(Integer Code, Integer Width) {
    FAcc |= static_cast<Cardinal>(Code) << FBits;
    FBits += Width;
    while (FBits >= 8) {
      FBytes.push_back(static_cast<Byte>(FAcc));
      FAcc >>= 8;
      FBits -= 8;
    }
  }
  TBytes Finish(Byte MinCodeSize) {
    if (FBits) FBytes.push_back(static_cast<Byte>(FAcc));
    TBytes out = {MinCodeSize};
    for (size_t p = 0; p < FBytes.size(); p += 255) {
      const size_t n = std::min<size_t>(255, FBytes.size() - p);
      out.push_back(static_cast<Byte>(n));
      out.insert(out.end(), FBytes.begin() + static_cast<std::ptrdiff_t>(p), FBytes.begin() + static_cast<std::ptrdiff_t>(p + n));
    }
    out.push_back(0);
    return out;
  }

 private:
  TBytes FBytes;
  Cardinal FAcc = 0;
  Integer FBits = 0;
};

TEST(GifLzw, RoundTripsEveryDepthAndLayout) {
  std::mt19937 rnd(5);
  for (Integer bits = 1; bits <= 8; ++bits)
    for (bool interlaced : {false, true})
      for (auto [w, h] : {std::pair{1, 1}, std::pair{7, 3}, std::pair{300, 211}, std::pair{1, 17}}) {
        TBytes idx(static_cast<size_t>(w) * h);
        // Runs and noise, so that the table fills and is cleared on the large picture.
        for (size_t i = 0; i < idx.size(); ++i)
          idx[i] = static_cast<Byte>((i % 97 < 40 ? (i / 97) : rnd()) & ((1 << bits) - 1));
        TBytes data = Encode(idx, w, h, interlaced, bits);
        ASSERT_EQ(data[0], std::max(bits, 2));  // a 1-bit image is coded with code size 2
        ASSERT_EQ(data.back(), 0);
        data.push_back(0x3B);  // the stream goes on after the image data
        const TDecoded d = LzwTestDecode(data, w, h, interlaced);
        ASSERT_TRUE(d.Ok) << bits << " " << w << "x" << h;
        EXPECT_EQ(d.Position, Int64(data.size() - 1));
        ASSERT_EQ(d.Indexes, idx) << bits << " " << w << "x" << h << " " << interlaced;
      }
}

TEST(GifLzw, OneBitImageStartsWithThreeBitCodes) {
  const TBytes idx = {1, 0, 1, 1};
  const TBytes data = Encode(idx, 4, 1, false, 1);
  ASSERT_GE(data.size(), 3u);
  EXPECT_EQ(data[0], 2);
  // First code: clear (4) in 3 bits, then the first pixel (1) in 3 bits.
  EXPECT_EQ(data[2] & 7, 4);
  EXPECT_EQ((data[2] >> 3) & 7, 1);
}

TEST(GifLzw, InterlacedRowsGoInPassOrder) {
  // Row r of the stored data holds the value r; decoded interlaced, image row y receives stored
  // row k where the order is 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
  TBytes stored;
  for (Byte r = 0; r < 10; ++r) stored.insert(stored.end(), 3, r);
  const TDecoded d = LzwTestDecode(Encode(stored, 3, 10, false, 4), 3, 10, true);
  ASSERT_TRUE(d.Ok);
  const int order[] = {0, 8, 4, 2, 6, 1, 3, 5, 7, 9};
  for (int k = 0; k < 10; ++k) EXPECT_EQ(d.Indexes[order[k] * 3], k) << "row " << order[k];
}

// Code size 2: clear 4, end 5, first free 6. Writes a clear and then Count codes of 0 with the
// decoder's widths (each code after the first adds an entry).
void FillTable(TCodeWriter& Out, Integer Count, Integer& Width, Integer& NextFree) {
  Width = 3;
  NextFree = 6;
  Out.Put(4, Width);
  for (Integer i = 0; i < Count; ++i) {
    Out.Put(0, Width);
    if (i == 0) continue;
    ++NextFree;
    if (NextFree == (1 << Width) && Width < 12) ++Width;
  }
}

TEST(GifLzw, FullTableGoesOnWithOrWithoutAClearCode) {
  // 4090 entries (6 .. 4095) fill the table. An encoder may clear it at once, or keep coding with
  // the full table and clear later (the deferred clear): the table stays as it is until then.
  for (bool clear : {true, false}) {
    TCodeWriter w;
    Integer width, nextFree;
    FillTable(w, 4091, width, nextFree);
    ASSERT_EQ(nextFree, 4096);
    if (clear) {
      w.Put(4, 12);
      w.Put(1, 3);
      w.Put(5, 3);
    } else {
      w.Put(0, 12);
      w.Put(7, 12);  // entry 7 still stands for two zeros
      w.Put(4, 12);  // the deferred clear: codes are 3 bits wide again
      w.Put(1, 3);
      w.Put(5, 3);
    }
    const TBytes data = w.Finish(2);
    const Integer pixels = clear ? 4092 : 4095;
    const TDecoded d = LzwTestDecode(data, pixels, 1, false);
    EXPECT_TRUE(d.Ok) << clear;
    EXPECT_EQ(d.Position, Int64(data.size())) << clear;
    EXPECT_EQ(d.Indexes, [&] {
      TBytes expected(static_cast<size_t>(pixels), 0);
      expected.back() = 1;
      return expected;
    }()) << clear;
  }
  // A code beyond the table is still refused, after a full table too.
  TCodeWriter w;
  Integer width, nextFree;
  FillTable(w, 4000, width, nextFree);
  w.Put(nextFree + 1, width);
  const TDecoded bad = LzwTestDecode(w.Finish(2), 4096, 1, false);
  EXPECT_FALSE(bad.Ok);
  EXPECT_EQ(bad.Position, 0);
}

TEST(GifLzw, EncoderClearsAFullTableAndTheDecoderFollows) {
  // 8-bit noise makes a new entry at almost every pixel: thousands of clears.
  std::mt19937 rnd(9);
  TBytes idx(200000);
  for (auto& b : idx) b = static_cast<Byte>(rnd());
  const TDecoded d = LzwTestDecode(Encode(idx, 500, 400, false, 8), 500, 400, false);
  ASSERT_TRUE(d.Ok);
  EXPECT_EQ(d.Indexes, idx);
}

TEST(GifLzw, DamagedCodeStreams) {
  enum TOutcome { Refused, Partial, Whole };  // put back / data ends first / every pixel
  struct TCase {
    const char* Name;
    TBytes Data;
    TOutcome Outcome;
    Integer Pixels = 16;
  };
  std::vector<TCase> cases;
  for (Byte size : {0, 1, 9, 10}) cases.push_back({"code size", {size, 1, 0x00, 0}, Refused});
  {
    TCodeWriter w;  // a code two beyond the next free code
    w.Put(4, 3);
    w.Put(1, 3);
    w.Put(7, 3);
    cases.push_back({"beyond the table", w.Finish(2), Refused});
  }
  {
    TCodeWriter w;  // an end code straight after a clear while data remains
    w.Put(4, 3);
    w.Put(5, 3);
    for (int i = 0; i < 8; ++i) w.Put(1, 3);
    cases.push_back({"end after clear", w.Finish(2), Refused});
  }
  {
    TCodeWriter w;  // the code that is being defined (KwKwK) is fine
    w.Put(4, 3);
    w.Put(1, 3);
    w.Put(6, 3);
    w.Put(5, 3);
    cases.push_back({"kwkwk", w.Finish(2), Whole, 3});
  }
  cases.push_back({"no data", {2, 0}, Partial});
  cases.push_back({"no terminator", {2, 2, 0x0C, 0x00}, Partial});
  cases.push_back({"sub-block past the end", {2, 200, 0x4C, 0x01}, Partial});
  for (const auto& c : cases) {
    const TDecoded d = LzwTestDecode(c.Data, c.Pixels, 1, false);
    EXPECT_EQ(d.Ok, c.Outcome == Whole) << c.Name;
    if (c.Outcome == Refused)
      EXPECT_EQ(d.Position, 0) << c.Name;
    else
      EXPECT_EQ(d.Position, Int64(c.Data.size())) << c.Name;
  }
  // Data that ends early leaves the rest of the buffer as it was, and more data than pixels is
  // dropped instead of written past the buffer.
  TCodeWriter w;
  w.Put(4, 3);
  w.Put(1, 3);
  const TDecoded part = LzwTestDecode(w.Finish(2), 4, 4, false);
  EXPECT_FALSE(part.Ok);
  EXPECT_EQ(part.Indexes[0], 1);
  EXPECT_EQ(part.Indexes[1], 0xEE);
  const TBytes big(1000, 3);
  const TDecoded over = LzwTestDecode(Encode(big, 1000, 1, false, 2), 10, 2, false);
  EXPECT_TRUE(over.Ok);
  EXPECT_EQ(over.Indexes, TBytes(20, 3));
}

TEST(GifLzw, InstalledAsTheDefaultThatParameterSetsCopy) {
  IOInitializeSettings();
  EXPECT_EQ(IEDefGIFLZWDecompress, nullptr);
  GifInstallLzwCoders();
  EXPECT_EQ(IEDefGIFLZWDecompress, &GifLzwDecode);
  EXPECT_EQ(IEDefGIFLZWCompress, &GifLzwEncode);
}

}  // namespace
