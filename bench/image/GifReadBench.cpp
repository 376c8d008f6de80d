// Loading a 24-megapixel GIF (6000 x 4000, 256 colours) from its file into an image whose storage
// is reused, against giflib's gif2rgb program on the same file (process start and the RGB output
// to /dev/null included). The load should stay within 1.5 times gif2rgb.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <limits>
#include <string>

#include "bench/BenchSize.h"
#include "bench/image/GifBenchData.h"
#include "image/codecs/gif/GifLzw.h"
#include "image/io/IEFormatRegistry.h"
#include "image/io/TIEImageIO.h"
#include "image/model/bitmap/IEBitmap.h"

namespace {
const Integer GifWidth = BenchSide(6000), GifHeight = BenchSide(4000);

void BM_GifLoadFile24Mpx(benchmark::State& State) {
  const std::string& path = BenchGifFile(GifWidth, GifHeight);
  BuildFormatRegistry();
  GifInstallLzwCoders();
  TIEImageIO io(nullptr);
  io.TargetImage()->MemoryThreshold = std::numeric_limits<Int64>::max();
  io.LoadFromFile(path);  // the first load also allocates and touches the image's memory
  for (auto _ : State) {
    io.LoadFromFile(path);
    if (io.Aborting || io.TargetImage()->GetWidth() != GifWidth) {
      State.SkipWithError("load failed");
      break;
    }
  }
  State.SetItemsProcessed(static_cast<int64_t>(State.iterations()) * GifWidth * GifHeight);
}
BENCHMARK(BM_GifLoadFile24Mpx)->Unit(benchmark::kMillisecond);

void BM_Gif2rgbProgram24Mpx(benchmark::State& State) {
  const std::string cmd = "gif2rgb -1 -o /dev/null '" + BenchGifFile(GifWidth, GifHeight) + "'";
  for (auto _ : State)
    if (std::system(cmd.c_str()) != 0) State.SkipWithError("gif2rgb failed");
  State.SetItemsProcessed(static_cast<int64_t>(State.iterations()) * GifWidth * GifHeight);
}
BENCHMARK(BM_Gif2rgbProgram24Mpx)->Unit(benchmark::kMillisecond);
}  // namespace
