// Pixel-format conversion, quantization and filtered halving of a 24-megapixel photo-like image, held
// against a plain copy of the same source in the same run (BM_ConvertYardstickCopy).
#include <benchmark/benchmark.h>

#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "bench/BenchSize.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/model/resample/IEResample.h"

namespace {
const Integer BenchWidth = BenchSide(6000), BenchHeight = BenchSide(4000);

std::unique_ptr<TIEBitmap> MakeImage(Integer w, Integer h, TIEPixelFormat f) {
  auto b = std::make_unique<TIEBitmap>();
  // Raised before Allocate, so that the limit already holds when the pixels are allocated and a
  // full-size picture stays in memory.
  b->MemoryThreshold = std::numeric_limits<Int64>::max();
  b->Allocate(w, h, f);
  return b;
}

// Smooth gradients with a little texture: many colours, as a scan of kernels has.
std::unique_ptr<TIEBitmap> MakePhoto() {
  auto b = MakeImage(BenchWidth, BenchHeight, ie24RGB);
  for (Integer y = 0; y < BenchHeight; ++y) {
    Byte* row = b->GetScanline(y);
    for (Integer x = 0; x < BenchWidth; ++x) {
      // The texture term runs from 0 to 22, and sums outside 0..255 wrap in the casts. At x = 0, y
      // = 1 it is 13, so the third channel comes to -13 and is stored as 243.
      const Integer t = (x * 7 + y * 13) % 23;
      row[3 * x] = static_cast<Byte>(y * 255 / BenchHeight + t);
      row[3 * x + 1] = static_cast<Byte>((x + y) * 200 / (BenchWidth + BenchHeight) + t / 2);
      row[3 * x + 2] = static_cast<Byte>(x * 255 / BenchWidth - t);
    }
  }
  return b;
}

std::unique_ptr<TIEBitmap> MakePalette() {
  auto b = MakeImage(BenchWidth, BenchHeight, ie8p);
  for (Integer i = 0; i < 256; ++i) b->SetPaletteColor(i, TIERGBTriple{Byte(i), Byte(255 - i), Byte(i * 3)});
  for (Integer y = 0; y < BenchHeight; ++y) {
    Byte* row = b->GetScanline(y);
    // The index wraps past 255: in row 0 it rises by one every 7 pixels and is back at 0 at x =
    // 1792.
    for (Integer x = 0; x < BenchWidth; ++x) row[x] = static_cast<Byte>(x / 7 + y / 5);
  }
  return b;
}

// Converts a fresh copy of Source per iteration; the copy is outside the timing.
void TimeConversion(benchmark::State& state, TIEBitmap& Source, TIEPixelFormat To, Integer Colors) {
  TIEBitmap work;
  work.MemoryThreshold = std::numeric_limits<Int64>::max();
  for (auto _ : state) {
    state.PauseTiming();
    // ConvertTo works on the image in place, so without a new copy the second iteration would
    // start from pixels already in the target format.
    work.Assign(Source);
    work.QuantizeColorCount = Colors;
    state.ResumeTiming();
    work.ConvertTo(To);
    benchmark::DoNotOptimize(work.GetScanline(0));
  }
  // Bytes are counted by the source's size, whatever the target format, so the rate compares
  // directly with the yardstick's over the same source.
  state.SetBytesProcessed(state.iterations() * Source.GetImageSize());
}
}  // namespace

// The yardstick: a plain copy of the source into a fresh image, paying for its new pages as every
// conversion does.
static void BM_ConvertYardstickCopy(benchmark::State& state) {
  // The argument is the source's pixel format: the ie8p run is the measure for
  // BM_Convert8pTo24RGB, the ie24RGB run for the benchmarks that start from MakePhoto.
  auto src = state.range(0) == ie8p ? MakePalette() : MakePhoto();
  TIEBitmap work;
  work.MemoryThreshold = std::numeric_limits<Int64>::max();
  for (auto _ : state) {
    state.PauseTiming();
    // Dropped while the clock is stopped; with the old pixels still there, Assign could reuse
    // pages already paid for.
    work.FreeImage(true);
    state.ResumeTiming();
    work.Assign(*src);
    benchmark::DoNotOptimize(work.GetScanline(0));
  }
  state.SetBytesProcessed(state.iterations() * src->GetImageSize());
  state.SetLabel(state.range(0) == ie8p ? "ie8p source" : "ie24RGB source");
}
BENCHMARK(BM_ConvertYardstickCopy)->Arg(ie24RGB)->Arg(ie8p)->Unit(benchmark::kMillisecond);

static void BM_Convert8pTo24RGB(benchmark::State& state) {
  auto src = MakePalette();
  TimeConversion(state, *src, ie24RGB, 256);
}
BENCHMARK(BM_Convert8pTo24RGB)->Unit(benchmark::kMillisecond);

static void BM_Convert24RGBTo8g(benchmark::State& state) {
  auto src = MakePhoto();
  TimeConversion(state, *src, ie8g, 256);
}
BENCHMARK(BM_Convert24RGBTo8g)->Unit(benchmark::kMillisecond);

// Differs from BM_ConvertNetworkQuantize256 only in the colour count, which reaches ConvertTo
// through QuantizeColorCount.
static void BM_ConvertBoxQuantize64(benchmark::State& state) {
  auto src = MakePhoto();
  TimeConversion(state, *src, ie8p, 64);
}
BENCHMARK(BM_ConvertBoxQuantize64)->Unit(benchmark::kMillisecond);

static void BM_ConvertNetworkQuantize256(benchmark::State& state) {
  auto src = MakePhoto();
  TimeConversion(state, *src, ie8p, 256);
}
BENCHMARK(BM_ConvertNetworkQuantize256)->Unit(benchmark::kMillisecond);

static void BM_ResampleHalving(benchmark::State& state) {
  auto src = MakePhoto();
  // Made once and written over by each iteration, so unlike the conversions this times the filter
  // without a fresh allocation of the target.
  auto dst = MakeImage(BenchWidth / 2, BenchHeight / 2, ie24RGB);
  const auto filter = static_cast<TResampleFilter>(state.range(0));
  for (auto _ : state) {
    IEResample24(*src, *dst, filter, nullptr, nullptr);
    benchmark::DoNotOptimize(dst->GetScanline(0));
  }
  state.SetBytesProcessed(state.iterations() * src->GetImageSize());
  // Any filter other than rfFastLinear is labelled rfTriangle, so a further Arg needs a label of
  // its own here.
  state.SetLabel(filter == rfFastLinear ? "rfFastLinear" : "rfTriangle");
}
BENCHMARK(BM_ResampleHalving)->Arg(rfFastLinear)->Arg(rfTriangle)->Unit(benchmark::kMillisecond);
