#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "RgbBuffer.h"
#include "TestHost.h"
#include "app/measure/MedianFilters.h"
#include "MedianReference.h"

namespace {

const TMedianVisit kVisits[] = {TMedianVisit::Histogram, TMedianVisit::Sorting};

void ExpectSameAsReference(const TRgbBuffer& source, int n, TMedianVisit visit, int abortAt = 0) {
  TRgbBuffer fast = source, slow = source;
  TTestHost fastHost(abortAt), slowHost(abortAt);
  MedianFilterRows(n, fast.RowSource(), fast.Width, fast.Height, visit, fastHost);
  ReferenceMedian(n, slow.RowSource(), slow.Width, slow.Height, visit, slowHost);
  ASSERT_EQ(fast.Data, slow.Data) << "N " << n << " visit " << int(visit) << " size " << source.Width
                                  << "x" << source.Height;
  EXPECT_EQ(fastHost.ProgressLog, slowHost.ProgressLog);
}

}  // namespace

// The fast filters against the window-by-window reference, every window size, both visits, on
// noise with many levels and on noise with few (long runs of equal values, many ties).
TEST(MedianFilters, MatchReferenceOnRandomImages) {
  for (int n = 3; n <= 17; n += 2)
    for (TMedianVisit visit : kVisits)
      for (int levels : {256, 3}) {
        ExpectSameAsReference(TRgbBuffer::Random(n + 23, n + 14, 1000 + n, levels), n, visit);
        if (HasFatalFailure()) return;
      }
}

// Images around the window size: one window, narrower or lower than a window, a line.
TEST(MedianFilters, MatchReferenceOnSmallImages) {
  const int sizes[][2] = {{5, 5}, {4, 4}, {3, 9}, {9, 3}, {1, 7}, {7, 1}, {2, 2}, {6, 5}, {5, 6}, {10, 4}};
  for (int n : {3, 5, 7})
    for (TMedianVisit visit : kVisits)
      for (auto& s : sizes) {
        ExpectSameAsReference(TRgbBuffer::Random(s[0], s[1], 7 * n + s[0], 256), n, visit);
        if (HasFatalFailure()) return;
      }
}

// Large enough for the channels to run on threads; an abort must stop them all after one row.
TEST(MedianFilters, MatchReferenceInParallelAndOnAbort) {
  const TRgbBuffer source = TRgbBuffer::Random(160, 120, 99, 16);
  ExpectSameAsReference(source, 9, TMedianVisit::Histogram);
  ExpectSameAsReference(source, 5, TMedianVisit::Sorting, 40);
  ExpectSameAsReference(TRgbBuffer::Random(40, 30, 5), 7, TMedianVisit::Histogram, 3);
}

namespace {

void Filter(TMedianVisit visit, int n, TIEBitmap& bmp, TMeasureHost& host) {
  if (visit == TMedianVisit::Histogram)
    HistogramMedian(static_cast<Byte>(n), bmp, host);
  else
    SortingMedian(static_cast<Byte>(n), bmp, host);
}

}  // namespace

TEST(MedianFilters, WhiteStaysWhiteAndABrightPixelVanishes) {
  for (TMedianVisit visit : kVisits)
    for (int n : {3, 5, 9, 17}) {
      TRgbBuffer white(n + 6, n + 4, 255);
      auto bmp = MakeBitmap(white);
      TTestHost host;
      Filter(visit, n, *bmp, host);
      EXPECT_EQ(ReadBitmap(*bmp).Data, white.Data) << n;

      TRgbBuffer dark(40, 40, 10);
      for (auto [x, y] : {std::pair{20, 20}, std::pair{0, 20}, std::pair{20, 39}}) dark.At(x, y)[1] = 255;
      auto spot = MakeBitmap(dark);
      Filter(visit, n, *spot, host);
      EXPECT_EQ(ReadBitmap(*spot).Data, TRgbBuffer(40, 40, 10).Data) << n;
    }
}

