#include <benchmark/benchmark.h>

#include "app/measure/FilterWindows.h"
#include "app/measure/GammaCurve.h"
#include "app/measure/HistogramThresholds.h"
#include "app/measure/KernelReport.h"
#include "app/measure/MaskPasses.h"
#include "app/measure/MedianFilters.h"
#include "app/measure/Segmentation.h"
#include "bench/app/KernelImage.h"

// Every pass of one measurement in the pipeline's order on the 24 Mpx tray, with the windows of a
// scan above 650 dpi and the dialog's defaults; undo snapshots are copies of the image. The
// processing component's minimum filter of the shells step is not part of these passes.
namespace {

void Median(const TMedianWindow& w, TIEBitmap& bmp, TMeasureHost& host) {
  if (w.Kind == TMedianKind::Histogram)
    HistogramMedian(w.N, bmp, host);
  else
    SortingMedian(w.N, bmp, host);
}

void BM_MeasurementPasses(benchmark::State& state) {
  const TFilterWindows windows = FilterWindowsFor(false, 1, 1, 1);
  TSilentMeasureHost host;
  std::size_t kernels = 0;
  for (auto _ : state) {
    auto img = CopyOfTray();
    const int w = img->GetWidth(), h = img->GetHeight();
    TIEBitmap u0, u1;
    u0.Assign(*img);
    TIEMask selA, selB, mask;
    // background
    Median(windows.Background, *img, host);
    selA.AllocateBits(w, h, 1);
    MaskPass(*img, selA, ValleyThreshold(*img, host), host);
    selB.AllocateBits(w, h, 1);
    MaskPass(*img, selB, IterativeThreshold(*img, host), host);
    img->Assign(u0);
    ClearOutsideMask(*img, selB, host);
    // side surfaces
    ApplyGammaLut(*img, 1.5, host);
    BlueGreyPass(*img, host);
    Median(windows.SideSurfaces, *img, host);
    mask.AllocateBits(w, h, 1);
    MaskPass(*img, mask, IterativeThreshold(*img, host), host);
    img->Assign(u0);
    ClearOutsideMask(*img, mask, host);
    u1.Assign(*img);
    // shells and groove
    ApplyGammaLut(*img, 1.5, host);
    BlueGreyPass(*img, host);
    Median(windows.Shells, *img, host);
    mask.AllocateBits(w, h, 1);
    MaskPass(*img, mask, IterativeThreshold(*img, host), host);
    img->Assign(u1);
    const Integer t = EntropyThreshold(*img, mask, host, {});
    // metadinia, segmentation, report, removed areas, distribution
    Median(windows.Metadinia, *img, host);
    ClearOutsideMask(*img, mask, host);
    SplitKernels(*img, mask, t, host);
    TKernels found;
    MeasureObjects(*img, selB, found, host);
    std::vector<AnsiString> report;
    WriteReport(found.Squares, TReportSettings{}, report);
    PaintRemovedAreas(*img, selA, host);
    benchmark::DoNotOptimize(DistributionChartData(found.Squares));
    kernels = found.Count();
  }
  state.counters["kernels"] = double(kernels);
}

}  // namespace

BENCHMARK(BM_MeasurementPasses)->Unit(benchmark::kMillisecond)->UseRealTime();
