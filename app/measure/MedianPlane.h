#pragma once
// The median filter on one colour channel, held as a plane of bytes. Every window's median is
// written at once into the plane, so later windows read what earlier ones wrote; the histograms
// below follow each write, which keeps the result identical to filtering window by window.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/rtl/Types.h"

// The two filters share the window geometry and the median; they visit the edges differently.
enum class TMedianVisit {
  Histogram,  // edge rows right to left, edge columns top down
  Sorting,    // edge rows left to right, edge columns bottom up
};

// One channel: row y starts at Data + y * Stride, Width bytes long.
struct TBytePlane {
  Byte* Data = nullptr;
  int Width = 0;
  int Height = 0;
  std::ptrdiff_t Stride = 0;
  Byte* Row(int y) const { return Data + y * Stride; }
};

// Phases 1 to 3: the top and bottom edge rows with windows of N x 1, then the left and right edge
// columns with windows of 1 x N. Parts where no window fits stay as they are.
void MedianPlaneEdges(const TBytePlane& Plane, int N, TMedianVisit Visit);

// Phase 4, the N x N windows, one row of window tops at a time (both filters alike). Column
// histograms of the N rows under the window slide down a row per call; the window keeps a coarse
// histogram of 16 bands exact and brings the fine bins of a band up to date only when the median
// falls in it, so a pixel costs the same for every N.
class TMedianInnerPass {
 public:
  // Reads the plane's first N rows: construct it after the edge phases.
  TMedianInnerPass(const TBytePlane& Plane, int N);
  // Rows of window tops, 0 when the window does not fit the plane.
  int RowCount() const { return FRowCount; }
  // Filters the windows whose top row is Y0; call with Y0 = 0, 1, 2 ... in turn.
  void Row(int Y0);

 private:
  using TBinBlock = std::uint16_t __attribute__((vector_size(32)));  // 16 bins

  void SyncBand(int Band, int X0);

  TBytePlane FPlane;
  int FN = 0, FHalf = 0, FRank = 0, FRowCount = 0;
  std::vector<TBinBlock> FColFine;    // per column 16 bands of 16 bins
  std::vector<TBinBlock> FColCoarse;  // per column the 16 band totals
  TBinBlock FWinFine[16];
  int FBandPos[16];  // window position each fine band of FWinFine stands for
};