// N = 3 on 4 x 4: everything but the four corner pixels is written; with N = 5 the corner blocks of
// 2 x 2 keep their values. The histogram's progress ends back at 0.
TEST(MedianFilters, CornerBlocksAreNeverWritten) {
  TRgbBuffer flat(4, 4, 0);
  for (int x : {0, 3})
    for (int y : {0, 3}) flat.At(x, y)[2] = 200;  // corners that a median would remove
  flat.At(1, 1)[2] = 90;
  auto bmp = MakeBitmap(flat);
  TTestHost host;
  HistogramMedian(3, *bmp, host);
  TRgbBuffer out = ReadBitmap(*bmp);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      const bool corner = (x == 0 || x == 3) && (y == 0 || y == 3);
      EXPECT_EQ(out.At(x, y)[2], corner ? 200 : 0) << x << "," << y;
    }
  EXPECT_EQ(host.ProgressLog, (std::vector<int>{0, 100, 0}));

  TRgbBuffer noise = TRgbBuffer::Random(12, 10, 4);
  auto b5 = MakeBitmap(noise);
  SortingMedian(5, *b5, host);
  TRgbBuffer o5 = ReadBitmap(*b5);
  for (int y : {0, 1, 8, 9})
    for (int x : {0, 1, 10, 11})
      for (int c = 0; c < 3; ++c) EXPECT_EQ(o5.At(x, y)[c], noise.At(x, y)[c]);
}

// Esc during the inner pass: the rows under the windows done are filtered, the rows below keep
// their values apart from the edges, which come first.
TEST(MedianFilters, AbortLeavesTheLowerRowsAsTheyWere) {
  const int n = 5, half = 2, w = 30, h = 30;
  TRgbBuffer noise = TRgbBuffer::Random(w, h, 8);
  auto bmp = MakeBitmap(noise);
  TTestHost host(3);  // after window rows 0, 1 and 2: centres on rows 2..4
  HistogramMedian(n, *bmp, host);
  TRgbBuffer out = ReadBitmap(*bmp);
  EXPECT_NE(std::vector<Byte>(out.Row(4), out.Row(5)), std::vector<Byte>(noise.Row(4), noise.Row(5)));
  for (int y = 5; y < h - 1 - half; ++y)
    for (int x = half; x < w - 1 - half; ++x)
      for (int c = 0; c < 3; ++c) ASSERT_EQ(out.At(x, y)[c], noise.At(x, y)[c]) << x << "," << y;
  EXPECT_EQ(host.ProgressLog.back(), 0);
}

// An image kept in a temporary file gives its rows one at a time; the result is the same.
TEST(MedianFilters, FileBackedImageGivesTheSameResult) {
  TRgbBuffer noise = TRgbBuffer::Random(50, 40, 12, 5);
  auto inMemory = MakeBitmap(noise);
  auto inFile = MakeBitmap(noise, true);
  ASSERT_EQ(inFile->GetLocation(), ieFile);
  TTestHost host;
  HistogramMedian(7, *inMemory, host);
  HistogramMedian(7, *inFile, host);
  EXPECT_EQ(ReadBitmap(*inFile).Data, ReadBitmap(*inMemory).Data);
  TRgbBuffer reference = noise;
  ReferenceMedian(7, reference.RowSource(), 50, 40, TMedianVisit::Histogram, host);
  EXPECT_EQ(ReadBitmap(*inMemory).Data, reference.Data);
}

TEST(MedianFilters, EvenWindowIsRefused) {
  TRgbBuffer b(8, 8);
  auto bmp = MakeBitmap(b);
  TTestHost host;
  EXPECT_THROW(HistogramMedian(4, *bmp, host), EInvalidOperation);
}

namespace {

// A host slow to process messages, so that the channel threads run ahead of the polls.
class TSlowHost : public TTestHost {
 public:
  using TTestHost::TTestHost;
  void ProcessMessages() override {
    std::this_thread::sleep_for(std::chrono::microseconds(300));
    TTestHost::ProcessMessages();
  }
};

}  // namespace

// Rows the channel threads filtered beyond the abort are put back as they were.
TEST(MedianFilters, AbortWhileChannelsRunAhead) {
  const TRgbBuffer source = TRgbBuffer::Random(200, 150, 31, 7);
  for (int abortAt : {1, 20, 60}) {
    TRgbBuffer fast = source, slow = source;
    TSlowHost fastHost(abortAt);
    TTestHost slowHost(abortAt);
    MedianFilterRows(5, fast.RowSource(), 200, 150, TMedianVisit::Histogram, fastHost);
    ReferenceMedian(5, slow.RowSource(), 200, 150, TMedianVisit::Histogram, slowHost);
    EXPECT_EQ(fast.Data, slow.Data) << abortAt;
    EXPECT_EQ(fastHost.ProgressLog, slowHost.ProgressLog);
  }
}
