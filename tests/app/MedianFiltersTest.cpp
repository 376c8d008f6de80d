#include <gtest/gtest.h>

#include "RgbBuffer.h"
#include "TestHost.h"
#include "app/measure/MedianFilters.h"
#include "app/measure/MedianReference.h"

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
