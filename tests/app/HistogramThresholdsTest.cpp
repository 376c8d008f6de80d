#include <gtest/gtest.h>

#include "RgbBuffer.h"
#include "TestHost.h"
#include "app/measure/HistogramThresholds.h"
#include "platform/rtl/CodePage.h"

namespace {

// A picture whose pixels have the given grey levels, in equal numbers, one level per row.
TRgbBuffer GreyLevels(std::initializer_list<int> levels, int perLevel = 6) {
  TRgbBuffer b(perLevel, static_cast<int>(levels.size()));
  int y = 0;
  for (int v : levels) {
    for (int x = 0; x < perLevel; ++x) b.At(x, y)[0] = b.At(x, y)[1] = b.At(x, y)[2] = static_cast<Byte>(v);
    ++y;
  }
  return b;
}

Byte Valley(TRgbBuffer b) {
  TTestHost host;
  return ValleyThresholdRows(b.RowSource(), b.Width, b.Height, host);
}
Byte Iterative(TRgbBuffer b) {
  TTestHost host;
  return IterativeThresholdRows(b.RowSource(), b.Width, b.Height, host);
}

}  // namespace

TEST(OptimalHistogram, SearchesOnEmptyAndTiedBins) {
  TOptimalHistogram h;
  EXPECT_EQ(h.FirstBin(), 255);
  EXPECT_EQ(h.LastBin(), 0);
  EXPECT_EQ(h.Peak(10, 20), 10);   // all empty: the start
  EXPECT_EQ(h.Peak(20, 10), 20);   // B < A: A
  EXPECT_EQ(h.Valley(20, 10), 10); // B < A: B
  EXPECT_EQ(h.Mean(0, 255), 0);
  h.Bins[12] = 5;
  h.Bins[15] = 5;
  h.Bins[13] = 2;
  EXPECT_EQ(h.FirstBin(), 12);
  EXPECT_EQ(h.LastBin(), 15);
  EXPECT_EQ(h.Peak(10, 20), 12);   // the first of two equal peaks
  EXPECT_EQ(h.Valley(12, 15), 14); // the first empty bin
  EXPECT_EQ(h.Mean(15, 12), 0);
  EXPECT_EQ(h.Mean(12, 15), (12 * 5 + 13 * 2 + 15 * 5) / 12);
}

// Some 40 Mpx, half at 200 and half at 255: the weighted sum passes 2^32 and must not wrap.
TEST(OptimalHistogram, MeanOfALargeScanDoesNotWrap) {
  TOptimalHistogram h;
  h.Bins[200] = 20'000'000;
  h.Bins[255] = 20'000'000;
  EXPECT_EQ(h.Mean(0, 255), 227);
}

TEST(HistogramThresholds, UniformImages) {
  for (int b : {0, 1, 77, 128, 254, 255}) {
    SCOPED_TRACE(b);
    EXPECT_EQ(Valley(GreyLevels({b})), b == 255 ? 255 : b + 1);
    EXPECT_EQ(Iterative(GreyLevels({b})), b == 255 ? 255 : b / 2);
  }
}

TEST(HistogramThresholds, TwoLevels) {
  EXPECT_EQ(Valley(GreyLevels({40, 200})), 41);
  TTestHost host;
  TRgbBuffer b = GreyLevels({40, 200});
  EXPECT_EQ(IterativeThresholdRows(b.RowSource(), b.Width, b.Height, host), 120);
  EXPECT_EQ(host.Calls, 2 + 1);  // one per row, then one iteration
  EXPECT_EQ(host.ProgressLog, (std::vector<int>{0, 50}));
}

TEST(HistogramThresholds, BrightnessIsTheChannelMean) {
  TRgbBuffer b(4, 1);
  for (int x = 0; x < 4; ++x) {
    b.At(x, 0)[0] = 10;  // (10 + 20 + 32) div 3 = 20
    b.At(x, 0)[1] = 20;
    b.At(x, 0)[2] = 32;
  }
  TOptimalHistogram h;
  TTestHost host;
  EXPECT_TRUE(BrightnessHistogramRows(b.RowSource(), 4, 1, h, host));
  EXPECT_EQ(h.Bins[20], 4u);
}

