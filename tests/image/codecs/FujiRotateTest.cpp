// SuperCCD rotation: a small image turned as the index arithmetic places and averages its pixels,
// and the first rows that leave nothing to turn.
#include <gtest/gtest.h>

#include <vector>

#include "image/codecs/camraw/CameraRawCodec.h"
#include "image/model/bitmap/IEBitmap.h"

namespace {

// Grey pixels: every channel holds the value (times Scale in the 48-bit image).
void Fill(TIEBitmap& Bmp, TIEPixelFormat Format, const std::vector<std::vector<Integer>>& Rows, Integer Scale) {
  const Integer h = Integer(Rows.size()), w = Integer(Rows[0].size());
  Bmp.Allocate(w, h, Format);
  for (Integer y = 0; y < h; ++y)
    for (Integer x = 0; x < w; ++x)
      for (Integer c = 0; c < 3; ++c) {
        if (Format == ieRGB48) reinterpret_cast<Word*>(Bmp.GetScanline(y))[x * 3 + c] = Word(Rows[y][x] * Scale);
        else Bmp.GetScanline(y)[x * 3 + c] = Byte(Rows[y][x]);
      }
}

std::vector<std::vector<Integer>> Channel(TIEBitmap& Bmp, Integer C) {
  std::vector<std::vector<Integer>> out(Bmp.GetHeight());
  for (Integer y = 0; y < Bmp.GetHeight(); ++y)
    for (Integer x = 0; x < Bmp.GetWidth(); ++x)
      out[y].push_back(Bmp.GetPixelFormat() == ieRGB48 ? reinterpret_cast<Word*>(Bmp.GetScanline(y))[x * 3 + C]
                                                       : Bmp.GetScanline(y)[x * 3 + C]);
  return out;
}

// Row 0 black at its ends: i = 1, b = 5, so N = 4 and M = 2 x 6 - 2 - 4 = 6.
const std::vector<std::vector<Integer>> Source = {
    {0, 10, 20, 30, 40, 0},     {60, 61, 62, 63, 64, 65}, {70, 71, 72, 73, 74, 75},
    {80, 81, 82, 83, 84, 85}, {90, 91, 92, 93, 94, 95}};
// Worked out from the placement (row x + y - b + 6, column (x - y + N - 1) div 2), the averages of
// four neighbours at odd positions and the copies from the row above where neither applies.
const std::vector<std::vector<Integer>> Turned = {
    {0, 0, 15, 0, 2, 0, 0, 0},       {0, 32, 60, 32, 10, 7, 0, 0},   {0, 70, 65, 61, 38, 20, 12, 0},
    {0, 77, 71, 66, 62, 43, 30, 0}, {0, 90, 71, 72, 62, 63, 30, 40}, {0, 0, 0, 0, 0, 0, 0, 0}};

TEST(FujiRotate, PixelsLandWhereTheIndexArithmeticPutsThem) {
  TIEBitmap b24, b48;
  Fill(b24, ie24RGB, Source, 1);
  FujiRotate24(b24);
  ASSERT_EQ(b24.GetPixelFormat(), ie24RGB);
  for (Integer c = 0; c < 3; ++c) EXPECT_EQ(Channel(b24, c), Turned) << c;
  // The same on 16-bit samples.
  Fill(b48, ieRGB48, Source, 1);
  FujiRotate48(b48);
  ASSERT_EQ(b48.GetPixelFormat(), ieRGB48);
  EXPECT_EQ(Channel(b48, 1), Turned);
}

TEST(FujiRotate, AFirstRowWithoutRoomLeavesTheImage) {
  const std::vector<std::vector<std::vector<Integer>>> cases = {
      {{0, 0, 0, 0}, {5, 6, 7, 8}},  // black: no width (N = 0)
      {{9, 0, 0, 0}, {5, 6, 7, 8}},  // only the first pixel lit: N = 0
      {{9, 9}, {5, 6}},              // narrow: M = 0
      {{0, 0, 9, 9}, {5, 6, 7, 8}},  // margin of half the row: M = 0
      {{0, 0, 0, 9}, {5, 6, 7, 8}},  // M negative
  };
  for (const auto& rows : cases) {
    SCOPED_TRACE(rows[0][0] * 1000 + rows[0][rows[0].size() - 1]);
    TIEBitmap b;
    Fill(b, ie24RGB, rows, 1);
    FujiRotate24(b);
    EXPECT_EQ(Channel(b, 0), rows);
    Fill(b, ieRGB48, rows, 100);
    FujiRotate48(b);
    EXPECT_EQ(b.GetWidth(), Integer(rows[0].size()));
    EXPECT_EQ(b.GetHeight(), Integer(rows.size()));
  }
  // Another pixel format is not touched.
  TIEBitmap grey;
  grey.Allocate(4, 2, ie8g);
  FujiRotate24(grey);
  EXPECT_EQ(grey.GetWidth(), 4);
}

}  // namespace
