// RLE8 and RLE4: hand-made streams for the rules no tool writes (RLE4, deltas, overlong rows), and
// the encoders against the decoders.
#include <gtest/gtest.h>

#include <random>

#include "CodecTestKit.h"
#include "image/codecs/bmp/BmpCodec.h"

namespace {

struct TRleRun {
  bool Ok;
  TIEBitmap Bmp;
};

// Decodes Data into a W x H ie8p image pre-filled with 99 (native indexes show what was written).
bool Decode(bool Four, int W, int H, const TBytes& Data, TIEBitmap& Bmp, int TopRow = 0, int PaletteCount = 256) {
  Bmp.Allocate(W, H, ie8p);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) Bmp.SetPixel8(x, y, 99);
  TIERGBTriple pal[256] = {};
  TIEAbortFlag aborting;
  TIEIOProgressRec p;
  p.Aborting = &aborting;
  return Four ? DecodeBmpRle4(Bmp, Data.data(), Integer(Data.size()), pal, PaletteCount, p, TopRow)
              : DecodeBmpRle8(Bmp, Data.data(), Integer(Data.size()), pal, PaletteCount, p, TopRow);
}

std::vector<int> Row(TIEBitmap& Bmp, int Y) {
  std::vector<int> r;
  for (int x = 0; x < Bmp.GetWidth(); ++x) r.push_back(Bmp.GetPixel8(x, Y));
  return r;
}

TEST(BmpRle, Rle8RunsAbsoluteRunsAndRows) {
  TIEBitmap b;
  // Bottom row: run of 2 x 5, absolute 3 pixels 1 2 3 (+pad); top row: run 5 x 7.
  ASSERT_TRUE(Decode(false, 5, 2, {2, 5, 0, 3, 1, 2, 3, 0, 0, 0, 5, 7, 0, 1}, b));
  EXPECT_EQ(Row(b, 1), (std::vector<int>{5, 5, 1, 2, 3}));
  EXPECT_EQ(Row(b, 0), (std::vector<int>{7, 7, 7, 7, 7}));
}

TEST(BmpRle, Rle4NibblesAndAbsoluteRun) {
  TIEBitmap b;
  // Run of 5 alternating 0xA, 0xB; then absolute 3 pixels 1,2,3 packed 0x12 0x30 (2 bytes, even: no pad).
  ASSERT_TRUE(Decode(true, 8, 1, {5, 0xAB, 0, 3, 0x12, 0x30, 0, 1}, b));
  EXPECT_EQ(Row(b, 0), (std::vector<int>{10, 11, 10, 11, 10, 1, 2, 3}));
}

TEST(BmpRle, OverlongRowsDropPixelsBeyondTheWidth) {
  for (bool four : {false, true}) {
    TIEBitmap b;
    ASSERT_TRUE(Decode(four, 3, 2, {5, Byte(four ? 0x12 : 4), 0, 0, 3, Byte(four ? 0x33 : 3), 0, 1}, b));
    EXPECT_EQ(Row(b, 1), (four ? std::vector<int>{1, 2, 1} : std::vector<int>{4, 4, 4}));
    EXPECT_EQ(Row(b, 0), (std::vector<int>{3, 3, 3}));  // the next row is untouched by the overflow
  }
}

TEST(BmpRle, DeltaMovesRightAndUp) {
  TIEBitmap b;
  // Column 5, delta (3, 0) continues at column 8; then delta (0, 1) goes one row towards the top.
  ASSERT_TRUE(Decode(false, 10, 2, {5, 1, 0, 2, 3, 0, 1, 2, 0, 2, 0, 1, 1, 3, 0, 1}, b));
  EXPECT_EQ(Row(b, 1), (std::vector<int>{1, 1, 1, 1, 1, 99, 99, 99, 2, 99}));
  EXPECT_EQ(Row(b, 0), (std::vector<int>{99, 99, 99, 99, 99, 99, 99, 99, 99, 3}));
}

