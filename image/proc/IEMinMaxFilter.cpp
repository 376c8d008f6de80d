#include "image/proc/IEMinMaxFilter.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "image/model/pixels/IEPixelChannels.h"

// Separable form of the square window scan. The literal scan takes the first position, row by row,
// whose grey is strictly better than everything before it. That position lies in the topmost row of
// the window holding the window's best grey, at that row's leftmost such column: so each row gets its
// window best and its leftmost position, and each column the topmost row holding the
// overall best. A window whose best equals the start value (255 for minimum, 0 for maximum) never
// improves and keeps its centre.
namespace {

struct TPassGeometry {
  Integer X1, Y1, Cols, Rows, Size;
};

// The 2 Size + 1 rows of the pass input around the output row: original colours, greys, and each
// row's horizontal window best with its column.
template <class TOff>
class TRowRing {
 public:
  TRowRing(Integer Cols, Integer Slots)
      : FCols(Cols),
        FSlots(Slots),
        FColour(std::size_t(Cols) * 3 * Slots),
        FGrey(std::size_t(Cols) * Slots),
        FBest(std::size_t(Cols) * Slots),
        FBestOff(std::size_t(Cols) * Slots) {}
  Byte* Colour(Integer Row) { return FColour.data() + std::size_t(Row % FSlots) * FCols * 3; }
  Byte* Grey(Integer Row) { return FGrey.data() + std::size_t(Row % FSlots) * FCols; }
  Byte* Best(Integer Row) { return FBest.data() + std::size_t(Row % FSlots) * FCols; }
  TOff* BestOff(Integer Row) { return FBestOff.data() + std::size_t(Row % FSlots) * FCols; }

