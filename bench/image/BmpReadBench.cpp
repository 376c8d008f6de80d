// Reading a 24-bit BMP of 24 megapixels against reading the same file's bytes plainly: the reader
// copies rows straight into the image, so the two should run at about the same speed.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "bench/BenchSize.h"
#include "image/codecs/bmp/BmpCodec.h"
#include "image/model/TIEIOProgressRec.h"
#include "image/io/params/TIOParamsVals.h"
#include "image/model/IEBitmap.h"
#include "platform/rtl/FileStream.h"

namespace {

const Integer BenchWidth = BenchSide(6000), BenchHeight = BenchSide(4000);

// The file is written once per run of the program and removed at exit.
const std::string& BenchFile() {
  static const std::string name = [] {
    std::string n = "/tmp/vlet-bench-24mpx-" + std::to_string(::getpid()) + ".bmp";
    TIEBitmap img(BenchWidth, BenchHeight, ie24RGB);
    for (Integer y = 0; y < BenchHeight; ++y) {
      Byte* row = img.GetScanline(y);
      for (Integer i = 0; i < BenchWidth * 3; ++i) row[i] = static_cast<Byte>(i ^ y);
    }
    TIOParamsVals params;
    params.BitsPerSample = 8;
    params.SamplesPerPixel = 3;
    bool aborting = false;
    TIEIOProgressRec progress;
    progress.Aborting = &aborting;
    TFileStream f(n, fmCreate);
    WriteBmpStream(f, img, params, progress, false);
    std::atexit([] { std::remove(BenchFile().c_str()); });
    return n;
  }();
  return name;
}

// The whole file into one buffer of its size, 1 MB per read.
void BM_PlainFileRead(benchmark::State& State) {
  const std::string& name = BenchFile();
  std::vector<Byte> buf;
  Int64 total = 0;
  for (auto _ : State) {
    TFileStream f(name, fmOpenRead);
    buf.resize(static_cast<size_t>(f.Size()));
    Int64 n = 0;
    Integer got;
    while ((got = f.Read(buf.data() + n, static_cast<Integer>(std::min<Int64>(1 << 20, f.Size() - n)))) > 0) n += got;
    benchmark::DoNotOptimize(buf.data());
    total += n;
  }
  State.SetBytesProcessed(total);
}
BENCHMARK(BM_PlainFileRead)->Unit(benchmark::kMillisecond);

void BM_ReadBmp24Mpx(benchmark::State& State) {
  const std::string& name = BenchFile();
  TIEBitmap img;
  img.MemoryThreshold = std::numeric_limits<Int64>::max();
  img.SetLocation(ieMemory);
  Int64 total = 0;
  for (auto _ : State) {
    TFileStream f(name, fmOpenRead);
    TIOParamsVals params;
    bool aborting = false;
    TIEIOProgressRec progress;
    progress.Aborting = &aborting;
    ReadBmpStream(f, img, 0, params, progress, false, false, nullptr, true);
    if (aborting) State.SkipWithError("read failed");
    total += f.Size();
  }
  State.SetBytesProcessed(total);
}
BENCHMARK(BM_ReadBmp24Mpx)->Unit(benchmark::kMillisecond);

}  // namespace
