// A bar chart of many points with their marks (visible, as a new bar series has them) painted
// whole: the time should grow with the bars, each mark's text drawn from glyphs already made.
#include <benchmark/benchmark.h>

#include "bench/BenchSize.h"
#include "bench/chart/ChartBenchEnvironment.h"
#include "chart/chart/Chart.h"
#include "chart/series/BarSeries.h"

namespace {

// The chart's paint slot, callable from here.
class TBarMarksChart : public TChart {
 public:
  using TChart::TChart;
  void PaintNow() { Paint(); }
};

void BM_BarChartWithMarksPaints(benchmark::State& State) {
  TChartBenchEnvironment& environment = ChartBenchEnvironment();
  (void)environment;
  const int bars = BenchSmokeRun() ? 100 : static_cast<int>(State.range(0));
  auto* form = new TForm(nullptr);
  form->SetBounds(0, 0, 820, 620);
  auto* chart = new TBarMarksChart(form);
  chart->SetParent(form);
  chart->SetBounds(0, 0, 800, 600);
  chart->SetView3D(false);
  auto* series = new TBarSeries(form);
  chart->AddSeries(series);
  for (int i = 0; i < bars; ++i) series->AddPoint(i, (i * 37) % 1000 + 0.5);
  form->Show();
  Application->ProcessMessages();
  for (auto _ : State) {
    chart->Invalidate();  // the off-screen picture is drawn again
    chart->PaintNow();
  }
  State.SetComplexityN(bars);
  delete form;
}
BENCHMARK(BM_BarChartWithMarksPaints)->RangeMultiplier(10)->Range(1000, 100000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace
