// The resampling dispatcher, the nearest-pixel scaler of every format and the transparent pixels.
#include <gtest/gtest.h>

#include "IEBitmapTestUtil.h"
#include "image/model/resample/IEResampleDispatch.h"
#include "image/model/core/IEUtils.h"

namespace {
// The destination columns' source columns, read back from a 1-row image whose pixel x holds x + 1.
std::vector<Integer> SourceColumns(TIEPixelFormat Format, Integer From, Integer To, TIELocation Location) {
  // Each source byte encodes its own origin: byte i of pixel x holds x + 1 + 16 * i, so a pixel
  // put together from the wrong bytes shows as well as a wrong column. The callers' largest From
  // is 5, which keeps the values far below 255, where they would wrap.
  auto src = MakeAt(Location, From, 1, Format);
  auto dst = MakeAt(Location, To, 1, Format);
  for (Integer x = 0; x < From; ++x) {
    Byte* row = src->GetScanline(0);
    const Integer bytes = src->GetBitCount() / 8;
    for (Integer i = 0; i < bytes; ++i) row[x * bytes + i] = static_cast<Byte>(x + 1 + i * 16);
  }
  IEResampleNearest(*src, *dst, nullptr, nullptr);
  std::vector<Integer> columns;
  const Integer bytes = dst->GetBitCount() / 8;
  for (Integer x = 0; x < To; ++x) {
    const Byte* row = dst->GetScanline(0);
    for (Integer i = 1; i < bytes; ++i) EXPECT_EQ(row[x * bytes + i], row[x * bytes] + i * 16) << "byte " << i;
    // Taking off the 1 added above gives the column. A destination byte left at zero comes out as
    // -1 and can't pass for column 0.
    columns.push_back(row[x * bytes] - 1);
  }
  return columns;
}
}  // namespace

class IEResampleDispatch : public ::testing::TestWithParam<TIELocation> {};
// The generator names each instance after its location; gtest needs these suffixes to be unique
// and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Locations, IEResampleDispatch, ::testing::Values(ieMemory, ieFile),
                         [](const auto& info) { return std::string(LocationName(info.param)); });

TEST_P(IEResampleDispatch, NearestTakesTruncatedColumnsInEveryFormatOfWholeBytes) {
  // One-bit images can't go through SourceColumns, whose bit count / 8 would be 0 bytes a pixel;
  // they have their own test below.
  for (TIEPixelFormat f : {ie8p, ie8g, ie16g, ie24RGB, ie32f, ieCMYK, ieRGB48, ieCIELab}) {
    SCOPED_TRACE(int(f));
    EXPECT_EQ(SourceColumns(f, 4, 2, GetParam()), (std::vector<Integer>{0, 2}));
    EXPECT_EQ(SourceColumns(f, 2, 4, GetParam()), (std::vector<Integer>{0, 0, 1, 1}));
    // Column x reads x * 5 / 3 truncated: 0, 1.67 and 3.33 give 0, 1 and 3, where rounding would
    // give 2 in the middle.
    EXPECT_EQ(SourceColumns(f, 5, 3, GetParam()), (std::vector<Integer>{0, 1, 3}));
  }
}

// Rows wide enough for the shuffled blocks, in every pixel size, against the rule pixel by pixel.
TEST_P(IEResampleDispatch, NearestOfWideRowsFollowsThePlainRuleByteForByte) {
  struct TCase {
    TIEPixelFormat Format;
    Integer SW, SH, DW, DH;
  };
  // The reductions to about half, such as 201 to 100, read exactly every second pixel. The uneven
  // steps come from 97 to 211, which repeats pixels, and 250 to 99, which starts 0, 2, 5.
  for (const TCase c : {TCase{ie24RGB, 201, 9, 100, 5}, {ie24RGB, 97, 7, 211, 4}, {ie8g, 131, 5, 65, 3},
                        {ie16g, 77, 3, 38, 3}, {ie32f, 59, 4, 29, 5}, {ieRGB48, 45, 3, 22, 2}, {ie24RGB, 250, 3, 99, 2}}) {
    SCOPED_TRACE(testing::Message() << int(c.Format) << ": " << c.SW << " x " << c.SH << " -> " << c.DW << " x " << c.DH);
    auto src = MakeAt(GetParam(), c.SW, c.SH, c.Format);
    auto dst = MakeAt(GetParam(), c.DW, c.DH, c.Format);
    const Integer bytes = src->GetBitCount() / 8;
    for (Integer y = 0; y < c.SH; ++y)
      for (Integer x = 0; x < c.SW * bytes; ++x) src->GetScanline(y)[x] = PatternByte(x, y);
    IEResampleNearest(*src, *dst, nullptr, nullptr);
    for (Integer y = 0; y < c.DH; ++y) {
      // Rows truncate as columns do: 9 rows to 5 read 0, 1, 3, 5 and 7.
      const Integer sy = y * c.SH / c.DH;
      // The expected offset truncates to a whole pixel before multiplying by its bytes. For 250 to
      // 99 in 24 bits, x = 1 gives pixel 2, byte 6; multiplying first would give byte 7, inside a
      // pixel.
      std::vector<Byte> want, got(dst->GetScanline(y), dst->GetScanline(y) + c.DW * bytes);
      for (Integer x = 0; x < c.DW; ++x)
        for (Integer k = 0; k < bytes; ++k) want.push_back(PatternByte(x * c.SW / c.DW * bytes + k, sy));
      ASSERT_EQ(got, want) << "row " << y;
    }
  }
}

