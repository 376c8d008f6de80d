#include "app/measure/MedianPlane.h"

#include <algorithm>
#include <climits>

namespace {

// A histogram of one line window with 16 band totals over the 256 bins.
struct TLineHistogram {
  std::uint16_t Fine[256] = {};
  std::uint16_t Coarse[16] = {};
  void Add(Byte v) {
    ++Fine[v];
    ++Coarse[v >> 4];
  }
  void Remove(Byte v) {
    --Fine[v];
    --Coarse[v >> 4];
  }
  // The smallest value whose cumulative count reaches Rank.
  Byte Median(int Rank) const {
    int acc = 0, band = 0;
    while (acc + Coarse[band] < Rank) acc += Coarse[band++];
    int i = band * 16;
    while (acc + Fine[i] < Rank) acc += Fine[i++];
    return static_cast<Byte>(i);
  }
};

// Windows of N values along a line of Len values Step apart, visited from the first window to the
// last or the other way; each median goes at once to the window's centre, Times times per window
// (a column that is both a left and a right edge column is filtered twice per window).
void MedianLine(Byte* Line, std::ptrdiff_t Step, int Len, int N, bool Backward, int Times) {
  if (Len < N) return;
  const int half = N / 2, rank = N / 2 + 1, last = Len - N;
  auto at = [&](int i) -> Byte& { return Line[i * Step]; };
  TLineHistogram h;
  int s = Backward ? last : 0;
  for (int i = 0; i < N; ++i) h.Add(at(s + i));
  for (;;) {
    for (int t = 0; t < Times; ++t) {
      Byte& centre = at(s + half);
      const Byte v = h.Median(rank);
      if (v != centre) {
        h.Remove(centre);
        h.Add(v);
        centre = v;
      }
    }
    if (Backward) {
      if (s == 0) break;
      h.Remove(at(s + N - 1));
      --s;
      h.Add(at(s));
    } else {
      if (s == last) break;
      h.Remove(at(s));
      ++s;
      h.Add(at(s + N - 1));
    }
  }
}

}  // namespace

void MedianPlaneEdges(const TBytePlane& Plane, int N, TMedianVisit Visit) {
  const int half = N / 2, w = Plane.Width, h = Plane.Height;
  if (w <= 0 || h <= 0) return;
  // Each edge row and column reads only itself, so only the order inside a line matters.
  const bool rowsBackward = Visit == TMedianVisit::Histogram;
  for (int y = 0; y < std::min(half, h); ++y) MedianLine(Plane.Row(y), 1, w, N, rowsBackward, 1);
  for (int y = h - 1; y >= std::max(0, h - 1 - half); --y)
    MedianLine(Plane.Row(y), 1, w, N, rowsBackward, 1);
  const bool columnsBackward = Visit == TMedianVisit::Sorting;
  for (int c = 0; c < w; ++c) {
    const int times = (c < half ? 1 : 0) + (c >= w - 1 - half ? 1 : 0);
    if (times > 0) MedianLine(Plane.Data + c, Plane.Stride, h, N, columnsBackward, times);
  }
}

TMedianInnerPass::TMedianInnerPass(const TBytePlane& Plane, int N)
    : FPlane(Plane), FN(N), FHalf(N / 2), FRank(N * N / 2 + 1) {
  if (N < 1 || Plane.Width < N || Plane.Height < N) return;
  FRowCount = Plane.Height - N + 1;
  FColFine.assign(static_cast<std::size_t>(Plane.Width) * 16, TBinBlock{});
  FColCoarse.assign(static_cast<std::size_t>(Plane.Width), TBinBlock{});
  for (int y = 0; y < N; ++y) {
    const Byte* row = Plane.Row(y);
    for (int x = 0; x < Plane.Width; ++x) {
      const Byte v = row[x];
      ++FColFine[x * 16 + (v >> 4)][v & 15];
      ++FColCoarse[x][v >> 4];
    }
  }
}

void TMedianInnerPass::SyncBand(int Band, int X0) {
  TBinBlock& f = FWinFine[Band];
  const int pos = FBandPos[Band];
  if (X0 - pos >= FN) {
    f = TBinBlock{};
    for (int j = X0; j < X0 + FN; ++j) f += FColFine[j * 16 + Band];
  } else {
    for (int j = pos; j < X0; ++j) f += FColFine[(j + FN) * 16 + Band] - FColFine[j * 16 + Band];
  }
  FBandPos[Band] = X0;
}

void TMedianInnerPass::Row(int Y0) {
  const int w = FPlane.Width;
  if (Y0 > 0) {  // the column histograms move down one row
    const Byte* out = FPlane.Row(Y0 - 1);
    const Byte* in = FPlane.Row(Y0 - 1 + FN);
    for (int x = 0; x < w; ++x) {
      const Byte o = out[x], i = in[x];
      if (o == i) continue;
      --FColFine[x * 16 + (o >> 4)][o & 15];
      ++FColFine[x * 16 + (i >> 4)][i & 15];
      --FColCoarse[x][o >> 4];
      ++FColCoarse[x][i >> 4];
    }
  }
  TBinBlock coarse{};
  for (int x = 0; x < FN; ++x) coarse += FColCoarse[x];
  for (int& p : FBandPos) p = INT_MIN / 2;  // every fine band out of date
  Byte* centreRow = FPlane.Row(Y0 + FHalf);
  for (int x0 = 0; x0 + FN <= w; ++x0) {
    if (x0 > 0) coarse += FColCoarse[x0 + FN - 1] - FColCoarse[x0 - 1];
    int acc = 0, band = 0;
    while (acc + coarse[band] < FRank) acc += coarse[band++];
    SyncBand(band, x0);
    const TBinBlock& f = FWinFine[band];
    int i = 0;
    while (acc + f[i] < FRank) acc += f[i++];
    const Byte v = static_cast<Byte>(band * 16 + i);
    Byte& centre = centreRow[x0 + FHalf];
    if (v == centre) continue;
    // The write changes the centre's column and the window; a fine band is corrected only when
    // the position it stands for still covers the centre column, otherwise its next sync reads
    // the column as it is now.
    const Byte old = centre;
    centre = v;
    const int col = x0 + FHalf;
    --FColFine[col * 16 + (old >> 4)][old & 15];
    ++FColFine[col * 16 + (v >> 4)][v & 15];
    --FColCoarse[col][old >> 4];
    ++FColCoarse[col][v >> 4];
    --coarse[old >> 4];
    ++coarse[v >> 4];
    if (FBandPos[old >> 4] >= x0 - FHalf) --FWinFine[old >> 4][old & 15];
    if (FBandPos[v >> 4] >= x0 - FHalf) ++FWinFine[v >> 4][v & 15];
  }
}
