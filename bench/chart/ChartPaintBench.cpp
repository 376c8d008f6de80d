// Painting a chart that has not changed is one block transfer of its off-screen picture: measured
// beside a plain BitBlt of the same size into the same window, in one run (the paint should stay
// within 1.5 times the BitBlt).
#include <benchmark/benchmark.h>

#include "bench/chart/ChartBenchEnvironment.h"
#include "chart/chart/Chart.h"
#include "chart/series/ChartSeries.h"

namespace {

// The chart's paint slot, callable from here.
class TPaintedChart : public TChart {
 public:
  using TChart::TChart;
  void PaintNow() { Paint(); }
};

struct TShownChart {
  TChartBenchEnvironment& Environment = ChartBenchEnvironment();
  TForm* Form;
  TPaintedChart* Chart;
  TChartSeries* Series;
  TShownChart() {
    Form = new TForm(nullptr);
    Form->SetBounds(0, 0, 520, 360);
    Chart = new TPaintedChart(Form);
    Chart->SetParent(Form);
    Chart->SetBounds(0, 0, 500, 335);
    Chart->SetView3D(false);
    Series = new TChartSeries(Form);
    Chart->AddSeries(Series);
    for (int i = 0; i < 10; ++i) Series->AddPoint(i, (i * 7) % 13);
    Form->Show();
    Application->ProcessMessages();
    Chart->PaintNow();  // draws the picture once; later paints copy it
  }
  ~TShownChart() { delete Form; }
};

TShownChart& Shown() {
  static TShownChart shown;
  return shown;
}

void BM_ChartPaintUnchanged500x335(benchmark::State& state) {
  TShownChart& s = Shown();
  for (auto _ : state) s.Chart->PaintNow();
}
BENCHMARK(BM_ChartPaintUnchanged500x335)->Unit(benchmark::kMicrosecond);

void BM_PlainBitBlt500x335(benchmark::State& state) {
  TShownChart& s = Shown();
  TBitmap picture;
  picture.SetPixelFormat(pf24bit);
  picture.SetSize(501, 336);  // the size of the chart's off-screen picture
  for (auto _ : state)
    BitBlt(s.Chart->Canvas()->Handle(), 0, 0, 501, 336, picture.Canvas()->Handle(), 0, 0, SRCCOPY);
}
BENCHMARK(BM_PlainBitBlt500x335)->Unit(benchmark::kMicrosecond);

}  // namespace
