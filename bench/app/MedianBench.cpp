#include <benchmark/benchmark.h>

#include "app/measure/MedianFilters.h"
#include "app/measure/MedianReference.h"
#include "bench/app/KernelImage.h"

// The fast filters run on the whole 24 Mpx tray; the window-by-window reference on a band of
// 400 rows of it, so that a smoke run stays short. Compare them by pixels per second.
namespace {

constexpr int kReferenceRows = 400;

void BM_MedianFast(benchmark::State& state, TMedianVisit visit) {
  const int n = static_cast<int>(state.range(0));
  TSilentMeasureHost host;
  for (auto _ : state) {
    state.PauseTiming();
    TKernelImage img = TKernelImage::Tray24Mpx();
    state.ResumeTiming();
    MedianFilterRows(n, img.RowSource(), img.Width, img.Height, visit, host);
    benchmark::DoNotOptimize(img.Data.data());
  }
  const auto& tray = TKernelImage::Tray24Mpx();
  state.SetItemsProcessed(state.iterations() * tray.Width * tray.Height);
}

void BM_MedianReference(benchmark::State& state, TMedianVisit visit) {
  const int n = static_cast<int>(state.range(0));
  TSilentMeasureHost host;
  const auto& tray = TKernelImage::Tray24Mpx();
  for (auto _ : state) {
    state.PauseTiming();
    TKernelImage img{tray.Width, kReferenceRows,
                     std::vector<Byte>(tray.Data.begin(), tray.Data.begin() + std::size_t(tray.Width) * kReferenceRows * 3)};
    state.ResumeTiming();
    ReferenceMedian(n, img.RowSource(), img.Width, img.Height, visit, host);
    benchmark::DoNotOptimize(img.Data.data());
  }
  state.SetItemsProcessed(state.iterations() * tray.Width * kReferenceRows);
}

}  // namespace

BENCHMARK_CAPTURE(BM_MedianFast, Histogram, TMedianVisit::Histogram)
    ->Arg(5)->Arg(9)->Arg(13)->Arg(17)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_MedianReference, Histogram, TMedianVisit::Histogram)
    ->Arg(5)->Arg(9)->Arg(13)->Arg(17)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_MedianFast, Sorting, TMedianVisit::Sorting)
    ->Arg(3)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_MedianReference, Sorting, TMedianVisit::Sorting)
    ->Arg(3)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime();
