// The processing component on a 24-megapixel ie24RGB image: the minimum filter against the literal
// window scan it must equal (at least 20 times faster at Size 6), an undo snapshot taken and
// restored against the plain memory -> file -> memory copy of IEBitmapBench, and the clipboard copy.
// Nearest halving, 256-colour reduction and grey conversion against a plain copy of their destination
// in the same run (BM_ProcYardstickCopy: 24 Mpx, and 6 Mpx for the halving): within 2, 15 and 3 times.
#include <benchmark/benchmark.h>

#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "bench/BenchSize.h"
#include "image/model/quantize/IENeuQuant.h"
#include "image/model/quantize/IEQuantizeColors.h"
#include "image/model/resample/IEResampleDispatch.h"
#include "image/proc/IEMinMaxFilter.h"
#include "image/proc/TIEImageProc.h"
#include "tests/image/proc/MinMaxReference.h"

namespace {
const Integer BenchWidth = BenchSide(6000), BenchHeight = BenchSide(4000);

// A scan-like image: smooth shading with noise, so windows hold many different greys.
std::unique_ptr<TIEBitmap> MakeScan() {
  auto b = std::make_unique<TIEBitmap>();
  b->MemoryThreshold = std::numeric_limits<Int64>::max();
  b->Allocate(BenchWidth, BenchHeight, ie24RGB);
  std::mt19937 rng(5);
  for (Integer y = 0; y < BenchHeight; ++y) {
    Byte* row = b->GetScanline(y);
    for (Integer x = 0; x < BenchWidth * 3; ++x) row[x] = static_cast<Byte>(((x / 3 + y) >> 4) + (rng() & 31));
  }
  return b;
}
}  // namespace

static void BM_MinimumLiteralScan24Mpx(benchmark::State& state) {
  auto image = MakeScan();
  for (auto _ : state) IEMinMaxFilter24Reference(*image, Integer(state.range(0)), 1, 0, 0, BenchWidth, BenchHeight);
}
BENCHMARK(BM_MinimumLiteralScan24Mpx)->Arg(6)->Unit(benchmark::kMillisecond)->Iterations(1);

static void BM_MinimumFilter24Mpx(benchmark::State& state) {
  auto image = MakeScan();
  for (auto _ : state) IEMinMaxFilter24(*image, Integer(state.range(0)), 1, 0, 0, BenchWidth, BenchHeight, {}, nullptr);
}
BENCHMARK(BM_MinimumFilter24Mpx)->DenseRange(2, 6)->Unit(benchmark::kMillisecond);

// SaveUndo then Undo into a memory image, as the measurement does between its steps.
static void BM_SaveUndoAndUndo24Mpx(benchmark::State& state) {
  auto image = MakeScan();
  TIEImageProc proc(nullptr);
  proc.AttachBitmap(image.get());
  for (auto _ : state) {
    proc.SaveUndo();
    proc.Undo();
  }
  state.SetBytesProcessed(state.iterations() * 2 * image->GetImageSize());
}
BENCHMARK(BM_SaveUndoAndUndo24Mpx)->Unit(benchmark::kMillisecond);

// CopyImageToClipboard: two copies of the pixels (the DIB and the raw block) into memory just
// obtained, against one such copy in PlatformBitmapBench (BM_PlainCopyToNewMemory24Mpx).
static void BM_CopyImageToClipboard24Mpx(benchmark::State& state) {
  auto image = MakeScan();
  TIEImageProc proc(nullptr);
  proc.AttachBitmap(image.get());
  for (auto _ : state)
    if (!proc.CopyImageToClipboard(true)) state.SkipWithError("the clipboard could not be opened");
  state.SetBytesProcessed(state.iterations() * image->GetImageSize());
}
BENCHMARK(BM_CopyImageToClipboard24Mpx)->Unit(benchmark::kMillisecond);

namespace {
std::unique_ptr<TIEBitmap> MemoryImage(Integer W, Integer H) {
  auto b = std::make_unique<TIEBitmap>();
  b->MemoryThreshold = std::numeric_limits<Int64>::max();
  b->Allocate(W, H, ie24RGB);
  return b;
}
}  // namespace

// The yardstick: rows copied into an image already in use, at the destination's size (Arg: the side
// divided by it).
static void BM_ProcYardstickCopy(benchmark::State& state) {
  const Integer w = BenchWidth / Integer(state.range(0)), h = BenchHeight / Integer(state.range(0));
  auto src = MemoryImage(w, h), dst = MemoryImage(w, h);
  for (Integer y = 0; y < h; ++y) {
    std::memset(src->GetScanline(y), y & 0xFF, std::size_t(src->GetRowLen()));
    std::memset(dst->GetScanline(y), 0, std::size_t(dst->GetRowLen()));  // its pages in use already
  }
  for (auto _ : state) {
    for (Integer y = 0; y < h; ++y) std::memcpy(dst->GetScanline(y), src->GetScanline(y), std::size_t(src->GetRowLen()));
    benchmark::DoNotOptimize(dst->GetScanline(0));
  }
  state.SetBytesProcessed(state.iterations() * dst->GetImageSize());
}
BENCHMARK(BM_ProcYardstickCopy)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

static void BM_ResampleNearestHalving24Mpx(benchmark::State& state) {
  auto src = MakeScan();
  auto dst = MemoryImage(BenchWidth / 2, BenchHeight / 2);
  IEResampleNearest(*src, *dst, nullptr, nullptr);  // its pages in use already
  for (auto _ : state) {
    IEResampleNearest(*src, *dst, nullptr, nullptr);
    benchmark::DoNotOptimize(dst->GetScanline(0));
  }
  state.SetBytesProcessed(state.iterations() * dst->GetImageSize());
}
BENCHMARK(BM_ResampleNearestHalving24Mpx)->Unit(benchmark::kMillisecond);

// Every iteration reduces a fresh copy (restored outside the timing).
static void BM_QuantizeColors256_24Mpx(benchmark::State& state) {
  auto src = MakeScan();
  auto work = MemoryImage(BenchWidth, BenchHeight);
  for (auto _ : state) {
    state.PauseTiming();
    for (Integer y = 0; y < BenchHeight; ++y)
      std::memcpy(work->GetScanline(y), src->GetScanline(y), std::size_t(src->GetRowLen()));
    state.ResumeTiming();
    IEQuantizeColors(*work, 256, nullptr, {}, nullptr);
    benchmark::DoNotOptimize(work->GetScanline(0));
  }
  state.SetBytesProcessed(state.iterations() * work->GetImageSize());
}
BENCHMARK(BM_QuantizeColors256_24Mpx)->Unit(benchmark::kMillisecond);

// The network's learning alone (the most of the reduction above): where its time goes.
static void BM_NetworkLearning24Mpx(benchmark::State& state) {
  auto src = MakeScan();
  std::vector<TIERGBTriple> palette(256);
  for (auto _ : state) {
    TIENeuQuant net(*src, 256, -1, palette.data());
    benchmark::DoNotOptimize(palette.data());
  }
}
BENCHMARK(BM_NetworkLearning24Mpx)->Unit(benchmark::kMillisecond);

// The component's operation on the whole image, without a snapshot (grey of grey is the same work).
static void BM_ConvertToGray24Mpx(benchmark::State& state) {
  auto image = MakeScan();
  TIEImageProc proc(nullptr);
  proc.AutoUndo = false;
  proc.AttachBitmap(image.get());
  for (auto _ : state) proc.ConvertToGray();
  state.SetBytesProcessed(state.iterations() * image->GetImageSize());
}
BENCHMARK(BM_ConvertToGray24Mpx)->Unit(benchmark::kMillisecond);
