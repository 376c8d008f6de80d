// The one check on a declared size: below the floor of declared pixels no file is refused for its
// data, a file that announces more than it holds is cut at any size, and above the floor the data
// must be able to fill the size.
#include <gtest/gtest.h>

#include "image/codecs/IEDataBounds.h"

namespace {

struct TFill {
  const char* Name;
  Int64 Needed, Describable, CutAt, Pixels;
  TIEAbortKind Kind;  // None: the size passes
  Int64 At = -1;
};

TEST(IEDataBounds, TheFloorDecidesWhetherDataMustFillTheSize) {
  constexpr Int64 Floor = Int64(1) << 28;
  EXPECT_EQ(IEDataBoundFloor, Floor);
  const TFill cases[] = {
      {"enough data, small", 100, 100, -1, 100, TIEAbortKind::None},
      {"enough data, huge", Floor * 4, Floor * 4, -1, Floor * 4, TIEAbortKind::None},
      // An animation's canvas of 6000 x 4000 that two 100 x 100 frames leave to the background.
      {"background fills it, below the floor", 6000 * 4000, 2 * 100 * 100, -1, 6000 * 4000, TIEAbortKind::None},
      {"just below the floor", Floor - 1, 1, -1, Floor - 1, TIEAbortKind::None},
      {"at the floor", Floor, 1, -1, Floor, TIEAbortKind::SizeBeyondData},
      {"30000 x 30000 of two one-pixel frames", 30000 * 30000, 2, -1, 30000 * 30000, TIEAbortKind::SizeBeyondData},
      {"cut, small", 1200, 600, 615, 400, TIEAbortKind::CutShort, 615},
      {"cut, huge", Floor, 600, 615, Floor, TIEAbortKind::CutShort, 615},
      {"cut but whole enough", 600, 600, 615, 400, TIEAbortKind::None},
  };
  for (const TFill& c : cases) {
    SCOPED_TRACE(c.Name);
    TIEAbortFlag aborting;
    TIEAbortReason reason;
    TIEIOProgressRec progress;
    progress.Aborting = &aborting, progress.Reason = &reason;
    EXPECT_EQ(IEDataCanFill(progress, c.Needed, c.Describable, c.CutAt, c.Pixels), c.Kind == TIEAbortKind::None);
    EXPECT_EQ(aborting, c.Kind != TIEAbortKind::None);
    EXPECT_EQ(int(reason.Kind), int(c.Kind));
    EXPECT_EQ(reason.At, c.At);
  }
}

// A run-length BMP covers at most 255 pixels for each two bytes it holds: a delta or an end of
// bitmap skips pixels without data. 1.5 KB cover 195840 pixels, not 30000 rows of any width.
TEST(IEDataBounds, BmpRunsCoverPixelsNotRows) {
  EXPECT_EQ(IELargestDecoded(TIECoding::BmpRle, 1536), 1536 / 2 * 255);
  EXPECT_EQ(IELargestDecoded(TIECoding::BmpRle, 1), 0);
}

}  // namespace
