#include <benchmark/benchmark.h>

#include "app/measure/Measurement.h"
#include "bench/app/KernelImage.h"
#include "image/proc/IEMinMaxFilter.h"

// One whole measurement of the 24 Mpx tray, as the window runs it, with the dialog's defaults on a
// scan above 650 dpi; the result view is a plain image with its mask, the undo snapshots copies of
// the image; the shells step's minimum is the processing component's filter, as in the window.
namespace {

class TMinimumHost : public TSilentMeasureHost {
 public:
  void Minimum(TIEBitmap& Image, Integer Size) override {
    IEMinMaxFilter24(Image, Size, 1, 0, 0, Image.GetWidth(), Image.GetHeight(), {}, nullptr);
  }
};

void BM_MeasurementPasses(benchmark::State& state) {
  TMeasureSettings settings;
  settings.DpiX = 1200;
  TMinimumHost host;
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

// What the passes are measured against: one copy of the tray's pixels into kept storage.
void BM_TrayCopy(benchmark::State& state) {
  TIEBitmap copy;
  for (auto _ : state) copy.Assign(KernelTray());
}

BENCHMARK(BM_MeasurementPasses)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TrayCopy)->Unit(benchmark::kMillisecond)->UseRealTime();
