// A full draw of the brightness histogram (256 full-width bars without a pen) beside a draw of
// the same chart without points, in one run: the bars should stay within 3 times the empty chart
// (per bar there is no new GDI object and no text measuring).
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/chart/ChartBenchEnvironment.h"
#include "chart/series/BarSeries.h"
#include "chart/chart/Chart.h"
#include "chart/series/SeriesMarks.h"

namespace {

struct THistogramChart {
  TChartBenchEnvironment& Environment = ChartBenchEnvironment();
  TChart* Chart;
  TBarSeries* Bars;
  THistogramChart() {
    Chart = new TChart(nullptr);
    Chart->SetView3D(false);
    Chart->Legend()->SetVisible(false);
    Chart->SetColor(clWhite);
    Bars = new TBarSeries(nullptr);
    Bars->Marks()->SetVisible(false);
    Bars->Pen()->SetVisible(false);
    Bars->SetBarWidthPercent(100);
    Bars->SetMultiBar(mbStacked);
    Bars->SetDark3D(false);
    Chart->AddSeries(Bars);
  }
  ~THistogramChart() {
    delete Bars;
    delete Chart;
  }
  void Fill(bool WithPoints) {
    Bars->ClearPoints();
    if (!WithPoints) return;
    for (int i = 0; i < 256; ++i)
      Bars->AddPoint(i, 200 * std::exp(-(i - 90) * (i - 90) / 800.0), "", i < 128 ? clRed : clYellow);
  }
  void Draw() { benchmark::DoNotOptimize(Chart->RenderBitmap(clWhite, TRect{0, 0, 500, 137}, pf24bit)); }
};

THistogramChart& Histogram() {
  static THistogramChart chart;
  return chart;
}

void BM_HistogramDraw256Bars(benchmark::State& state) {
  THistogramChart& h = Histogram();
  h.Fill(true);
  for (auto _ : state) h.Draw();
}
BENCHMARK(BM_HistogramDraw256Bars)->Unit(benchmark::kMicrosecond);

void BM_HistogramDrawWithoutPoints(benchmark::State& state) {
  THistogramChart& h = Histogram();
  h.Fill(false);
  for (auto _ : state) h.Draw();
}
BENCHMARK(BM_HistogramDrawWithoutPoints)->Unit(benchmark::kMicrosecond);

}  // namespace
