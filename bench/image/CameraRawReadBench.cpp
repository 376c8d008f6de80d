// Reading a 24 Mpx camera file (a DNG made here) against LibRaw turning the same file into an RGB
// image alone in the same run (BM_LibRawAlone: open the file, unpack, process, 8-bit image): the reader
// should stay within 1.2 times that.
#include <benchmark/benchmark.h>

#include <libraw/libraw.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bench/BenchSize.h"
#include "bench/image/BenchFileRead.h"
#include "image/codecs/camraw/CameraRawCodec.h"
#include "support/DngFiles.h"
#include "support/FileBytes.h"

namespace {

// A sensor image with texture, written once per run of the program and removed at exit.
const std::string& DngFile() {
  static const std::string name = [] {
    TDngContent dng;
    dng.Width = BenchSide(6000), dng.Height = BenchSide(4000);
    dng.Samples.resize(std::size_t(dng.Width) * dng.Height);
    for (int y = 0; y < dng.Height; ++y)
      for (int x = 0; x < dng.Width; ++x)
        dng.Samples[std::size_t(y) * dng.Width + x] = std::uint16_t(((x >> 4) * 37 + (y >> 4) * 91 + x % 7 * 5) & 0xFFF);
    const std::string file = "/tmp/vlet-bench-raw-" + std::to_string(::getpid()) + ".dng";
    WriteFile(file, MakeDng(dng));
    static const std::string removed = file;
    std::atexit([] { std::remove(removed.c_str()); });
    return file;
  }();
  return name;
}

void BM_LibRawAlone(benchmark::State& State) {
  const std::string& name = DngFile();
  for (auto _ : State) {
    auto raw = std::make_unique<LibRaw>();
    raw->imgdata.params.user_qual = 0;
    raw->imgdata.params.use_fuji_rotate = 0;
    if (raw->open_file(name.c_str()) != LIBRAW_SUCCESS || raw->unpack() != LIBRAW_SUCCESS ||
        raw->dcraw_process() != LIBRAW_SUCCESS)
      State.SkipWithError("LibRaw failed");
    libraw_processed_image_t* image = raw->dcraw_make_mem_image();
    benchmark::DoNotOptimize(image);
    LibRaw::dcraw_clear_mem(image);
  }
}
BENCHMARK(BM_LibRawAlone)->Unit(benchmark::kMillisecond);

void BM_ReadCameraRaw24Mpx(benchmark::State& State) {
  BenchCodecRead(State, DngFile(), [](TStream& s, TIEBitmap& b, TIOParamsVals& p, TIEIOProgressRec& r) {
    ReadCameraRawStream(s, b, p, r);
  });
}
BENCHMARK(BM_ReadCameraRaw24Mpx)->Unit(benchmark::kMillisecond);

}  // namespace
