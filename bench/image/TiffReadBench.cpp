// The TIFF reader on a 24 Mpx RGB scan in strips of 64 rows, against yardsticks measured in the
// same run: uncompressed against a plain read of the whole file, deflate against zlib inflating the
// same strips alone, LZW with the predictor against libtiff decoding the same file in-process.
#include <benchmark/benchmark.h>
#include <tiffio.h>
#include <zlib.h>

#include <cstdio>
#include <memory>
#include <limits>
#include <string>
#include <vector>

#include "bench/BenchSize.h"
#include "bench/image/BenchLibtiff.h"
#include "image/codecs/tiff/TiffCodec.h"
#include "image/codecs/tiff/TiffLzw.h"
#include "image/params/TIOParamsVals.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/model/core/TIEIOProgressRec.h"
#include "image/model/mask/TIEMask.h"
#include "platform/rtl/FileStream.h"
#include "platform/rtl/MemoryStream.h"

namespace {

const Integer Width = BenchSide(6000), Height = BenchSide(4000);
constexpr Integer RowsPerStrip = 64;

// A scan-like picture: smooth gradients with some noise, red, green, blue.
std::vector<Byte> Picture() {
  std::vector<Byte> rgb(std::size_t(Width) * Height * 3);
  Cardinal seed = 11;
  for (Integer y = 0; y < Height; ++y)
    for (Integer x = 0; x < Width; ++x) {
      seed = seed * 1103515245 + 12345;
      Byte* p = &rgb[(std::size_t(y) * Width + x) * 3];
      p[0] = Byte(x / 24 + (seed >> 29));
      p[1] = Byte(y / 16 + (seed >> 30));
      p[2] = Byte((x + y) / 40);
    }
  return rgb;
}

// The file libtiff writes with Compression (and Predictor 2 for LZW), read back as bytes.
std::string WriteWithLibtiff(int Compression, const char* Name) {
  static const std::vector<Byte> rgb = Picture();
  const std::string path = std::string("/tmp/vlet-bench-") + Name + "-" + std::to_string(Width) + ".tif";
  TIFF* t = OpenLibtiffRgb(path, Width, Height, RowsPerStrip, Compression);
  const tmsize_t row = tmsize_t(Width) * 3;
  for (Integer s = 0; s * RowsPerStrip < Height; ++s) {
    const Integer rows = std::min(RowsPerStrip, Height - s * RowsPerStrip);
    TIFFWriteEncodedStrip(t, uint32_t(s), const_cast<Byte*>(&rgb[std::size_t(s) * RowsPerStrip * std::size_t(row)]),
                          row * rows);
  }
  TIFFClose(t);
  return path;
}

const std::string& File(int Compression) {
  static const std::string none = WriteWithLibtiff(COMPRESSION_NONE, "none");
  static const std::string lzw = WriteWithLibtiff(COMPRESSION_LZW, "lzw");
  static const std::string zip = WriteWithLibtiff(COMPRESSION_ADOBE_DEFLATE, "zip");
  return Compression == COMPRESSION_NONE ? none : Compression == COMPRESSION_LZW ? lzw : zip;
}

// The reader over the file (FromFile) or over the file's bytes held in memory, as libtiff maps the
// file and the zlib yardstick holds its strips.
void ReadOurs(benchmark::State& State, int Compression, bool FromFile) {
  const std::string& path = File(Compression);
  TiffInstallLzwCoders();
  TMemoryStream memory;
  if (!FromFile) memory.LoadFromFile(path);
  for (auto _ : State) {
    std::unique_ptr<TFileStream> file;
    if (FromFile) file = std::make_unique<TFileStream>(path, fmOpenRead);
    TStream& s = FromFile ? static_cast<TStream&>(*file) : memory;
    s.SetPosition(0);
    TIEBitmap bmp;
    bmp.MemoryThreshold = std::numeric_limits<Int64>::max();
    bmp.SetLocation(ieMemory);
    TIOParamsVals params;
    TIEAbortFlag aborting;
    TIEIOProgressRec progress;
    progress.Aborting = &aborting;
    Integer count = 0;
    std::unique_ptr<TIEMask> mask;
    ReadTiffStream(s, bmp, params, progress, {.AlphaMask = &mask, .ImageCount = &count});
    if (aborting) State.SkipWithError("read failed");
    benchmark::DoNotOptimize(bmp.GetScanline(Height - 1));
  }
  State.SetItemsProcessed(int64_t(State.iterations()) * Width * Height);
}

void BM_TiffReadUncompressed(benchmark::State& State) { ReadOurs(State, COMPRESSION_NONE, true); }
BENCHMARK(BM_TiffReadUncompressed)->Unit(benchmark::kMillisecond);

// Yardstick: the whole file read into memory.
void BM_TiffYardstickFileRead(benchmark::State& State) {
  const std::string& path = File(COMPRESSION_NONE);
  for (auto _ : State) {
    TFileStream s(path, fmOpenRead);
    std::vector<Byte> all(std::size_t(s.Size()));
    s.Read(all.data(), Integer(all.size()));
    benchmark::DoNotOptimize(all.data());
  }
  State.SetItemsProcessed(int64_t(State.iterations()) * Width * Height);
}
BENCHMARK(BM_TiffYardstickFileRead)->Unit(benchmark::kMillisecond);

void BM_TiffReadLzwPredictor(benchmark::State& State) { ReadOurs(State, COMPRESSION_LZW, false); }
BENCHMARK(BM_TiffReadLzwPredictor)->Unit(benchmark::kMillisecond);

// Yardstick: libtiff decoding every strip of the same file.
void BM_LibtiffLzwPredictor(benchmark::State& State) {
  const std::string& path = File(COMPRESSION_LZW);
  TIFFSetWarningHandler(nullptr);
  std::vector<Byte> rgb(std::size_t(Width) * Height * 3);
  for (auto _ : State) {
    TIFF* t = TIFFOpen(path.c_str(), "r");
    const tstrip_t strips = TIFFNumberOfStrips(t);
    Byte* at = rgb.data();
    for (tstrip_t s = 0; s < strips; ++s) at += TIFFReadEncodedStrip(t, s, at, -1);
    TIFFClose(t);
    benchmark::DoNotOptimize(rgb.data());
  }
  State.SetItemsProcessed(int64_t(State.iterations()) * Width * Height);
}
BENCHMARK(BM_LibtiffLzwPredictor)->Unit(benchmark::kMillisecond);

void BM_TiffReadDeflate(benchmark::State& State) { ReadOurs(State, COMPRESSION_ADOBE_DEFLATE, false); }
BENCHMARK(BM_TiffReadDeflate)->Unit(benchmark::kMillisecond);

// Yardstick: zlib inflating the same strips (read from the file with libtiff beforehand).
void BM_ZlibInflateStrips(benchmark::State& State) {
  const std::string& path = File(COMPRESSION_ADOBE_DEFLATE);
  std::vector<std::vector<Byte>> strips;
  {
    TIFF* t = TIFFOpen(path.c_str(), "r");
    for (tstrip_t s = 0; s < TIFFNumberOfStrips(t); ++s) {
      std::vector<Byte> raw(std::size_t(TIFFRawStripSize(t, s)));
      TIFFReadRawStrip(t, s, raw.data(), tmsize_t(raw.size()));
      strips.push_back(std::move(raw));
    }
    TIFFClose(t);
  }
  std::vector<Byte> out(std::size_t(Width) * RowsPerStrip * 3);
  for (auto _ : State) {
    for (const std::vector<Byte>& raw : strips) {
      uLongf size = uLongf(out.size());
      uncompress(out.data(), &size, raw.data(), uLong(raw.size()));
    }
    benchmark::DoNotOptimize(out.data());
  }
  State.SetItemsProcessed(int64_t(State.iterations()) * Width * Height);
}
BENCHMARK(BM_ZlibInflateStrips)->Unit(benchmark::kMillisecond);

}  // namespace
