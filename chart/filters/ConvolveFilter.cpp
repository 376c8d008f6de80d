// The 3 x 3 convolution and the box blur.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "image/simd/KernelRows.h"
#include "chart/canvas/PlotCanvas.h"
#include "chart/base/PlotConst.h"
#include "chart/canvas/PlotFilters.h"
#include "platform/rtl/PropInfo.h"

DEFINE_METACLASS(TConvolveFilter)
DEFINE_METACLASS(TBlurFilter)

BEGIN_PUBLISHED_TABLE(TBlurFilter)
  Prop("Amount", &Self::GetAmount, &Self::SetAmount).Default(1),
  Prop("Steps", &Self::GetSteps, &Self::SetSteps).Default(1),
END_PUBLISHED_TABLE

namespace {

// Results as a table over the whole range of integer sums, when the weights are whole numbers after
// scaling by a power of two: the sums are then exact and the rounding is looked up once per value.
struct TKernelTable {
  int Weights[9];
  int Scale = 0;  // 0: no such scale, the weights are used as they are
  int MinSum = 0;
  std::vector<Byte> Values;
  // When not 0: every value is min(255, ((sum + Bias) x Multiplier) >> 16), checked against the
  // table for every sum, in 16-bit lanes.
  int Multiplier = 0, Bias = 0;
  TKernelScale Scaled() const {
    TKernelScale k{};
    for (int i = 0; i < 9; ++i) k.Weights[i] = Word(Weights[i]);
    k.Bias = Word(Bias), k.Multiplier = Word(Multiplier);
    return k;
  }
};

// A multiply-and-shift that gives the table's every value, for positive kernels of small range.
void FindMultiplier(TKernelTable& T) {
  const int lo = T.MinSum, hi = T.MinSum + int(T.Values.size()) - 1;
  if (lo < 0 || hi > 32767 || T.Values.back() == 0) return;
  // The step between values is about 1 / factor; the bias lifts the rounding point to a whole step.
  double step = 0;
  for (int s = lo; s <= hi && step == 0; ++s)
    if (T.Values[size_t(s - lo)] != T.Values[0]) step = s - lo;
  const double factor = double(T.Values.back() - T.Values[0]) / std::max(1, hi - lo);
  if (factor <= 0) return;
  const int a0 = int(65536 * factor);
  for (int a = a0 - 2; a <= a0 + 2; ++a)
    for (int b = int(step) - 2 - lo; b <= int(step) + 2 - lo + int(0.5 / factor) + 2; ++b) {
      if (a <= 0 || a > 65535 || lo + b < 0 || hi + b > 65535) continue;
      bool same = true;
      for (int s = lo; s <= hi && same; ++s)
        same = std::min(255, int((unsigned(s + b) * unsigned(a)) >> 16)) == T.Values[size_t(s - lo)];
      if (same) {
        T.Multiplier = a, T.Bias = b;
        return;
      }
    }
}

TKernelTable MakeTable(const float (&W)[9], float InvTotal) {
  TKernelTable t;
  constexpr Int64 MaxEntries = 1 << 20;
  for (int scale = 1; scale <= 256; scale *= 2) {
    Int64 lo = 0, hi = 0;
    bool whole = true;
    for (int k = 0; k < 9; ++k) {
      const double w = double(W[k]) * scale;
      if (w != std::trunc(w) || std::fabs(w) > 65536) {
        whole = false;
        break;
      }
      t.Weights[k] = int(w);
      (w < 0 ? lo : hi) += Int64(w) * 255;
    }
    if (!whole) continue;
    if (hi - lo + 1 > MaxEntries) return t;
    t.Scale = scale;
    t.MinSum = int(lo);
    t.Values.resize(size_t(hi - lo + 1));
    for (Int64 s = lo; s <= hi; ++s)
      t.Values[size_t(s - lo)] = Byte(std::clamp(rnd(double(s) / scale * double(InvTotal)), 0, 255));
    FindMultiplier(t);
    return t;
  }
  return t;
}

// One row: the sums first (a loop the compiler vectorizes), then their values from the table.
template <class S>
void KernelSums(S* Sums, const Byte* U, const Byte* M, const Byte* D, int N, const int (&K)[9], const Byte* Values,
                Byte* Out) {
  const S k0 = S(K[0]), k1 = S(K[1]), k2 = S(K[2]), k3 = S(K[3]), k4 = S(K[4]), k5 = S(K[5]), k6 = S(K[6]),
          k7 = S(K[7]), k8 = S(K[8]);
  for (int i = 0; i < N; ++i)
    Sums[i] = S(k0 * U[i - 3] + k1 * U[i] + k2 * U[i + 3] + k3 * M[i - 3] + k4 * M[i] + k5 * M[i + 3] +
                k6 * D[i - 3] + k7 * D[i] + k8 * D[i + 3]);
  for (int i = 0; i < N; ++i) Out[i] = Values[Sums[i]];
}

}  // namespace

