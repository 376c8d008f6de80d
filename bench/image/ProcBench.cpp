// The processing component on a 24-megapixel ie24RGB image: the minimum filter against the literal
// window scan it must equal (at least 20 times faster at Size 6), an undo snapshot taken and
// restored against the plain memory -> file -> memory copy of IEBitmapBench, and the clipboard copy.
#include <benchmark/benchmark.h>

#include <limits>
#include <memory>
#include <random>

#include "bench/BenchSize.h"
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
