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
#include "bench/image/BenchFileRead.h"
#include "image/codecs/bmp/BmpCodec.h"
#include "image/model/core/TIEIOProgressRec.h"
#include "image/params/TIOParamsVals.h"
#include "image/model/bitmap/IEBitmap.h"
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
    TIEAbortFlag aborting;
    TIEIOProgressRec progress;
    progress.Aborting = &aborting;
    TFileStream f(n, fmCreate);
    WriteBmpStream(f, img, params, progress);
    std::atexit([] { std::remove(BenchFile().c_str()); });
    return n;
  }();
  return name;
}

void BM_PlainFileRead(benchmark::State& State) { BenchPlainFileRead(State, BenchFile()); }
BENCHMARK(BM_PlainFileRead)->Unit(benchmark::kMillisecond);

void BM_ReadBmp24Mpx(benchmark::State& State) {
  BenchCodecRead(State, BenchFile(), [](TStream& s, TIEBitmap& b, TIOParamsVals& p, TIEIOProgressRec& r) {
    ReadBmpStream(s, b, p, r);
  });
}
BENCHMARK(BM_ReadBmp24Mpx)->Unit(benchmark::kMillisecond);

}  // namespace