 private:
  Integer FCols, FSlots;
  std::vector<Byte> FColour, FGrey, FBest;
  std::vector<TOff> FBestOff;
};

template <bool IsMin>
inline bool Better(Byte A, Byte B) {
  if constexpr (IsMin)
    return A < B;
  else
    return A > B;
}

// Best[c], Off[c] := Cand[c], Value where Cand[c] is strictly better, for c in 0..Count-1.
// Branch-free; with byte offsets sixteen columns at a time in vector registers.
template <bool IsMin, class TOff>
void TakeBetter(const Byte* Cand, Byte* Best, TOff* Off, TOff Value, Integer Count) {
  Integer c = 0;
  if constexpr (sizeof(TOff) == 1) {
    using V = Byte __attribute__((vector_size(16)));
    V value;
    for (int i = 0; i < 16; ++i) value[i] = static_cast<Byte>(Value);
    for (; c + 16 <= Count; c += 16) {
      V cand, best, off;
      std::memcpy(&cand, Cand + c, 16);
      std::memcpy(&best, Best + c, 16);
      std::memcpy(&off, Off + c, 16);
      const V better = IsMin ? V(cand < best) : V(cand > best);
      best = (cand & better) | (best & ~better);
      off = (value & better) | (off & ~better);
      std::memcpy(Best + c, &best, 16);
      std::memcpy(Off + c, &off, 16);
    }
  }
  for (; c < Count; ++c) {
    const bool better = Better<IsMin>(Cand[c], Best[c]);
    Best[c] = better ? Cand[c] : Best[c];
    Off[c] = better ? Value : Off[c];
  }
}

// Window best of every column of one row, and its leftmost column as an offset from c - Size (0 ..
// 2 Size whatever the clamping). Inside the row the windows are scanned offset by offset over all
// columns at once, branch-free, so that the loop vectorizes; the columns near the ends clamp.
template <bool IsMin, class TOff>
void RowWindows(const Byte* Grey, Byte* Best, TOff* BestOff, Integer Cols, Integer Size) {
  auto clamped = [&](Integer c) {
    const Integer lo = std::max(0, c - Size), hi = std::min(Cols - 1, c + Size);
    Integer pick = lo;
    for (Integer p = lo + 1; p <= hi; ++p)
      if (Better<IsMin>(Grey[p], Grey[pick])) pick = p;
    Best[c] = Grey[pick];
    BestOff[c] = static_cast<TOff>(pick - (c - Size));
  };
  const Integer innerFrom = Size, innerTo = Cols - Size;  // columns whose window lies inside
  if (innerFrom >= innerTo) {
    for (Integer c = 0; c < Cols; ++c) clamped(c);
    return;
  }
  for (Integer c = 0; c < innerFrom; ++c) clamped(c);
  for (Integer c = innerTo; c < Cols; ++c) clamped(c);
  std::memcpy(Best + innerFrom, Grey, std::size_t(innerTo - innerFrom));
  std::fill(BestOff + innerFrom, BestOff + innerTo, TOff(0));
  // Offset k of the window of column innerFrom + i is the grey at i + k.
  for (Integer k = 1; k <= 2 * Size; ++k)
    TakeBetter<IsMin, TOff>(Grey + k, Best + innerFrom, BestOff + innerFrom, static_cast<TOff>(k), innerTo - innerFrom);
}

// TRow holds offsets within the window (0 .. 2 Size): a byte while windows are short enough, so
// that the column loops run on bytes alone.
template <bool IsMin, class TRow>
void RunPass(TIEBitmap& Bitmap, const TPassGeometry& G, Integer Pass, double Step, const TIEProgressEvent& OnProgress,
             TObject* Sender) {
  const Integer cols = G.Cols, rows = G.Rows, size = G.Size;
  const Byte start = IsMin ? 255 : 0;
  const Integer slots = std::min(2 * size + 1, rows);
  TRowRing<TRow> ring(cols, slots);
  std::vector<Byte> best(cols);
  std::vector<TRow> bestRow(cols);
  std::vector<const Byte*> colours(std::size_t(2 * size + 1));
  std::vector<const TRow*> bestOffs(std::size_t(2 * size + 1));
  Integer loaded = 0;
  for (Integer r = 0; r < rows; ++r) {
    const Integer lo = std::max(0, r - size), hi = std::min(rows - 1, r + size);
    for (; loaded <= hi; ++loaded) {
      const Byte* src = Bitmap.GetScanline(G.Y1 + loaded) + std::size_t(G.X1) * 3;
      Byte* colour = ring.Colour(loaded);
      Byte* grey = ring.Grey(loaded);
      std::memcpy(colour, src, std::size_t(cols) * 3);
      for (Integer c = 0; c < cols; ++c) grey[c] = IEGrey8(colour[c * 3 + 2], colour[c * 3 + 1], colour[c * 3]);
      RowWindows<IsMin>(grey, ring.Best(loaded), ring.BestOff(loaded), cols, size);
    }
    for (Integer y = lo; y <= hi; ++y) {
      colours[std::size_t(y - lo)] = ring.Colour(y);
      bestOffs[std::size_t(y - lo)] = ring.BestOff(y);
    }
    std::memcpy(best.data(), ring.Best(lo), std::size_t(cols));
    std::fill(bestRow.begin(), bestRow.end(), TRow(0));
    const Byte* bp = best.data();
    const TRow* rp = bestRow.data();
    for (Integer y = lo + 1; y <= hi; ++y)
      TakeBetter<IsMin, TRow>(ring.Best(y), best.data(), bestRow.data(), static_cast<TRow>(y - lo), cols);
    Byte* dst = Bitmap.GetScanline(G.Y1 + r) + std::size_t(G.X1) * 3;
    const Byte* centre = ring.Colour(r);
    for (Integer c = 0; c < cols; ++c) {
      const std::size_t k = std::size_t(rp[c]);
      const Byte* from = bp[c] == start ? centre + c * 3 : colours[k] + (c - size + Integer(bestOffs[k][c])) * 3;
      dst[c * 3] = from[0];
      dst[c * 3 + 1] = from[1];
      dst[c * 3 + 2] = from[2];
    }
    if (OnProgress) OnProgress(Sender, std::min(100, static_cast<Integer>((r + 1 + Pass * rows) * Step)));
  }
  Bitmap.UnmapAllRows();
}

template <bool IsMin>
void RunPass(TIEBitmap& Bitmap, const TPassGeometry& G, Integer Pass, double Step, const TIEProgressEvent& OnProgress,
             TObject* Sender) {
  if (2 * G.Size + 1 <= 255)
    RunPass<IsMin, Byte>(Bitmap, G, Pass, Step, OnProgress, Sender);
  else
    RunPass<IsMin, Integer>(Bitmap, G, Pass, Step, OnProgress, Sender);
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
