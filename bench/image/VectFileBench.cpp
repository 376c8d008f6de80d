// The result view's outlines: saving and loading the layers-and-objects file (".korvex") against the
// PNG writer and reader alone on the same image, and a render of the view with its outlines
// against the same render without them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "bench/BenchSize.h"
#include "image/io/IEFormatRegistry.h"
#include "image/io/TIEImageIO.h"
#include "image/view/TIEImageVect.h"
#include "platform/rtl/MemoryStream.h"

namespace {
constexpr int kOutlines = 300;

// A 24 Mpx result image with some hundreds of kernel outlines of at most 100 points each.
std::unique_ptr<TIEImageVect> ResultView(bool Outlines) {
  // The static's initialiser runs once, so the registry is built on the first call only; the comma
  // expression just gives the bool a value. The PNG-only benchmarks depend on it too: they reach
  // it through Outlined before their first save or load.
  static const bool registry = (BuildFormatRegistry(), true);
  (void)registry;
  auto v = std::make_unique<TIEImageVect>(nullptr);
  const int w = BenchSide(6000), h = BenchSide(4000);
  TIEBitmap* b = v->GetIEBitmap();
  b->Allocate(w, h, ie24RGB);
  for (int y = 0; y < h; ++y) {
    Byte* row = b->GetScanline(y);
    // x counts bytes, not pixels, and the cast keeps the low eight bits: x = 40, y = 2 gives 286 ^
    // 1 = 287, stored as 31.
    for (int x = 0; x < w * 3; ++x) row[x] = static_cast<Byte>((x * 7 + y * 3) ^ (x >> 5));
  }
  v->Update();
  if (!Outlines) return v;
  // Must come before the loop: the kind is set here on the template alone, and the new objects get
  // polyline points without a kind of their own.
  v->SetObjKind(IEV_TEMPLATE, iekPOLYLINE);
  for (int k = 0; k < kOutlines; ++k) {
    const hobj o = v->AddNewObject();
    v->SetObjPenColor(o, 0xFF0000);
    v->SetObjStyle(o, 9);
    v->SetObjPolylineClosed(o, true);
    v->SetObjName(o, std::to_string(k % 100) + "%");
    v->SetObjTag(o, k % 100);
    std::vector<TPoint> p;
    // The multipliers scatter the centres and the remainder keeps them inside the image: at w =
    // 6000, k = 31 gives 6107 % 6000 = 107. The radius is then 100, so an outline near an edge may
    // reach past it, even to negative coordinates.
    const int cx = (k * 197) % w, cy = (k * 131) % h, r = std::max(4, w / 60);
    for (int i = 0; i < 400; ++i) {
      const double a = 6.283185307179586 * i / 400;
      p.push_back(TPoint{static_cast<LONG>(cx + r * std::cos(a)), static_cast<LONG>(cy + 0.7 * r * std::sin(a))});
    }
    v->SetObjPolylinePoints(o, p);
    v->SimplifyPolyline(o, 100);
  }
  return v;
}

// Built on the first call, which the benchmarks make before their timed loops. They share this one
// view, so a setting changed by one is seen by the next.
TIEImageVect& Outlined() {
  static std::unique_ptr<TIEImageVect> v = ResultView(true);
  return *v;
}
}  // namespace

static void BM_KorvexSave(benchmark::State& state) {
  TIEImageVect& v = Outlined();
  for (auto _ : state) {
    TMemoryStream m;
    v.SaveAllToStream(m, ioPNG);
    benchmark::DoNotOptimize(m.Memory());
  }
}
BENCHMARK(BM_KorvexSave)->Unit(benchmark::kMillisecond);

static void BM_KorvexSaveYardstickPngAlone(benchmark::State& state) {
  TIEImageVect& v = Outlined();
  TIEImageIO io(nullptr);
  io.SetAttachedIEBitmap(v.GetIEBitmap());
  for (auto _ : state) {
    TMemoryStream m;
    io.SaveToStream(m, ioPNG);
    benchmark::DoNotOptimize(m.Memory());
  }
}
BENCHMARK(BM_KorvexSaveYardstickPngAlone)->Unit(benchmark::kMillisecond);

static void BM_KorvexLoad(benchmark::State& state) {
  TMemoryStream m;
  Outlined().SaveAllToStream(m, ioPNG);
  TIEImageVect target(nullptr);
  for (auto _ : state) {
    // Writing and reading both leave the position behind the data, so without the rewind a load
    // would start at the end.
    m.SetPosition(0);
    benchmark::DoNotOptimize(target.LoadAllFromStream(m));
  }
}
BENCHMARK(BM_KorvexLoad)->Unit(benchmark::kMillisecond);

static void BM_KorvexLoadYardstickPngAlone(benchmark::State& state) {
  TMemoryStream m;
  TIEImageIO writer(nullptr);
  writer.SetAttachedIEBitmap(Outlined().GetIEBitmap());
  writer.SaveToStream(m, ioPNG);
  TIEBitmap target;
  TIEImageIO reader(nullptr);
  reader.SetAttachedIEBitmap(&target);
  for (auto _ : state) {
    m.SetPosition(0);
    reader.LoadFromStreamFormat(m, ioPNG);
  }
}
BENCHMARK(BM_KorvexLoadYardstickPngAlone)->Unit(benchmark::kMillisecond);

// The whole image fitted into a 1920 x 1080 buffer, objects drawn over it or not.
static void RenderView(benchmark::State& state, bool Outlines) {
  TIEImageVect& v = Outlined();
  v.ObjectsDrawingOff = !Outlines;
  v.SetBounds(0, 0, BenchSide(1920), BenchSide(1080));
  // Derived from the widths alone: 100 * 1920 / 6000 gives 32 at full size.
  v.SetZoom(100.0 * BenchSide(1920) / v.GetIEBitmap()->GetWidth());
  TIEBitmap dest(BenchSide(1920), BenchSide(1080), ie24RGB);
  // Asked for once up front, so that any work done on the first request stays out of the timing.
  dest.GetCanvas();
  for (auto _ : state) v.DrawLayersTo(&dest, nullptr, nullptr, true, false);
  state.counters["objects"] = v.DrawnObjectCount();
  // The view is shared: left set, the flag would carry over into later benchmarks.
  v.ObjectsDrawingOff = false;
}
static void BM_VectRenderWithOutlines(benchmark::State& state) { RenderView(state, true); }
BENCHMARK(BM_VectRenderWithOutlines)->Unit(benchmark::kMillisecond);
static void BM_VectRenderYardstickWithoutOutlines(benchmark::State& state) { RenderView(state, false); }
BENCHMARK(BM_VectRenderYardstickWithoutOutlines)->Unit(benchmark::kMillisecond);