// Damaged streams stop without writing outside the image and report the damage.
TEST(BmpRle, DamagedStreamsFailCleanly) {
  struct TCase {
    const char* Name;
    bool Four;
    TBytes Data;
  } cases[] = {
      {"delta beyond the last row", false, {0, 2, 0, 5, 1, 1}},
      {"delta beyond the last row, RLE4", true, {0, 2, 1, 200, 1, 0x11}},
      {"absolute run past the data", false, {0, 200, 1, 2, 3}},
      {"absolute run past the data, RLE4", true, {0, 200, 1}},
      {"data ends before the last row", false, {2, 1, 0, 0}},
      {"delta cut short", false, {0, 2, 1}},
      {"delta far right then pixels", false, {0, 2, 255, 0, 200, 7, 0, 0, 0, 0, 0, 0, 0, 1}},
      {"index beyond the palette", false, {3, 200, 0, 1}},
  };
  for (const auto& c : cases) {
    TIEBitmap b;
    const bool ok = Decode(c.Four, 4, 3, c.Data, b, 0, 16);
    if (std::string(c.Name) == "delta far right then pixels") {
      EXPECT_TRUE(ok) << c.Name;  // clipped, not damaged
      EXPECT_EQ(Row(b, 2), (std::vector<int>{99, 99, 99, 99}));
    } else {
      EXPECT_FALSE(ok) << c.Name;
    }
  }
}

TEST(BmpRle, TopDownDecodesFromTheTopRow) {
  TIEBitmap b;
  ASSERT_TRUE(Decode(false, 2, 2, {2, 1, 0, 0, 2, 2, 0, 1}, b, 1));
  EXPECT_EQ(Row(b, 0), (std::vector<int>{1, 1}));
  EXPECT_EQ(Row(b, 1), (std::vector<int>{2, 2}));
}

TEST(BmpRle, EncodersRoundTripAndFollowTheLiteralRules) {
  // One pixel RLE8 -> 1,v; two -> two pairs; three or more -> absolute run padded to even.
  Byte out[64];
  const Byte one[] = {7};
  EXPECT_EQ(TBytes(out, out + EncodeBmpRle8Row(one, 1, out)), (TBytes{1, 7, 0, 0}));
  const Byte two[] = {7, 8};
  EXPECT_EQ(TBytes(out, out + EncodeBmpRle8Row(two, 2, out)), (TBytes{1, 7, 1, 8, 0, 0}));
  const Byte three[] = {7, 8, 9, 9, 9};
  EXPECT_EQ(TBytes(out, out + EncodeBmpRle8Row(three, 5, out)), (TBytes{1, 7, 1, 8, 3, 9, 0, 0}));
  const Byte lit[] = {1, 2, 3};
  EXPECT_EQ(TBytes(out, out + EncodeBmpRle8Row(lit, 3, out)), (TBytes{0, 3, 1, 2, 3, 0, 0, 0}));
  EXPECT_EQ(TBytes(out, out + EncodeBmpRle4Row(lit, 3, out)), (TBytes{0, 3, 0x12, 0x30, 0, 0}));
  EXPECT_EQ(TBytes(out, out + EncodeBmpRle4Row(two, 2, out)), (TBytes{2, 0x78, 0, 0}));

  std::mt19937 rng(5);
  for (int trial = 0; trial < 200; ++trial) {
    const bool four = trial % 2;
    const int w = 1 + int(rng() % 700);
    std::vector<Byte> idx(w);
    const int alphabet = trial % 3 == 0 ? 2 : (four ? 16 : 256);
    for (auto& v : idx) v = Byte(rng() % 5 == 0 ? rng() % alphabet : (idx.empty() ? 0 : v));
    for (int i = 1; i < w; ++i)
      if (rng() % 3) idx[i] = idx[i - 1];
    for (auto& v : idx) v = Byte(v % alphabet);
    std::vector<Byte> enc(BmpRleRowCapacity(w));
    const int n = four ? EncodeBmpRle4Row(idx.data(), w, enc.data()) : EncodeBmpRle8Row(idx.data(), w, enc.data());
    ASSERT_LE(n, BmpRleRowCapacity(w));
    TBytes data(enc.begin(), enc.begin() + n);
    data.push_back(0), data.push_back(1);
    TIEBitmap b;
    ASSERT_TRUE(Decode(four, w, 1, data, b));
    for (int x = 0; x < w; ++x) ASSERT_EQ(b.GetPixel8(x, 0), idx[x]) << "trial " << trial << " x " << x;
  }
}

}  // namespace
