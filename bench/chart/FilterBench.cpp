// The chart filters on a 2000 x 2000 picture against a plain copy of its pixels, in one run: one
// step of the blur should stay within 15 times the copy and the grey scale within 3 times.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/BenchSize.h"
#include "chart/filters/BitmapFilters.h"

namespace {

struct Picture {
  TBitmap bitmap;
  Picture() {
    const int side = BenchSide(2000);
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(side, side);
    unsigned s = 1;
    for (int y = 0; y < side; ++y) {
      Byte* row = static_cast<Byte*>(bitmap.ScanLine(y));
      for (int i = 0; i < 3 * side; ++i) row[i] = Byte((s = s * 1103515245u + 12345u) >> 23);
    }
  }
};

// Rows are one block (bottom-up): the last row starts it.
void BM_ChartFilterPixelCopy(benchmark::State& state) {
  Picture p, copy;
  const size_t bytes = size_t(p.bitmap.RowBytes()) * size_t(p.bitmap.Height());
  const Byte* from = static_cast<const Byte*>(p.bitmap.ScanLine(p.bitmap.Height() - 1));
  Byte* to = static_cast<Byte*>(copy.bitmap.ScanLine(copy.bitmap.Height() - 1));
  for (auto _ : state) {
    std::memcpy(to, from, bytes);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ChartFilterPixelCopy)->Unit(benchmark::kMillisecond);

template <class F>
void BM_ChartFilter(benchmark::State& state) {
  Picture p;
  F filter(nullptr);
  for (auto _ : state) filter.ApplyTo(&p.bitmap);
}
BENCHMARK(BM_ChartFilter<TBlurFilter>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartFilter<TGrayScaleFilter>)->Unit(benchmark::kMillisecond);

}  // namespace
