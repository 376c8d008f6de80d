// Whole-image copies between memory and temporary-file images, and full scanline walks, on a
// 24-megapixel ie24RGB image (the size of a scan the measurement opens). The plain memory copy is
// the yardstick the file path is held against.
#include <benchmark/benchmark.h>

#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "bench/BenchSize.h"
#include "image/model/bitmap/IEBitmap.h"

namespace {
const Integer BenchWidth = BenchSide(6000), BenchHeight = BenchSide(4000);

std::unique_ptr<TIEBitmap> MakeImage(TIELocation location) {
  auto b = std::make_unique<TIEBitmap>();
  b->MemoryThreshold = location == ieFile ? 0 : std::numeric_limits<Int64>::max();
  b->Allocate(BenchWidth, BenchHeight, ie24RGB);
  return b;
}

void FillRows(TIEBitmap& b) {
  for (Integer y = 0; y < b.GetHeight(); ++y) std::memset(b.GetScanline(y), y & 0xFF, b.GetRowLen());
  b.UnmapAllRows();
}
}  // namespace

static void BM_PlainMemoryCopy24Mpx(benchmark::State& state) {
  const std::size_t size = static_cast<std::size_t>(BenchWidth) * 3 * BenchHeight;
  std::vector<Byte> a(size, 1), b(size);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), size);
    benchmark::DoNotOptimize(b.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<Int64>(size));
}
BENCHMARK(BM_PlainMemoryCopy24Mpx)->Unit(benchmark::kMillisecond);

static void BM_AssignMemoryToMemory24Mpx(benchmark::State& state) {
  auto src = MakeImage(ieMemory);
  FillRows(*src);
  auto dst = MakeImage(ieMemory);
  dst->Assign(*src);  // first touch of the pages outside the timing
  for (auto _ : state) dst->Assign(*src);
  state.SetBytesProcessed(state.iterations() * src->GetImageSize());
}
BENCHMARK(BM_AssignMemoryToMemory24Mpx)->Unit(benchmark::kMillisecond);

// Memory -> file -> memory, as an undo snapshot is taken and restored into a view of the same size.
static void BM_AssignMemoryFileMemory24Mpx(benchmark::State& state) {
  auto src = MakeImage(ieMemory);
  FillRows(*src);
  auto file = MakeImage(ieFile);
  auto back = MakeImage(ieMemory);
  if (file->GetLocation() != ieFile) state.SkipWithError("no temporary file");
  file->Assign(*src);
  back->Assign(*file);
  for (auto _ : state) {
    file->Assign(*src);
    back->Assign(*file);
  }
  state.SetBytesProcessed(state.iterations() * 2 * src->GetImageSize());
}
BENCHMARK(BM_AssignMemoryFileMemory24Mpx)->Unit(benchmark::kMillisecond);

static void BM_AssignFileToFile24Mpx(benchmark::State& state) {
  auto src = MakeImage(ieFile);
  FillRows(*src);
  auto dst = MakeImage(ieFile);
  dst->Assign(*src);
  for (auto _ : state) dst->Assign(*src);
  state.SetBytesProcessed(state.iterations() * src->GetImageSize());
}
BENCHMARK(BM_AssignFileToFile24Mpx)->Unit(benchmark::kMillisecond);

// Every row read and written back through GetScanline, touching each pixel.
static void BM_ScanlineWalk24Mpx(benchmark::State& state) {
  auto b = MakeImage(static_cast<TIELocation>(state.range(0)));
  FillRows(*b);
  for (auto _ : state) {
    for (Integer y = 0; y < b->GetHeight(); ++y) {
      Byte* row = b->GetScanline(y);
      for (Integer x = 0; x < BenchWidth * 3; ++x) row[x] = static_cast<Byte>(row[x] + 1);
    }
    b->UnmapAllRows();
  }
  state.SetBytesProcessed(state.iterations() * b->GetImageSize());
  state.SetLabel(state.range(0) == ieFile ? "file" : "memory");
}
BENCHMARK(BM_ScanlineWalk24Mpx)->Arg(ieMemory)->Arg(ieFile)->Unit(benchmark::kMillisecond);

// A walk pixel by pixel through GetPixel24 and SetPixel24. On a file-backed image it should
// stay within 3 times the scanline walk of the same image.
static void BM_PixelWalk24Mpx(benchmark::State& state) {
  auto b = MakeImage(static_cast<TIELocation>(state.range(0)));
  FillRows(*b);
  for (auto _ : state) {
    for (Integer y = 0; y < b->GetHeight(); ++y)
      for (Integer x = 0; x < BenchWidth; ++x) {
        const TIERGBTriple c = b->GetPixel24(x, y);
        b->SetPixel24(x, y, TIERGBTriple{c.rgbtRed, c.rgbtBlue, c.rgbtGreen});  // channels rotated
      }
    b->UnmapAllRows();
  }
  state.SetBytesProcessed(state.iterations() * b->GetImageSize());
  state.SetLabel(state.range(0) == ieFile ? "file" : "memory");
}
BENCHMARK(BM_PixelWalk24Mpx)->Arg(ieMemory)->Arg(ieFile)->Unit(benchmark::kMillisecond);

// A fresh file-backed snapshot per iteration: the temporary file is made, reserved and filled.
static void BM_SnapshotToNewFile24Mpx(benchmark::State& state) {
  auto src = MakeImage(ieMemory);
  FillRows(*src);
  for (auto _ : state) {
    TIEBitmap snapshot;
    snapshot.MemoryThreshold = 0;
    snapshot.Assign(*src);
    benchmark::DoNotOptimize(snapshot.GetLocation());
  }
  state.SetBytesProcessed(state.iterations() * src->GetImageSize());
}
BENCHMARK(BM_SnapshotToNewFile24Mpx)->Unit(benchmark::kMillisecond);
