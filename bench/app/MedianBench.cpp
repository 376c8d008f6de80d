/*
 * Times the in-place median filters and their reference on copies of the same generated tray. Each
 * benchmark takes its window size from the Arg value and its edge order from the captured visit.
 * Both count the pixels of their own image as items, so the rates stay comparable although the row
 * counts differ.
 */
#include <benchmark/benchmark.h>

#include <algorithm>

#include "app/measure/MedianFilters.h"
#include "tests/app/MedianReference.h"
#include "bench/app/KernelImage.h"

// The fast filters run on the whole 24 Mpx tray; the window-by-window reference on a band of its
// first 240 rows, because it is many times slower. Compare them by pixels per second.
namespace {

constexpr int kReferenceRows = 240;

void BM_MedianFast(benchmark::State& state, TMedianVisit visit) {
  const Byte n = static_cast<Byte>(state.range(0));
  TSilentMeasureHost host;
  for (auto _ : state) {
    // The filter overwrites its image, so each iteration starts from a fresh copy, made while the
    // clock is stopped.
    state.PauseTiming();
    auto img = CopyOfTray();
    state.ResumeTiming();
    if (visit == TMedianVisit::Histogram)
      HistogramMedian(n, *img, host);
    else
      SortingMedian(n, *img, host);
  }
  state.SetItemsProcessed(state.iterations() * KernelTray().GetWidth() * KernelTray().GetHeight());
}

void BM_MedianReference(benchmark::State& state, TMedianVisit visit) {
  const int n = static_cast<int>(state.range(0));
  TSilentMeasureHost host;
  TIEBitmap& tray = KernelTray();
  // In a smoke run the tray is 375 x 250, so the band still has 240 rows; the minimum matters only
  // for a lower tray.
  const int rows = std::min(kReferenceRows, tray.GetHeight());
  for (auto _ : state) {
    state.PauseTiming();
    TIEBitmap band(tray.GetWidth(), rows, ie24RGB);
    tray.CopyRectTo(band, 0, 0, 0, 0, tray.GetWidth(), rows);
    state.ResumeTiming();
    ReferenceMedian(n, band, visit, host);
  }
  state.SetItemsProcessed(state.iterations() * tray.GetWidth() * rows);
}

}  // namespace

// UseRealTime bases the rates on wall-clock time instead of the main thread's CPU time.
BENCHMARK_CAPTURE(BM_MedianFast, Histogram, TMedianVisit::Histogram)
    ->Arg(5)->Arg(9)->Arg(13)->Arg(17)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_MedianReference, Histogram, TMedianVisit::Histogram)
    ->Arg(5)->Arg(9)->Arg(13)->Arg(17)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_MedianFast, Sorting, TMedianVisit::Sorting)
    ->Arg(3)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_MedianReference, Sorting, TMedianVisit::Sorting)
    ->Arg(3)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime();
