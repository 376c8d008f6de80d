// The views' paint: a 1920 x 1080 area of a 24 Mpx ie24RGB image rendered into an ieTBitmap back
// buffer with the tables kept between paints (1:1, 50 % and 200 % nearest, an alpha channel with
// Transparency 128, 400 % with and without row reuse). The yardstick in the same run is a memcpy of
// the same rows.
#include <benchmark/benchmark.h>

#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "bench/BenchSize.h"
#include "image/model/bitmap/IEBitmap.h"

namespace {
const Integer ImageWidth = BenchSide(6000), ImageHeight = BenchSide(4000);
const Integer ScreenWidth = BenchSide(1920), ScreenHeight = BenchSide(1080);

TIEBitmap& Image() {
  static std::unique_ptr<TIEBitmap> image = [] {
    auto b = std::make_unique<TIEBitmap>();
    b->MemoryThreshold = std::numeric_limits<Int64>::max();
    b->Allocate(ImageWidth, ImageHeight, ie24RGB);
    for (Integer y = 0; y < ImageHeight; ++y) {
      Byte* row = b->GetScanline(y);
      for (Integer i = 0; i < ImageWidth * 3; ++i) row[i] = static_cast<Byte>(i * 7 + y);
    }
    return b;
  }();
  return *image;
}

std::unique_ptr<TIEBitmap> BackBuffer() {
  auto b = std::make_unique<TIEBitmap>();
  b->SetLocation(ieTBitmap);
  b->Allocate(ScreenWidth, ScreenHeight, ie24RGB);
  b->Fill(0x808080);
  return b;
}

// A view's paint: the same tables every time, kept by the caller.
void RenderPaints(benchmark::State& state, TIEBitmap& image, Integer zoomPercent, bool reuseRows, Integer transparency) {
  auto back = BackBuffer();
  const Integer srcW = ScreenWidth * 100 / zoomPercent, srcH = ScreenHeight * 100 / zoomPercent;
  const Integer srcX = (ImageWidth - srcW) / 2, srcY = (ImageHeight - srcH) / 2;
  std::vector<Byte*> rows;
  std::vector<Integer> columns, rowMap;
  for (auto _ : state) {
    image.RenderToTIEBitmap(*back, rows, columns, rowMap, nullptr, 0, 0, ScreenWidth, ScreenHeight, srcX, srcY, srcW,
                            srcH, true, reuseRows, transparency, rfNone, false, 0);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * Int64(ScreenWidth) * ScreenHeight * 3);
}
}  // namespace

// Yardstick: the rows of a 1920 x 1080 area copied with memcpy into the back buffer.
static void BM_RenderYardstickMemcpyRows(benchmark::State& state) {
  TIEBitmap& image = Image();
  auto back = BackBuffer();
  const Integer srcX = (ImageWidth - ScreenWidth) / 2, srcY = (ImageHeight - ScreenHeight) / 2;
  std::vector<Byte*> rows(ScreenHeight);
  for (Integer y = 0; y < ScreenHeight; ++y) rows[y] = back->GetScanline(y);
  for (auto _ : state) {
    for (Integer y = 0; y < ScreenHeight; ++y)
      std::memcpy(rows[y], image.GetScanline(srcY + y) + 3 * srcX, 3 * static_cast<std::size_t>(ScreenWidth));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * Int64(ScreenWidth) * ScreenHeight * 3);
}
BENCHMARK(BM_RenderYardstickMemcpyRows)->Unit(benchmark::kMicrosecond);

// The views' road: ie24RGB, Mode 0, Transparency 255, rfNone, cached tables, ReuseRows.
static void BM_RenderOneToOneCached(benchmark::State& state) { RenderPaints(state, Image(), 100, true, 255); }
BENCHMARK(BM_RenderOneToOneCached)->Unit(benchmark::kMicrosecond);

static void BM_RenderNearestZoom(benchmark::State& state) {
  RenderPaints(state, Image(), static_cast<Integer>(state.range(0)), true, 255);
}
BENCHMARK(BM_RenderNearestZoom)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

// An alpha channel that is not Full, and Transparency 128, at 1:1.
static void BM_RenderAlphaTransparency128(benchmark::State& state) {
  static std::unique_ptr<TIEBitmap> withAlpha = [] {
    auto b = std::make_unique<TIEBitmap>();
    b->MemoryThreshold = std::numeric_limits<Int64>::max();
    b->Assign(Image());
    TIEBitmap* alpha = b->GetAlphaChannel();
    for (Integer y = 0; y < ImageHeight; ++y) {
      Byte* row = alpha->GetScanline(y);
      for (Integer x = 0; x < ImageWidth; ++x) row[x] = static_cast<Byte>(x + y);
    }
    alpha->Full = false;
    return b;
  }();
  RenderPaints(state, *withAlpha, 100, true, 128);
}
BENCHMARK(BM_RenderAlphaTransparency128)->Unit(benchmark::kMicrosecond);

// 400 %: every source row shows on four screen rows; with ReuseRows three of them are row copies.
static void BM_RenderZoom400(benchmark::State& state) {
  RenderPaints(state, Image(), 400, state.range(0) != 0, 255);
  state.SetLabel(state.range(0) ? "reuse rows" : "every row drawn");
}
BENCHMARK(BM_RenderZoom400)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
