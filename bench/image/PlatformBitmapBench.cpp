// The views' image at ieTBitmap: moving a 24 Mpx image into a platform bitmap for its canvas, full
// scanline walks there, and the selection border drawn every 210 ms over a full-HD back buffer. Each
// has its yardstick in the same run: a plain copy into new memory, the same walk at ieMemory, and a
// BitBlt of the back buffer.
#include <benchmark/benchmark.h>

#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "bench/BenchSize.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/model/mask/TIEMask.h"
#include "platform/forms/Bitmap.h"

namespace {
const Integer ImageWidth = BenchSide(6000), ImageHeight = BenchSide(4000);
const Integer ScreenWidth = BenchSide(1920), ScreenHeight = BenchSide(1080);

std::unique_ptr<TIEBitmap> MakeImage(TIELocation location) {
  auto b = std::make_unique<TIEBitmap>();
  b->MemoryThreshold = std::numeric_limits<Int64>::max();
  if (location == ieTBitmap) b->SetLocation(ieTBitmap);
  b->Allocate(ImageWidth, ImageHeight, ie24RGB);
  for (Integer y = 0; y < b->GetHeight(); ++y) std::memset(b->GetScanline(y), y & 0xFF, b->GetRowLen());
  return b;
}

std::unique_ptr<TBitmap> MakeBackBuffer() {
  auto b = std::make_unique<TBitmap>();
  b->SetPixelFormat(pf24bit);
  b->SetSize(ScreenWidth, ScreenHeight);
  return b;
}
}  // namespace

// Yardstick: the image's bytes copied into newly allocated memory.
static void BM_PlainCopyToNewMemory24Mpx(benchmark::State& state) {
  const std::size_t size = static_cast<std::size_t>(((ImageWidth * 3 + 3) / 4 * 4)) * ImageHeight;
  std::vector<Byte> source(size, 1);
  for (auto _ : state) {
    std::unique_ptr<Byte[]> dest(new Byte[size]);
    std::memcpy(dest.get(), source.data(), size);
    benchmark::DoNotOptimize(dest.get());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<Int64>(size));
}
BENCHMARK(BM_PlainCopyToNewMemory24Mpx)->Unit(benchmark::kMillisecond);

// GetCanvas of an ieMemory image: the pixels move into a new platform bitmap.
static void BM_GetCanvasFromMemory24Mpx(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto image = MakeImage(ieMemory);
    state.ResumeTiming();
    benchmark::DoNotOptimize(image->GetCanvas());
    state.PauseTiming();
    image.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<Int64>(((ImageWidth * 3 + 3) / 4 * 4)) * ImageHeight);
}
BENCHMARK(BM_GetCanvasFromMemory24Mpx)->Unit(benchmark::kMillisecond);

// Every row read and written through GetScanline with GetWidth and GetHeight asked as pixel loops
// ask them; the ieMemory walk is the yardstick of the ieTBitmap one.
static void BM_ScanlineWalkByLocation24Mpx(benchmark::State& state) {
  auto b = MakeImage(static_cast<TIELocation>(state.range(0)));
  for (auto _ : state) {
    for (Integer y = 0; y < b->GetHeight(); ++y) {
      Byte* row = b->GetScanline(y);
      const Integer bytes = b->GetWidth() * 3;
      for (Integer x = 0; x < bytes; ++x) row[x] = static_cast<Byte>(row[x] + 1);
    }
  }
  state.SetBytesProcessed(state.iterations() * b->GetImageSize());
  state.SetLabel(state.range(0) == ieTBitmap ? "tbitmap" : "memory");
}
BENCHMARK(BM_ScanlineWalkByLocation24Mpx)->Arg(ieMemory)->Arg(ieTBitmap)->Unit(benchmark::kMillisecond);

// Yardstick: the full-HD back buffer copied with BitBlt.
static void BM_BitBltBackBufferFullHD(benchmark::State& state) {
  auto source = MakeBackBuffer(), dest = MakeBackBuffer();
  HDC src = source->Canvas()->Handle(), dst = dest->Canvas()->Handle();
  for (auto _ : state) BitBlt(dst, 0, 0, ScreenWidth, ScreenHeight, src, 0, 0, SRCCOPY);
}
BENCHMARK(BM_BitBltBackBufferFullHD)->Unit(benchmark::kMillisecond);

// One tick of the selection timer: a ring-shaped selection of a 1600 x 1000 image drawn zoomed to
// fill the back buffer (the scaled copy is built by the first call, outside the timing).
static void BM_DrawMaskBorderFullHD(benchmark::State& state) {
  const Integer w = BenchSide(1600), h = BenchSide(1000);
  TIEMask mask;
  mask.AllocateBits(w, h, 1);
  for (Integer y = 0; y < h; ++y)
    for (Integer x = 0; x < w; ++x) {
      const double dx = x - w / 2.0, dy = y - h / 2.0, d2 = dx * dx + dy * dy;
      if (d2 < h * h * 0.16 && d2 > h * h * 0.04) mask.SetPixel(x, y, 1);
    }
  auto back = MakeBackBuffer();
  Integer phase = 0;
  IEDrawMaskBorder(&mask, back->Canvas(), 0, 0, ScreenWidth, ScreenHeight, 0, 0, w, h, phase, 0xFF, 0xFF0000);
  for (auto _ : state)
    IEDrawMaskBorder(&mask, back->Canvas(), 0, 0, ScreenWidth, ScreenHeight, 0, 0, w, h, ++phase, 0xFF, 0xFF0000);
}
BENCHMARK(BM_DrawMaskBorderFullHD)->Unit(benchmark::kMillisecond);
