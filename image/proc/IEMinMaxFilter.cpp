#include "image/proc/IEMinMaxFilter.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "image/model/IEPixelChannels.h"

// Separable form of the square window scan. The literal scan takes the first position, row by row,
// whose grey is strictly better than everything before it. That position lies in the topmost row of
// the window holding the window's best grey, at that row's leftmost such column: so each row gets its
// window best and leftmost position (a monotonic deque), and each column the topmost row holding the
// overall best. A window whose best equals the start value (255 for minimum, 0 for maximum) never
// improves and keeps its centre.
namespace {

struct TPassGeometry {
  Integer X1, Y1, Cols, Rows, Size;
};

// The 2 Size + 1 rows of the pass input around the output row: original colours, greys, and each
// row's horizontal window best with its column.
class TRowRing {
 public:
  TRowRing(Integer Cols, Integer Slots)
      : FCols(Cols), FSlots(Slots), FColour(std::size_t(Cols) * 3 * Slots), FGrey(std::size_t(Cols) * Slots),
        FBest(std::size_t(Cols) * Slots), FBestCol(std::size_t(Cols) * Slots) {}
  Byte* Colour(Integer Row) { return FColour.data() + std::size_t(Row % FSlots) * FCols * 3; }
  Byte* Grey(Integer Row) { return FGrey.data() + std::size_t(Row % FSlots) * FCols; }
  Byte* Best(Integer Row) { return FBest.data() + std::size_t(Row % FSlots) * FCols; }
  Integer* BestCol(Integer Row) { return FBestCol.data() + std::size_t(Row % FSlots) * FCols; }

 private:
  Integer FCols, FSlots;
  std::vector<Byte> FColour, FGrey, FBest;
  std::vector<Integer> FBestCol;
};

template <bool IsMin>
inline bool Better(Byte A, Byte B) {
  if constexpr (IsMin)
    return A < B;
  else
    return A > B;
}

// Window best of every column of one row, and its leftmost column.
template <bool IsMin>
void RowWindows(const Byte* Grey, Byte* Best, Integer* BestCol, Integer Cols, Integer Size, std::vector<Integer>& Deque) {
  Integer head = 0, tail = 0;  // Deque[head..tail): candidate columns, best first
  Integer next = 0;
  for (Integer c = 0; c < Cols; ++c) {
    const Integer hi = std::min(Cols - 1, c + Size);
    for (; next <= hi; ++next) {
      // An earlier column of equal grey stays ahead: the front is the leftmost best.
      while (tail > head && Better<IsMin>(Grey[next], Grey[Deque[tail - 1]])) --tail;
      Deque[tail++] = next;
    }
    const Integer lo = c - Size;
    while (Deque[head] < lo) ++head;
    BestCol[c] = Deque[head];
    Best[c] = Grey[Deque[head]];
  }
}

template <bool IsMin>
void RunPass(TIEBitmap& Bitmap, const TPassGeometry& G, Integer Pass, double Step, const TIEProgressEvent& OnProgress,
             TObject* Sender) {
  const Integer cols = G.Cols, rows = G.Rows, size = G.Size;
  const Byte start = IsMin ? 255 : 0;
  const Integer slots = std::min(2 * size + 1, rows);
  TRowRing ring(cols, slots);
  std::vector<Integer> deque(cols);
  std::vector<Byte> best(cols);
  std::vector<Integer> bestRow(cols);
  Integer loaded = 0;
  for (Integer r = 0; r < rows; ++r) {
    const Integer lo = std::max(0, r - size), hi = std::min(rows - 1, r + size);
    for (; loaded <= hi; ++loaded) {
      const Byte* src = Bitmap.GetScanline(G.Y1 + loaded) + std::size_t(G.X1) * 3;
      Byte* colour = ring.Colour(loaded);
      Byte* grey = ring.Grey(loaded);
      std::memcpy(colour, src, std::size_t(cols) * 3);
      for (Integer c = 0; c < cols; ++c) grey[c] = IEGrey8(colour[c * 3 + 2], colour[c * 3 + 1], colour[c * 3]);
      RowWindows<IsMin>(grey, ring.Best(loaded), ring.BestCol(loaded), cols, size, deque);
    }
    std::memcpy(best.data(), ring.Best(lo), std::size_t(cols));
    std::fill(bestRow.begin(), bestRow.end(), lo);
    for (Integer y = lo + 1; y <= hi; ++y) {
      const Byte* b = ring.Best(y);
      for (Integer c = 0; c < cols; ++c) {
        if (Better<IsMin>(b[c], best[c])) {
          best[c] = b[c];
          bestRow[c] = y;
        }
      }
    }
    Byte* dst = Bitmap.GetScanline(G.Y1 + r) + std::size_t(G.X1) * 3;
    const Byte* centre = ring.Colour(r);
    for (Integer c = 0; c < cols; ++c) {
      const Byte* from = best[c] == start ? centre + c * 3 : ring.Colour(bestRow[c]) + ring.BestCol(bestRow[c])[c] * 3;
      dst[c * 3] = from[0];
      dst[c * 3 + 1] = from[1];
      dst[c * 3 + 2] = from[2];
    }
    if (OnProgress) OnProgress(Sender, std::min(100, static_cast<Integer>((r + 1 + Pass * rows) * Step)));
  }
  Bitmap.UnmapAllRows();
}

}  // namespace

void IEMinMaxFilter24(TIEBitmap& Bitmap, Integer Size, Integer Mode, Integer X1, Integer Y1, Integer X2, Integer Y2,
                      const TIEProgressEvent& OnProgress, TObject* Sender) {
  if (Bitmap.GetPixelFormat() != ie24RGB || Size < 1 || Mode < 0 || Mode > 3) return;
  X1 = std::max(X1, 0);
  Y1 = std::max(Y1, 0);
  const Integer lastCol = std::min(X2, Bitmap.GetWidth()) - 1;
  const Integer lastRow = std::min(Y2, Bitmap.GetHeight()) - 1;
  const TPassGeometry g{X1, Y1, lastCol - X1 + 1, lastRow - Y1 + 1, Size};
  if (g.Cols < 1 || g.Rows < 1) return;
  const bool twoPasses = Mode >= 2;
  double step = 100.0 / ((g.Rows - 1) + 0.5);
  if (twoPasses) step /= 2;
  // Modes: 0 maximum, 1 minimum, 2 minimum then maximum, 3 maximum then minimum.
  const bool firstIsMin = Mode == 1 || Mode == 2;
  if (firstIsMin)
    RunPass<true>(Bitmap, g, 0, step, OnProgress, Sender);
  else
    RunPass<false>(Bitmap, g, 0, step, OnProgress, Sender);
  if (!twoPasses) return;
  if (firstIsMin)
    RunPass<false>(Bitmap, g, 1, step, OnProgress, Sender);
  else
    RunPass<true>(Bitmap, g, 1, step, OnProgress, Sender);
}
