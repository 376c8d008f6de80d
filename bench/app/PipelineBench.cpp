#include <benchmark/benchmark.h>

#include "app/measure/Measurement.h"
#include "bench/app/KernelImage.h"

// One whole measurement of the 24 Mpx tray, as the window runs it, with the dialog's defaults on a
// scan above 650 dpi; the result view is a plain image with its mask, the undo snapshots copies of
// the image. The processing component's minimum filter of the shells step is not part of it.
namespace {

void BM_MeasurementPasses(benchmark::State& state) {
  TMeasureSettings settings;
  settings.DpiX = 1200;
  TSilentMeasureHost host;
  std::size_t kernels = 0;
  for (auto _ : state) {
    TBitmapResultView view;
    TSnapshotUndo undo(view);
    TMeasurement results;
    RunMeasurement(KernelTray(), settings, view, undo, host, results);
    kernels = results.Kernels.Count();
  }
  state.counters["kernels"] = double(kernels);
}

}  // namespace

BENCHMARK(BM_MeasurementPasses)->Unit(benchmark::kMillisecond)->UseRealTime();
