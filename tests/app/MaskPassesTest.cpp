#include <gtest/gtest.h>

#include "RgbBuffer.h"
#include "TestHost.h"
#include "app/measure/MaskPasses.h"
#include "app/measure/Percent.h"

namespace {

void SetRgb(TRgbBuffer& b, int x, int y, Byte r, Byte g, Byte bl) {
  b.At(x, y)[0] = bl;
  b.At(x, y)[1] = g;
  b.At(x, y)[2] = r;
}
bool IsRgb(TRgbBuffer& b, int x, int y, Byte r, Byte g, Byte bl) {
  return b.At(x, y)[0] == bl && b.At(x, y)[1] == g && b.At(x, y)[2] == r;
}

}  // namespace

TEST(Percent, TruncAndHalfToEven) {
  EXPECT_EQ(PercentTrunc(2, 3, -1), 66);
  EXPECT_EQ(PercentTrunc(5, 0, -1), -1);
  EXPECT_EQ(PercentRound(1, 200, -1), 0);  // 0.5
  EXPECT_EQ(PercentRound(3, 200, -1), 2);  // 1.5
  EXPECT_EQ(PercentRound(5, 200, -1), 2);  // 2.5
  EXPECT_EQ(PercentRound(2, 3, -1), 67);
  EXPECT_EQ(PercentRound(0, 0, -1), -1);
}

// Brightness above the threshold sets the pixel; equal does not; set pixels stay set; the box
// covers what was set; rows are visited from the last up.
TEST(MaskPasses, MaskPassAtAThreshold) {
  TRgbBuffer b(13, 5);
  SetRgb(b, 2, 1, 31, 30, 30);   // (91) div 3 = 30: not above 30
  SetRgb(b, 3, 1, 31, 31, 30);   // 92 div 3 = 30: not above
  SetRgb(b, 4, 1, 31, 31, 31);   // 31: above
  SetRgb(b, 11, 3, 255, 255, 255);
  TIEMask mask;
  mask.AllocateBits(13, 5, 1);
  mask.SetPixel(0, 4, 1);        // already set, stays
  TTestHost host;
  MaskPassRows(b.RowSource(), 13, 5, mask, 30, host);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 13; ++x) {
      const bool want = (x == 4 && y == 1) || (x == 11 && y == 3) || (x == 0 && y == 4);
      EXPECT_EQ(mask.IsPointInside(x, y), want) << x << "," << y;
    }
  EXPECT_EQ(mask.X1, 0);
  EXPECT_EQ(mask.Y1, 1);
  EXPECT_EQ(mask.X2, 11);
  EXPECT_EQ(mask.Y2, 4);
  EXPECT_EQ(host.ProgressLog, (std::vector<int>{0, 25, 50, 75, 100}));
}

TEST(MaskPasses, MaskPassOnAnEightBitMaskAndASingleRow) {
  TRgbBuffer b(3, 1, 200);
  TIEMask mask;
  mask.AllocateBits(3, 1, 8);
  mask.Fill(255);
  TTestHost host;
  MaskPassRows(b.RowSource(), 3, 1, mask, 100, host);
  EXPECT_EQ(mask.GetPixel(1, 0), 1);
  EXPECT_FALSE(mask.Full);
  EXPECT_EQ(host.ProgressLog, (std::vector<int>{100}));
}

TEST(MaskPasses, BlueGrey) {
  TRgbBuffer b(2, 2);
  SetRgb(b, 1, 1, 10, 20, 30);
  TTestHost host;
  BlueGreyPassRows(b.RowSource(), 2, 2, host);
  EXPECT_TRUE(IsRgb(b, 1, 1, 30, 30, 30));
  EXPECT_EQ(host.ProgressLog, (std::vector<int>{0, 100}));
}

// Whole bytes of the mask that are full, empty or mixed, and a tail past the last whole byte; a
// mask narrower than the picture leaves the rest outside.
TEST(MaskPasses, ClearOutsideMask) {
  TRgbBuffer b(21, 3, 77);
  TIEMask mask;
  mask.AllocateBits(19, 3, 1);
  for (int x = 0; x < 8; ++x) mask.SetPixel(x, 0, 1);
  for (int x : {9, 12, 17, 18}) mask.SetPixel(x, 1, 1);
  TTestHost host;
  ClearOutsideMaskRows(b.RowSource(), 21, 3, mask, host);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 21; ++x) {
      const Byte want = mask.IsPointInside(x, y) ? 77 : 0;
      EXPECT_TRUE(IsRgb(b, x, y, want, want, want)) << x << "," << y;
    }
  EXPECT_EQ(host.ProgressLog, (std::vector<int>{34, 67, 100}));
}

TEST(MaskPasses, SplitKernelsAtTheRecognitionThreshold) {
  TRgbBuffer b(4, 3);
  SetRgb(b, 1, 1, 9, 99, 9);    // green below 100: red
  SetRgb(b, 2, 1, 9, 100, 9);   // at 100: yellow
  SetRgb(b, 3, 1, 9, 50, 9);    // not masked
  TIEMask mask;
  mask.AllocateBits(4, 3, 1);
  mask.SetPixel(1, 1, 1);
  mask.SetPixel(2, 1, 1);
  TTestHost host;
  SplitKernelsRows(b.RowSource(), 4, 3, mask, 100, host);
  EXPECT_TRUE(IsRgb(b, 1, 1, 255, 0, 0));
  EXPECT_TRUE(IsRgb(b, 2, 1, 255, 255, 0));
  EXPECT_TRUE(IsRgb(b, 3, 1, 9, 50, 9));
  EXPECT_EQ(host.ProgressLog, (std::vector<int>{100}));  // a box of one row

  TIEMask none;
  none.AllocateBits(4, 3, 1);
  TTestHost quiet;
  SplitKernelsRows(b.RowSource(), 4, 3, none, 100, quiet);
  EXPECT_TRUE(quiet.ProgressLog.empty());
}

TEST(MaskPasses, PaintRemovedAreasBlue) {
  TRgbBuffer b(3, 2);
  SetRgb(b, 0, 0, 255, 0, 0);   // a kernel pixel stays
  SetRgb(b, 1, 0, 0, 40, 40);   // red 0: blue
  SetRgb(b, 2, 1, 0, 0, 0);     // not masked
  TIEMask mask;
  mask.AllocateBits(3, 2, 1);
  mask.SetPixel(0, 0, 1);
  mask.SetPixel(1, 0, 1);
  mask.SetPixel(1, 1, 1);
  TTestHost host;
  PaintRemovedAreasRows(b.RowSource(), 3, 2, mask, host);
  EXPECT_TRUE(IsRgb(b, 0, 0, 255, 0, 0));
  EXPECT_TRUE(IsRgb(b, 1, 0, 0, 0, 255));
  EXPECT_TRUE(IsRgb(b, 1, 1, 0, 0, 255));
  EXPECT_TRUE(IsRgb(b, 2, 1, 0, 0, 0));
  EXPECT_EQ(host.ProgressLog, (std::vector<int>{0, 100}));
}