TEST_P(IEResampleDispatch, NearestOfOneBitImagesSetsAndClearsEveryBitAndTakesRowsByTruncation) {
  auto src = MakeAt(GetParam(), 11, 3, ie1g);
  src->Fill(0);
  // Rows 0 and 2 stay black, so only destination rows 2 and 3 may hold white, in column pairs 0-1,
  // 4-5 and so on.
  for (Integer x = 0; x < 11; x += 2) src->SetPixelBit(x, 1, true);  // row 1: even columns white
  auto dst = MakeAt(GetParam(), 22, 6, ie1g);
  dst->Fill(1);  // stale white bits must be cleared
  std::vector<Integer> progress;
  IEResampleNearest(*src, *dst, nullptr, [&](TObject*, Integer p) { progress.push_back(p); });
  for (Integer y = 0; y < 6; ++y)
    for (Integer x = 0; x < 22; ++x) EXPECT_EQ(dst->GetPixelBit(x, y), y / 2 == 1 && (x / 2) % 2 == 0) << x << "," << y;
  // Trunc(y * 100 / 6.5) after rows 0..5.
  EXPECT_EQ(progress, (std::vector<Integer>{0, 15, 30, 46, 61, 76}));
}

TEST_P(IEResampleDispatch, TransparentPixelsTurnGreyInTheSourceAndTheAlphaChannelIsScaled) {
  auto src = MakeAt(GetParam(), 4, 4, ie24RGB);
  for (Integer y = 0; y < 4; ++y)
    for (Integer x = 0; x < 4; ++x) {
      const bool hidden = x < 2;
      // Blue and grey both have equal red and green, and so does any blend of them; hidden red
      // that leaked into the filter would raise red alone.
      src->SetPixel24(x, y, hidden ? IECreateRGB(255, 0, 0) : IECreateRGB(0, 0, 255));
      src->SetAlpha(x, y, hidden ? 0 : 255);
    }
  src->GetAlphaChannel()->Full = false;
  auto dst = MakeAt(GetParam(), 8, 8, ie24RGB);
  // The source is modified by this call, so a caller that still needs the hidden colours must keep
  // a copy.
  IEResample(*src, *dst, rfTriangle, nullptr, nullptr);
  EXPECT_EQ(src->GetPixel24(0, 0), IECreateRGB(128, 128, 128));  // the source changed
  EXPECT_EQ(src->GetPixel24(3, 3), IECreateRGB(0, 0, 255));
  ASSERT_TRUE(dst->HasAlphaChannel());
  EXPECT_FALSE(dst->GetAlphaChannel()->Full);
  EXPECT_EQ(dst->GetAlpha(0, 0), 0);
  EXPECT_EQ(dst->GetAlpha(7, 7), 255);
  // No red reaches the visible side: the hidden pixels blend in as grey, red and green alike.
  for (Integer x = 0; x < 8; ++x) EXPECT_EQ(dst->GetPixel24(x, 3).rgbtRed, dst->GetPixel24(x, 3).rgbtGreen) << x;

  // Nearest: the alpha channel by nearest pixel, a Full flag copied.
  auto opaque = MakeAt(GetParam(), 4, 2, ie8g);
  opaque->GetAlphaChannel()->Full = true;
  auto small = MakeAt(GetParam(), 2, 1, ie8g);
  IEResample(*opaque, *small, rfNone, nullptr, nullptr);
  // An ASSERT, because the next lines go through the channel's pointer.
  ASSERT_TRUE(small->HasAlphaChannel());
  EXPECT_TRUE(small->GetAlphaChannel()->Full);
  EXPECT_EQ(small->GetAlphaChannel()->GetWidth(), 2);
}

TEST_P(IEResampleDispatch, FiltersGiveTwentyFourBitsForSourcesTheKernelsDoNotRead) {
  // A 1-bit source: 24-bit grey through a filter, 1-bit through a projection.
  auto bits = MakeAt(GetParam(), 4, 4, ie1g);
  bits->Fill(1);
  // Both destinations here start in the format opposite to the expected one, so a call that left
  // the format alone would fail.
  auto grey = MakeAt(GetParam(), 2, 2, ie1g);
  IEResample(*bits, *grey, rfTriangle, nullptr, nullptr);
  EXPECT_EQ(grey->GetPixelFormat(), ie24RGB);
  EXPECT_EQ(grey->GetPixel24(1, 1), IECreateRGB(255, 255, 255));
  auto projected = MakeAt(GetParam(), 2, 2, ie24RGB);
  IEResample(*bits, *projected, rfProjectBW, nullptr, nullptr);
  EXPECT_EQ(projected->GetPixelFormat(), ie1g);
  EXPECT_TRUE(projected->GetPixelBit(1, 1));

  // A palette image is read through its colours.
  auto pal = MakeAt(GetParam(), 4, 4, ie8p);
  pal->SetPaletteColor(5, IECreateRGB(10, 200, 30));
  // With one colour throughout, averaging can't change it, so the exact entry is expected;
  // filtering the indexes instead would yield values around 5.
  pal->Fill(5);
  auto dst = MakeAt(GetParam(), 2, 2, ie8p);
  IEResample(*pal, *dst, rfBilinear, nullptr, nullptr);
  EXPECT_EQ(dst->GetPixelFormat(), ie24RGB);
  EXPECT_EQ(dst->GetPixel24(1, 1), IECreateRGB(10, 200, 30));
}