TEST(HistogramThresholds, AbortDuringHistogramGivesZero) {
  TRgbBuffer b = GreyLevels({40, 200, 90, 30});
  TTestHost host(2);
  EXPECT_EQ(ValleyThresholdRows(b.RowSource(), b.Width, b.Height, host), 0);
  EXPECT_EQ(host.Calls, 2);
  TTestHost host2(4);  // the last row: the histogram is complete but the flag is set
  EXPECT_EQ(IterativeThresholdRows(b.RowSource(), b.Width, b.Height, host2), 0);
}

TEST(HistogramThresholds, AbortDuringIterationGivesTheLastValue) {
  TRgbBuffer b = GreyLevels({10, 10, 10, 10, 100, 250});
  TOptimalHistogram h;
  TTestHost counting;
  BrightnessHistogramRows(b.RowSource(), b.Width, b.Height, h, counting);
  const Byte start = static_cast<Byte>(h.Mean(h.FirstBin(), h.LastBin()));
  const Byte finished = IterativeFromHistogram(h, counting);
  ASSERT_NE(start, finished);  // the picture needs more than one step
  TTestHost host(b.Height + 1);
  EXPECT_EQ(IterativeThresholdRows(b.RowSource(), b.Width, b.Height, host), start);
}

namespace {

struct TEntropyCase {
  TRgbBuffer Image;
  TIEMask Mask;
  TEntropyCase(int w, int h) : Image(w, h) { Mask.AllocateBits(w, h, 1); }
  void Put(int x, int y, Byte green, bool masked) {
    Image.At(x, y)[1] = green;
    if (masked) Mask.SetPixel(x, y, 1);
  }
  Integer Run(TChartData* chart = nullptr, TTestHost* h = nullptr) {
    TTestHost own;
    TTestHost& host = h ? *h : own;
    return EntropyThresholdRows(Image.RowSource(), Image.Width, Image.Height, Mask, host,
                                [&](const TChartData& d) {
                                  if (chart) *chart = d;
                                });
  }
};

}  // namespace

// Two classes of two neighbouring greens each: every s between them has the same entropy, and the
// first one wins. Pixels outside the mask play no part.
TEST(EntropyThreshold, FirstBestBetweenTwoClasses) {
  TEntropyCase c(5, 4);
  const Byte greens[] = {40, 41, 200, 201, 250};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) c.Put(x, y, greens[x], x < 4);
  TChartData chart;
  TTestHost host;
  EXPECT_EQ(c.Run(&chart, &host), 42);
  EXPECT_EQ(host.Calls, 4 + 255);  // a row each, then a candidate each
  EXPECT_EQ(host.ProgressLog, (std::vector<int>{0, 33, 66, 100}));
  ASSERT_EQ(chart.Points.size(), 256u);
  EXPECT_EQ(chart.Title, "Уровень распознавания: 42"_cp1251);
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(chart.Points[i].X, i);
    EXPECT_EQ(chart.Points[i].Color, i < 42 ? clChartRed : clChartYellow);
  }
  EXPECT_EQ(chart.Points[250].Y, 0);
  EXPECT_EQ(chart.Points[41].Y, 4);
}

TEST(EntropyThreshold, OneGreenValueOrNoPixelsGives128) {
  for (Byte v : {Byte(90), Byte(200)}) {
    TEntropyCase c(3, 2);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) c.Put(x, y, v, true);
    TChartData chart;
    EXPECT_EQ(c.Run(&chart), 128);
    EXPECT_EQ(chart.Points[v].Y, 6);
    EXPECT_EQ(chart.Points[v].Color, v < 128 ? clChartRed : clChartYellow);
  }
  TEntropyCase empty(3, 1);  // an empty mask, and a single row
  TChartData chart;
  TTestHost host;
  EXPECT_EQ(empty.Run(&chart, &host), 128);
  EXPECT_EQ(chart.Points.size(), 256u);
  EXPECT_EQ(host.ProgressLog, (std::vector<int>{100}));
}
