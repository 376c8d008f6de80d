// The chart canvas's fills against a plain FillRect of the same rectangle, in one run: gradient fills
// (top-bottom and left-right should stay within 2 times the FillRect, the other directions are
// measured beside them) and the smooth shadow of a 400 x 300 rectangle of size 4 (within 5 times the
// FillRect of that rectangle).
#include <benchmark/benchmark.h>

#include "bench/BenchSize.h"
#include "chart/canvas/Canvas3D.h"
#include "chart/base/PlotConst.h"
#include "chart/canvas/PlotShadow.h"

namespace {

struct Buffered {
  TBitmap window;
  TPlotCanvas3D canvas;
  Buffered(int W, int H) {
    PlotAssignMessages();
    PlotCanvasInitialization();
    window.SetSize(1, 1);
    canvas.BeginDraw(window.Canvas(), nullptr, clWhite, false, TRect{0, 0, W, H});
    canvas.ResetState();
  }
  ~Buffered() { PlotCanvasFinalization(); }
};

void BM_ChartFillRect1080p(benchmark::State& state) {
  const int w = BenchSide(1920), h = BenchSide(1080);
  Buffered b(w, h);
  b.canvas.Brush->SetColor(clRed);
  for (auto _ : state) b.canvas.FillRect(TRect{0, 0, w, h});
}
BENCHMARK(BM_ChartFillRect1080p)->Unit(benchmark::kMillisecond);

void BM_ChartGradientFill1080p(benchmark::State& state) {
  const int w = BenchSide(1920), h = BenchSide(1080);
  Buffered b(w, h);
  const auto direction = TGradientDirection(state.range(0));
  for (auto _ : state) b.canvas.GradientFill(TRect{0, 0, w, h}, clRed, clBlue, direction, 50);
}
BENCHMARK(BM_ChartGradientFill1080p)
    ->ArgName("direction")
    ->DenseRange(gdTopBottom, gdDiagonalDown)
    ->Unit(benchmark::kMillisecond);

void BM_ChartFillRect400x300(benchmark::State& state) {
  Buffered b(BenchSide(1920), BenchSide(1080));
  b.canvas.Brush->SetColor(clRed);
  for (auto _ : state) b.canvas.FillRect(TRect{10, 10, 410, 310});
}
BENCHMARK(BM_ChartFillRect400x300)->Unit(benchmark::kMicrosecond);

void BM_ChartSmoothShadow400x300(benchmark::State& state) {
  Buffered b(BenchSide(1920), BenchSide(1080));
  TPlotShadow shadow;
  shadow.SetSize(4);
  shadow.SetColor(clGray);
  for (auto _ : state) shadow.Draw(&b.canvas, TRect{10, 10, 410, 310});
}
BENCHMARK(BM_ChartSmoothShadow400x300)->Unit(benchmark::kMicrosecond);

}  // namespace
