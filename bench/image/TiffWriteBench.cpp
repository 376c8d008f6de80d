// The TIFF writer on a 24 Mpx ie24RGB scan, against yardsticks measured in the same run: the
// uncompressed file against a plain write of the same pixel bytes, LZW with the predictor against
// libtiff writing the same image LZW-compressed with the predictor in strips of the same size.
#include <benchmark/benchmark.h>
#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "bench/BenchSize.h"
#include "bench/image/BenchLibtiff.h"
#include "image/codecs/tiff/TiffCodec.h"
#include "image/codecs/tiff/TiffLzw.h"
#include "image/codecs/tiff/TiffStripLayout.h"
#include "image/params/TIOParamsVals.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/model/core/TIEIOProgressRec.h"
#include "platform/rtl/FileStream.h"

namespace {

const Integer Width = BenchSide(6000), Height = BenchSide(4000);

std::string OutPath(const char* Name) { return std::string("/tmp/vlet-bench-write-") + Name + ".tif"; }

// A scan-like picture: smooth gradients with some noise.
TIEBitmap& Picture() {
  static TIEBitmap* bmp = [] {
    auto* b = new TIEBitmap;
    b->MemoryThreshold = std::numeric_limits<Int64>::max();
    b->SetLocation(ieMemory);
    b->Allocate(Width, Height, ie24RGB);
    Cardinal seed = 11;
    for (Integer y = 0; y < Height; ++y) {
      Byte* p = b->GetScanline(y);
      for (Integer x = 0; x < Width; ++x, p += 3) {
        seed = seed * 1103515245 + 12345;
        p[0] = Byte((x + y) / 40);
        p[1] = Byte(y / 16 + (seed >> 30));
        p[2] = Byte(x / 24 + (seed >> 29));
      }
    }
    return b;
  }();
  return *bmp;
}

// The picture's rows as the file holds them: red, green, blue.
const std::vector<Byte>& PictureRGB() {
  static const std::vector<Byte> rgb = [] {
    std::vector<Byte> out(std::size_t(Width) * Height * 3);
    TIEBitmap& b = Picture();
    for (Integer y = 0; y < Height; ++y) {
      const Byte* s = b.GetScanline(y);
      Byte* d = &out[std::size_t(y) * Width * 3];
      for (Integer x = 0; x < Width; ++x) d[3 * x] = s[3 * x + 2], d[3 * x + 1] = s[3 * x + 1], d[3 * x + 2] = s[3 * x];
    }
    return out;
  }();
  return rgb;
}

void WriteOurs(benchmark::State& State, Byte Compression, const char* Name) {
  TIEBitmap& bmp = Picture();
  TiffInstallLzwCoders();
  const std::string path = OutPath(Name);
  for (auto _ : State) {
    TFileStream s(path, fmCreate);
    TIOParamsVals params;
    params.TIFF_Compression = Compression;
    TIEAbortFlag aborting;
    TIEIOProgressRec progress;
    progress.Aborting = &aborting;
    WriteTiffStream(s, bmp, params, progress);
    if (aborting) State.SkipWithError("write failed");
  }
  State.SetItemsProcessed(int64_t(State.iterations()) * Width * Height);
}

void BM_TiffWriteUncompressed(benchmark::State& State) { WriteOurs(State, 0, "none"); }
BENCHMARK(BM_TiffWriteUncompressed)->Unit(benchmark::kMillisecond);

// Yardstick: the same pixel bytes written to a file in one piece.
void BM_TiffWriteYardstickFileWrite(benchmark::State& State) {
  const std::vector<Byte>& rgb = PictureRGB();
  const std::string path = OutPath("plain");
  for (auto _ : State) {
    TFileStream s(path, fmCreate);
    s.WriteBuffer(rgb.data(), Integer(rgb.size()));
  }
  State.SetItemsProcessed(int64_t(State.iterations()) * Width * Height);
}
BENCHMARK(BM_TiffWriteYardstickFileWrite)->Unit(benchmark::kMillisecond);

void BM_TiffWriteLzwPredictor(benchmark::State& State) { WriteOurs(State, 5, "lzw"); }
BENCHMARK(BM_TiffWriteLzwPredictor)->Unit(benchmark::kMillisecond);

// Yardstick: libtiff writing the same rows LZW-compressed with the predictor, strips as ours.
void BM_LibtiffWriteLzwPredictor(benchmark::State& State) {
  const std::vector<Byte>& rgb = PictureRGB();
  const std::string path = OutPath("libtiff-lzw");
  const Integer rows = TIFFStripLayout(Height, Int64(Width) * 3, false).RowsPerStrip;
  const tmsize_t row = tmsize_t(Width) * 3;
  // The predictor works in the buffer it is given: each strip is copied first.
  std::vector<Byte> work(std::size_t(row) * std::size_t(rows));
  for (auto _ : State) {
    TIFF* t = OpenLibtiffRgb(path, Width, Height, rows, COMPRESSION_LZW);
    for (Integer s = 0; s * rows < Height; ++s) {
      const Integer n = std::min(rows, Height - s * rows);
      std::memcpy(work.data(), &rgb[std::size_t(s) * rows * std::size_t(row)], std::size_t(row * n));
      TIFFWriteEncodedStrip(t, uint32_t(s), work.data(), row * n);
    }
    TIFFClose(t);
  }
  State.SetItemsProcessed(int64_t(State.iterations()) * Width * Height);
}
BENCHMARK(BM_LibtiffWriteLzwPredictor)->Unit(benchmark::kMillisecond);

}  // namespace
