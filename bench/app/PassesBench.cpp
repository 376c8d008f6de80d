/*
 * Measures how many bytes per second each pass of the measurement handles, with a row-by-row
 * memcpy as the yardstick. The benchmarks share one tray and one mask, both built on first use and
 * kept until the program ends. Those that work on an image of their own copy the tray once before
 * the loop, so every later iteration starts from what the previous one left there.
 */
#include <benchmark/benchmark.h>

#include <cstring>

#include "app/measure/GammaCurve.h"
#include "app/measure/HistogramThresholds.h"
#include "app/measure/MaskPasses.h"
#include "app/measure/Segmentation.h"
#include "bench/app/KernelImage.h"

// The whole-image passes on the 24 Mpx tray, against a plain copy of its pixels.
namespace {

// Three bytes per pixel: 6000 x 4000 gives 72,000,000 bytes, a smoke run's 375 x 250 gives
// 281,250. The cast comes first so that the whole product is computed in 64 bits.
Int64 TrayBytes() { return Int64(KernelTray().GetWidth()) * KernelTray().GetHeight() * 3; }

// The kernels' mask: every pixel brighter than the background.
TIEMask& TrayMask() {
  // The lambda runs on the first call only; later calls return the same mask. The threshold of 60
  // lies above the tray's background, whose bytes reach at most 20 + 15 = 35, while the darkest
  // kernel byte is 120 - 30 * 2 = 60.
  static std::unique_ptr<TIEMask> mask = [] {
    auto m = std::make_unique<TIEMask>();
    m->AllocateBits(KernelTray().GetWidth(), KernelTray().GetHeight(), 1);
    TSilentMeasureHost host;
    MaskPass(KernelTray(), *m, 60, host);
    return m;
  }();
  return *mask;
}

void BM_PlainCopy(benchmark::State& state) {
  TIEBitmap& tray = KernelTray();
  // The target exists before the loop, so the timing covers the copying of pixels and not the
  // creation of the bitmap.
  auto copy = CopyOfTray();
  for (auto _ : state)
    for (int y = 0; y < tray.GetHeight(); ++y)
      std::memcpy(copy->GetScanline(y), tray.GetScanline(y), std::size_t(tray.GetWidth()) * 3);
  state.SetBytesProcessed(state.iterations() * TrayBytes());
}

void BM_GammaCurve(benchmark::State& state) {
  auto img = CopyOfTray();
  TSilentMeasureHost host;
  for (auto _ : state) ApplyGammaLut(*img, 1.5, host);
  state.SetBytesProcessed(state.iterations() * TrayBytes());
}

void BM_MaskPass(benchmark::State& state) {
  TIEMask mask;
  TSilentMeasureHost host;
  for (auto _ : state) {
    // The allocation belongs to the measured time: each iteration sets up the mask again before
    // the pass fills it.
    mask.AllocateBits(KernelTray().GetWidth(), KernelTray().GetHeight(), 1);
    MaskPass(KernelTray(), mask, 60, host);
  }
  state.SetBytesProcessed(state.iterations() * TrayBytes());
}

void BM_BlueGreyPass(benchmark::State& state) {
  auto img = CopyOfTray();
  TSilentMeasureHost host;
  for (auto _ : state) BlueGreyPass(*img, host);
  state.SetBytesProcessed(state.iterations() * TrayBytes());
}

void BM_ClearOutsideMask(benchmark::State& state) {
  auto img = CopyOfTray();
  TSilentMeasureHost host;
  for (auto _ : state) ClearOutsideMask(*img, TrayMask(), host);
  state.SetBytesProcessed(state.iterations() * TrayBytes());
}

void BM_SplitKernels(benchmark::State& state) {
  auto img = CopyOfTray();
  TSilentMeasureHost host;
  for (auto _ : state) SplitKernels(*img, TrayMask(), 150, host);
  state.SetBytesProcessed(state.iterations() * TrayBytes());
}

void BM_PaintRemovedAreas(benchmark::State& state) {
  auto img = CopyOfTray();
  TSilentMeasureHost host;
  for (auto _ : state) PaintRemovedAreas(*img, TrayMask(), host);
  state.SetBytesProcessed(state.iterations() * TrayBytes());
}

void BM_ValleyThreshold(benchmark::State& state) {
  TSilentMeasureHost host;
  // DoNotOptimize keeps the result in use, so the compiler cannot drop the call as having no
  // effect.
  for (auto _ : state) benchmark::DoNotOptimize(ValleyThreshold(KernelTray(), host));
  state.SetBytesProcessed(state.iterations() * TrayBytes());
}

void BM_IterativeThreshold(benchmark::State& state) {
  TSilentMeasureHost host;
  for (auto _ : state) benchmark::DoNotOptimize(IterativeThreshold(KernelTray(), host));
  state.SetBytesProcessed(state.iterations() * TrayBytes());
}

void BM_EntropyThreshold(benchmark::State& state) {
  TSilentMeasureHost host;
  for (auto _ : state) benchmark::DoNotOptimize(EntropyThreshold(KernelTray(), TrayMask(), host, {}));
  state.SetBytesProcessed(state.iterations() * TrayBytes());
}

void BM_Segmentation(benchmark::State& state) {
  auto img = CopyOfTray();
  TSilentMeasureHost host;
  // The split must come first, because MeasureObjects counts only the red and yellow pixels it
  // paints and records no kernel without them. It runs once, outside the measured loop.
  SplitKernels(*img, TrayMask(), 150, host);
  TKernels kernels;
  for (auto _ : state) MeasureObjects(*img, TrayMask(), kernels, host);
  // MeasureObjects clears the list at its start, so this is the kernel count of the last
  // iteration, not a sum over all of them.
  state.counters["kernels"] = double(kernels.Count());
  state.SetBytesProcessed(state.iterations() * TrayBytes());
}

}  // namespace

// Benchmarks run in the order registered here, so in a full run the copy's figure comes first,
// ahead of the passes compared with it.
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GammaCurve)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MaskPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlueGreyPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClearOutsideMask)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitKernels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintRemovedAreas)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ValleyThreshold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IterativeThreshold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EntropyThreshold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Segmentation)->Unit(benchmark::kMillisecond);
