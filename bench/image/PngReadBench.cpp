// A 24-megapixel PNG read by ReadPngStream against libpng decoding the same bytes alone into one
// row buffer: the reader adds the row copies into the image and the stream reads, which should stay
// within a fifth of the decoding time.
#include <benchmark/benchmark.h>
#include <png.h>

#include <cstring>
#include <limits>
#include <vector>

#include "bench/BenchSize.h"
#include "image/codecs/png/PngCodec.h"
#include "image/model/core/TIEIOProgressRec.h"
#include "image/params/TIOParamsVals.h"
#include "image/model/bitmap/IEBitmap.h"
#include "platform/rtl/MemoryStream.h"

namespace {

// The picture is encoded on the first call of BenchPng and kept, and both benchmarks fetch it
// before their timed loops, so encoding is not measured. The libpng one sets up a decoder in each
// pass, feeds it through ReadFromMemory and stores rows as its argument selects. The other puts a
// new stream over its copy of the bytes in each pass and reads into one image that outlives the
// passes. Both report decoded bytes, three per pixel, not compressed ones.
const Integer BenchWidth = BenchSide(6000), BenchHeight = BenchSide(4000);

// A photo-like picture (smooth gradients with some noise) written once by our writer.
const std::vector<Byte>& BenchPng() {
  static const std::vector<Byte> data = [] {
    TIEBitmap img(BenchWidth, BenchHeight, ie24RGB);
    Cardinal seed = 1;
    for (Integer y = 0; y < BenchHeight; ++y) {
      Byte* row = img.GetScanline(y);
      for (Integer x = 0; x < BenchWidth; ++x) {
        // The fixed seed gives the same noise sequence in each run; bits 16 to 18 make n 0 to 7.
        seed = seed * 1103515245 + 12345;
        const Byte n = static_cast<Byte>((seed >> 16) & 7);
        // The cast keeps the low byte: at x = 5999 with n = 7 the sum is 249 + 7 = 256, stored as
        // 0.
        row[3 * x] = static_cast<Byte>(x / 24 + n);
        row[3 * x + 1] = static_cast<Byte>(y / 16 + n);
        row[3 * x + 2] = static_cast<Byte>((x + y) / 40 + n);
      }
    }
    TIOParamsVals params;
    params.SamplesPerPixel = 3;
    params.BitsPerSample = 8;
    TIEAbortFlag aborting;
    TIEIOProgressRec progress;
    progress.Aborting = &aborting;
    TMemoryStream s;
    WritePngStream(s, img, params, progress);
    const Byte* m = static_cast<const Byte*>(s.Memory());
    return std::vector<Byte>(m, m + s.Size());
  }();
  return data;
}

struct TMemSource {
  const Byte* Data;
  size_t Size, Pos;
};

// png_error does not return: it jumps to the setjmp in BM_LibpngDecodeAlone, so a short source
// never reaches the copy.
void ReadFromMemory(png_structp Png, png_bytep Out, size_t Length) {
  auto* src = static_cast<TMemSource*>(png_get_io_ptr(Png));
  if (src->Size - src->Pos < Length) png_error(Png, "short");
  std::memcpy(Out, src->Data + src->Pos, Length);
  src->Pos += Length;
}

void BM_LibpngDecodeAlone(benchmark::State& State) {
  const std::vector<Byte>& data = BenchPng();
  std::vector<Byte> row(static_cast<size_t>(BenchWidth) * 3);
  // Arg 1: rows into a 24 Mpx image, as the reader stores them.
  std::vector<Byte> image(State.range(0) ? size_t(BenchWidth) * 3 * BenchHeight : 0);
  for (auto _ : State) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    TMemSource src{data.data(), data.size(), 0};
    if (setjmp(png_jmpbuf(png))) {
      State.SkipWithError("libpng failed");
    } else {
      png_set_read_fn(png, &src, &ReadFromMemory);
      png_read_info(png, info);
      png_read_update_info(png, info);
      for (Integer y = 0; y < BenchHeight; ++y)
        png_read_row(png, State.range(0) ? image.data() + size_t(y) * BenchWidth * 3 : row.data(), nullptr);
      png_read_end(png, nullptr);
    }
    // Reached after success and after an error jump alike. Both pointers are set before setjmp and
    // not changed between it and a jump, so they still hold their values here.
    png_destroy_read_struct(&png, &info, nullptr);
    benchmark::DoNotOptimize(row.data());
  }
  State.SetBytesProcessed(static_cast<int64_t>(State.iterations()) * BenchWidth * BenchHeight * 3);
}
BENCHMARK(BM_LibpngDecodeAlone)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ReadPngStream24Mpx(benchmark::State& State) {
  std::vector<Byte> data = BenchPng();
  TIEBitmap img;
  img.MemoryThreshold = std::numeric_limits<Int64>::max();
  img.SetLocation(ieMemory);
  for (auto _ : State) {
    TCustomMemoryStream s(data.data(), static_cast<Int64>(data.size()));
    TIOParamsVals params;
    TIEAbortFlag aborting;
    TIEIOProgressRec progress;
    // The loop learns of a failed read through this flag, made anew so that one pass cannot mark
    // the next.
    progress.Aborting = &aborting;
    ReadPngStream(s, img, params, progress);
    if (aborting) State.SkipWithError("read failed");
  }
  State.SetBytesProcessed(static_cast<int64_t>(State.iterations()) * BenchWidth * BenchHeight * 3);
}
BENCHMARK(BM_ReadPngStream24Mpx)->Unit(benchmark::kMillisecond);

}  // namespace