// ---- convolution ----

TConvolveFilter::TConvolveFilter(TCollection* Collection) : TPlotFilter(Collection) {}

// Every result reads the unfiltered neighbours: the rectangle's inside is computed into a buffer
// first and copied back; its outermost rows and columns keep their values.
void TConvolveFilter::Apply(TBitmap* Bitmap, const TRect& Rect) {
  TPlotFilter::Apply(Bitmap, Rect);
  if (Lines.empty()) return;
  float total = 0;
  for (float w : KernelWeights) total += w;
  InvTotal = total == 0 ? 1.0f : 1 / total;
  const int W = Bitmap->Width(), H = Bitmap->Height();
  const int top = std::max(0, int(Rect.top)), left = std::max(0, int(Rect.left));
  const int bottom = std::min(H - 1, int(Rect.bottom)), right = std::min(W - 1, int(Rect.right));
  if (bottom - top < 2 || right - left < 2) return;
  const int n = 3 * (right - left - 1);  // bytes of one computed row
  const TKernelTable table = MakeTable(KernelWeights, InvTotal);
  const Byte* values = table.Values.data() - table.MinSum;
  const TKernelScale scaled = table.Scaled();
  // A row's result goes back once the last row that reads it is computed. Rows go in the order they
  // lie in memory (a bottom-up bitmap keeps its last row first), one forward stream.
  // Sums that fit 16 bits are taken in 16-bit lanes, twice as many at a time.
  const bool narrow = table.MinSum >= -32768 && table.MinSum + Int64(table.Values.size()) <= 32768;
  std::vector<int> sums(static_cast<size_t>(n));
  std::vector<std::int16_t> narrowSums(static_cast<size_t>(n));
  std::vector<Byte> done(static_cast<size_t>(n)), next(static_cast<size_t>(n));
  auto row = [&](int Y) { return reinterpret_cast<Byte*>(Lines[size_t(Y)] + left + 1); };
  const int step = Lines[size_t(bottom)] < Lines[size_t(top)] ? -1 : 1;
  const int first = step > 0 ? top + 1 : bottom - 1, last = step > 0 ? bottom - 1 : top + 1;
  for (int y = first;; y += step) {
    const Byte *u = row(y - 1), *m = row(y), *d = row(y + 1);
    Byte* out = next.data();
    if (table.Scale != 0) {
      if (table.Multiplier != 0) KernelRow(u, m, d, n, scaled, out);
      // The sums first (a loop the compiler vectorizes), then their values from the table.
      else if (narrow) KernelSums(narrowSums.data(), u, m, d, n, table.Weights, values, out);
      else KernelSums(sums.data(), u, m, d, n, table.Weights, values, out);
    } else {
      const float* w = KernelWeights;
      for (int i = 0; i < n; ++i) {
        const double sum = double(w[0]) * u[i - 3] + double(w[1]) * u[i] + double(w[2]) * u[i + 3] +
                           double(w[3]) * m[i - 3] + double(w[4]) * m[i] + double(w[5]) * m[i + 3] +
                           double(w[6]) * d[i - 3] + double(w[7]) * d[i] + double(w[8]) * d[i + 3];
        out[i] = Byte(std::clamp(rnd(sum * double(InvTotal)), 0, 255));
      }
    }
    if (y != first) std::copy_n(done.data(), n, row(y - step));
    std::swap(done, next);
    if (y == last) break;
  }
  std::copy_n(done.data(), n, row(last));
}

TBlurFilter::TBlurFilter(TCollection* Collection) : TConvolveFilter(Collection) {}

AnsiString TBlurFilter::Description() { return PlotMessage(281); }

void TBlurFilter::CreateEditor(TFilterEditorBuilder& Builder, TNotifyEvent Changed) {
  TConvolveFilter::CreateEditor(Builder, std::move(Changed));
  Builder.AddScroll("Steps", "Steps", 1, 20);
  Builder.AddScroll("Amount", "Amount", 0, 50);
}

// The row table is made once for all the steps.
void TBlurFilter::Apply(TBitmap* Bitmap, const TRect& R) {
  for (float& w : KernelWeights) w = 1;
  KernelWeights[4] = float(Amount);
  CalcLines(Bitmap);
  RowTableKept = true;
  try {
    for (int i = 0; i < Steps; ++i) TConvolveFilter::Apply(Bitmap, R);
  } catch (...) {
    RowTableKept = false;
    throw;
  }
  RowTableKept = false;
}
