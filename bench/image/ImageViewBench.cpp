// The image view's paint of a 24 Mpx ie24RGB image into a full-HD client: a dirty back buffer
// rendered and copied at 100 percent, at the fit zoom and at 300 percent, and a repaint that only
// uncovers (one block transfer). Yardstick in the same run: a plain BitBlt of a 1920 x 1080 surface.
#include <benchmark/benchmark.h>

#include <cstring>
#include <limits>

#include "bench/BenchSize.h"
#include "bench/image/BenchImageView.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/view/ImageViewUnit.h"
#include "image/view/TIEImageView.h"
#include "platform/forms/Bitmap.h"
#include "platform/forms/Forms.h"
#include "platform/gdi/Gdi.h"
#include "platform/host/HeadlessHost.h"

namespace {
const Integer ImageWidth = BenchImageWidth, ImageHeight = BenchImageHeight;

// One application with one view for the whole program; made on first use.
struct TViewBench : TBenchImageView {
  TViewBench() {
    TIEBitmap* b = View->GetIEBitmap();
    for (Integer y = 0; y < ImageHeight; ++y) {
      Byte* row = b->GetScanline(y);
      for (Integer x = 0; x < ImageWidth * 3; ++x) row[x] = static_cast<Byte>(x ^ y);
    }
    View->Update();
    Host.ProcessMessages();
  }
};
TViewBench& Bench() {
  static TViewBench bench;
  return bench;
}

void RenderDirty(benchmark::State& State, double Zoom, bool Fit) {
  TIEImageView* v = Bench().View;
  if (Fit)
    v->Fit();
  else
    v->SetZoom(Zoom);
  v->SetViewXY(ImageWidth / 3, ImageHeight / 3);
  const TRect client{0, 0, v->ClientWidth(), v->ClientHeight()};
  for (auto _ : State) {
    v->InvalidateRectBuffer(client);
    v->PaintBackBuffer(client);
  }
  State.counters["zoom"] = v->GetZoomX();
}
}  // namespace

// Yardstick: a 1920 x 1080 surface copied onto the view's window.
static void BM_ViewYardstickBitBlt1080p(benchmark::State& state) {
  BenchViewYardstickBitBlt(state, Bench().View);
}
BENCHMARK(BM_ViewYardstickBitBlt1080p)->Unit(benchmark::kMillisecond);

// Target: within 3 times the yardstick.
static void BM_ViewDirtyRender100(benchmark::State& state) { RenderDirty(state, 100, false); }
BENCHMARK(BM_ViewDirtyRender100)->Unit(benchmark::kMillisecond);

// Target: within 6 times the yardstick.
static void BM_ViewDirtyRenderFit(benchmark::State& state) { RenderDirty(state, 0, true); }
BENCHMARK(BM_ViewDirtyRenderFit)->Unit(benchmark::kMillisecond);

// Target: within 6 times the yardstick.
static void BM_ViewDirtyRender300(benchmark::State& state) { RenderDirty(state, 300, false); }
BENCHMARK(BM_ViewDirtyRender300)->Unit(benchmark::kMillisecond);

// Target: within 1.2 times the yardstick: the back buffer is only copied.
static void BM_ViewUncoveringRepaint(benchmark::State& state) {
  TIEImageView* v = Bench().View;
  v->SetZoom(100);
  const TRect client{0, 0, v->ClientWidth(), v->ClientHeight()};
  v->PaintBackBuffer(client);
  for (auto _ : state) v->PaintBackBuffer(client);
}
BENCHMARK(BM_ViewUncoveringRepaint)->Unit(benchmark::kMillisecond);

// A full repaint as the user gets it: the view invalidated, the loop paints it (the back buffer
// rendered at 100 percent and copied to the window) and hands the host what changed, once.
// Target: within 4 times the yardstick.
static void BM_ViewFullRepaintShown(benchmark::State& state) {
  TIEImageView* v = Bench().View;
  THeadlessHost& host = Bench().Host;
  v->SetZoom(100);
  host.ProcessMessages();
  const TRect client{0, 0, v->ClientWidth(), v->ClientHeight()};
  const int before = host.Presentations();
  for (auto _ : state) {
    v->InvalidateRectBuffer(client);
    host.ProcessMessages();
  }
  state.counters["presents"] =
      benchmark::Counter(host.Presentations() - before, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ViewFullRepaintShown)->Unit(benchmark::kMillisecond);
