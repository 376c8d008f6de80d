/*
 * Filters an RGB image in place by taking the median of a full window for each pixel and channel,
 * refilling the window every time. One window object hides whether a histogram or a sorted array
 * finds the median. Edge rows go first, then edge columns, then the inner pass. Later windows read
 * medians already written, so the visiting order is part of the result.
 */
#include "MedianReference.h"

#include <algorithm>
#include <cstring>

void TMedian::Clear() { std::memset(Bins, 0, sizeof Bins); }

Byte TMedian::Median(Cardinal N) const {
  // For an odd N this is the middle rank: N = 9 gives 5, the fifth smallest value.
  const Cardinal target = N / 2 + 1;
  Cardinal sum = 0;
  for (int i = 0; i < 256; ++i) {
    sum += Bins[i];
    if (sum >= target) return static_cast<Byte>(i);
  }
  return 255;
}

void TOrderArray::SetSize(Word N) {
  Items.assign(N, 0);
  MiddleIndex = N / 2;
}

void TOrderArray::Insert(Byte Value) {
  int i = Count;
  Items[i] = Value;
  // The strict comparison stops at an equal value, so ties are not swapped.
  while (i > 0 && Items[i - 1] < Items[i]) {
    std::swap(Items[i - 1], Items[i]);
    --i;
  }
  ++Count;
}

namespace {

// The median of a set of values through the filter's own median object.
class TWindowMedian {
 public:
  TWindowMedian(TMedianVisit Visit) : FSorting(Visit == TMedianVisit::Sorting) {}
  void Start(int Count) {
    FCount = Count;
    if (FSorting) {
      // Resized only when the window goes from N to N * N values; otherwise resetting the count is
      // enough, as the inserts overwrite the old items.
      if (FOrder.Items.size() != static_cast<std::size_t>(Count)) FOrder.SetSize(static_cast<Word>(Count));
      FOrder.Clear();
    } else {
      FHist.Clear();
    }
  }
  void Add(Byte v) {
    if (FSorting)
      FOrder.Insert(v);
    else
      FHist.Add(v);
  }
  Byte Median() const { return FSorting ? FOrder.Middle() : FHist.Median(static_cast<Cardinal>(FCount)); }

 private:
  bool FSorting;
  int FCount = 0;
  TMedian FHist;
  TOrderArray FOrder;
};

}  // namespace

void ReferenceMedian(int N, const TRgbRowSource& Row, int Width, int Height, TMedianVisit Visit,
                     TMeasureHost& Host) {
  const int half = N / 2, m = half, w = Width, h = Height;
  const bool hist = Visit == TMedianVisit::Histogram;
  std::vector<Byte*> rows(static_cast<std::size_t>(std::max(h, 0)));
  for (int y = 0; y < h; ++y) rows[y] = Row(y);
  TWindowMedian med(Visit);

  auto horizontalPass = [&](int y) {
    if (w < N) return;
    Byte* r = rows[y];
    for (int k = 0; k <= w - N; ++k) {
      // The histogram visit runs right to left: with N = 3 and w = 5 the centres are 3, 2, 1, and
      // each window holds medians written just before.
      const int x0 = hist ? w - N - k : k;
      for (int c = 0; c < 3; ++c) {
        med.Start(N);
        for (int i = 0; i < N; ++i) med.Add(r[3 * (x0 + i) + c]);
        r[3 * (x0 + m) + c] = med.Median();
      }
    }
  };
  auto verticalWindow = [&](int col, int y0) {
    for (int c = 0; c < 3; ++c) {
      med.Start(N);
      for (int i = 0; i < N; ++i) med.Add(rows[y0 + i][3 * col + c]);
      rows[y0 + m][3 * col + c] = med.Median();
    }
  };

  // 1. top edge rows
  for (int k = 0; k < half; ++k) {
    const int y = hist ? k : half - 1 - k;
    if (y < h) horizontalPass(y);
  }
  // 2. bottom edge rows, half + 1 of them
  for (int y = h - 1; y >= h - 1 - half && y >= 0; --y) horizontalPass(y);
  // 3. left and right edge columns, half + 1 on the right
  if (h >= N) {
    for (int k = 0; k <= h - N; ++k) {
      const int y0 = hist ? k : h - N - k;
      for (int j = 0; j < half; ++j) {
        const int col = hist ? j : half - 1 - j;
        if (col < w) verticalWindow(col, y0);
      }
      // Column w - 1 - half is also the last centre of the inner pass, so it is filtered twice:
      // with N = 3 and w = 10 that is column 8.
      for (int col = w - 1 - half; col <= w - 1; ++col)
        if (col >= 0) verticalWindow(col, y0);
    }
  }
  // 4. inner pass, the same for both filters
  if (w >= N && h >= N) {
    for (int y0 = 0; y0 <= h - N; ++y0) {
      for (int x0 = 0; x0 <= w - N; ++x0) {
        for (int c = 0; c < 3; ++c) {
          med.Start(N * N);
          for (int i = 0; i < N; ++i) {
            const Byte* r = rows[y0 + i];
            for (int j = 0; j < N; ++j) med.Add(r[3 * (x0 + j) + c]);
          }
          rows[y0 + m][3 * (x0 + m) + c] = med.Median();
        }
      }
      // A single window row would divide by zero, hence the direct 100.
      Host.Progress(h == N ? 100 : static_cast<int>(static_cast<Int64>(y0) * 100 / (h - N)));
      Host.ProcessMessages();
      // Checked after a whole row of windows, so an abort leaves no row half done.
      if (Host.AbortFlag()) break;
    }
  }
  Host.Progress(0);
}

void ReferenceMedian(int N, TIEBitmap& Bitmap, TMedianVisit Visit, TMeasureHost& Host) {
  RgbRows(Bitmap);  // the format check
  // The destructor unmaps the rows even when the filter throws.
  struct TUnmap {
    TIEBitmap& B;
    ~TUnmap() { B.UnmapAllRows(); }
  } unmap{Bitmap};
  ReferenceMedian(N, [&](int y) { return Bitmap.MapRow(y); }, Bitmap.GetWidth(), Bitmap.GetHeight(), Visit, Host);
}
