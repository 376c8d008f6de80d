// Decoding a 24-megapixel JPEG: our reader against libjpeg alone in this process (same library,
// the rows into one buffer, its whole file in the buffer, so that Huffman codes decode on its fast
// path) and against the djpeg program on the same file (process start and a PPM written to
// /dev/null included). The reader should stay within 1.2 times libjpeg alone. A tray scan (pale
// kernels on a dark ground, with the scanner's noise) weighs the Huffman decoding more: the
// reader decodes every code on libjpeg's careful path, which judges each one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "bench/BenchSize.h"
#include "image/codecs/jpeg/JpegCodec.h"
#include "image/params/TIOParamsVals.h"
#include "image/model/bitmap/IEBitmap.h"
#include "platform/rtl/MemoryStream.h"

namespace {
const Integer BenchWidth = BenchSide(6000), BenchHeight = BenchSide(4000);

// A picture's JPEG at quality 90, 4:2:0, as the program writes it.
std::vector<Byte> EncodedAt90(TIEBitmap& b) {
    TIOParamsVals params;
    params.JPEG_Quality = 90;
    params.JPEG_ColorSpace = 2;
    TMemoryStream s;
    TIEAbortFlag aborting;
    TIEIOProgressRec progress;
    progress.Aborting = &aborting;
    WriteJpegStream(s, b, params, progress);
    const Byte* m = static_cast<const Byte*>(s.Memory());
    return std::vector<Byte>(m, m + s.Size());
}

// A camera-like picture (smooth gradients with texture) encoded once at quality 90, 4:2:0.
const std::vector<Byte>& BenchJpeg() {
  static const std::vector<Byte> data = [] {
    TIEBitmap b;
    b.MemoryThreshold = std::numeric_limits<Int64>::max();
    b.Allocate(BenchWidth, BenchHeight, ie24RGB);
    for (Integer y = 0; y < BenchHeight; ++y) {
      Byte* row = b.GetScanline(y);
      for (Integer x = 0; x < BenchWidth; ++x) {
        row[3 * x] = static_cast<Byte>(x / 24 + ((x * y) & 15));
        row[3 * x + 1] = static_cast<Byte>(y / 16 + ((x ^ y) & 7));
        row[3 * x + 2] = static_cast<Byte>((x + y) / 40);
      }
    }
    return EncodedAt90(b);
  }();
  return data;
}

// A tray scan: pale kernels of 300 x 200 pixels in rows on a dark ground, every pixel with noise
// of -8..7 from a fixed sequence, encoded once at quality 90, 4:2:0.
const std::vector<Byte>& BenchTrayScanJpeg() {
  static const std::vector<Byte> data = [] {
    TIEBitmap b;
    b.MemoryThreshold = std::numeric_limits<Int64>::max();
    b.Allocate(BenchWidth, BenchHeight, ie24RGB);
    Cardinal noise = 12345;
    for (Integer y = 0; y < BenchHeight; ++y) {
      Byte* row = b.GetScanline(y);
      const Integer dy = y % 260 - 130;
      for (Integer x = 0; x < BenchWidth; ++x) {
        const Integer dx = x % 380 - 190;
        const bool kernel = dx * dx * 4 + dy * dy * 9 < 150 * 150 * 4;
        noise = noise * 1103515245 + 12345;
        const Integer n = Integer((noise >> 16) & 15) - 8;
        const Integer base[3] = {kernel ? 120 : 22, kernel ? 170 : 20, kernel ? 200 : 18};
        for (Integer c = 0; c < 3; ++c) row[3 * x + c] = static_cast<Byte>(std::clamp(base[c] + n, 0, 255));
      }
    }
    return EncodedAt90(b);
  }();
  return data;
}

// The tray scan's pixels encoded by libjpeg at quality 90, 4:2:0, with optimized Huffman tables
// or a restart marker after each row of blocks, as the scanner stations write them.
std::vector<Byte> TrayScanBy(bool Optimize, int RestartRows) {
  TIEBitmap b;
  b.MemoryThreshold = std::numeric_limits<Int64>::max();
  TCustomMemoryStream s(const_cast<Byte*>(BenchTrayScanJpeg().data()), static_cast<Int64>(BenchTrayScanJpeg().size()));
  TIOParamsVals params;
  TIEAbortFlag aborting;
  TIEIOProgressRec progress;
  progress.Aborting = &aborting;
  ReadJpegStream(s, b, params, progress);
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &out, &size);
  cinfo.image_width = static_cast<JDIMENSION>(b.GetWidth());
  cinfo.image_height = static_cast<JDIMENSION>(b.GetHeight());
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_EXT_BGR;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 90, TRUE);
  cinfo.optimize_coding = Optimize ? TRUE : FALSE;
  cinfo.restart_in_rows = RestartRows;
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = b.GetScanline(static_cast<Integer>(cinfo.next_scanline));
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::vector<Byte> data(out, out + size);
  std::free(out);
  return data;
}

const std::string& BenchJpegFile() {
  static const std::string path = [] {
    const std::string p = "/tmp/vlet-bench-24mpx.jpg";
    const auto& d = BenchJpeg();
    if (FILE* f = std::fopen(p.c_str(), "wb")) {
      std::fwrite(d.data(), 1, d.size(), f);
      std::fclose(f);
    }
    return p;
  }();
  return path;
}
}  // namespace

// One decode of the benchmark JPEG into B; false when the read failed.
static bool DecodeInto(const std::vector<Byte>& Data, TIEBitmap& B) {
  TCustomMemoryStream s(const_cast<Byte*>(Data.data()), static_cast<Int64>(Data.size()));
  TIOParamsVals params;
  TIEAbortFlag aborting;
  TIEIOProgressRec progress;
  progress.Aborting = &aborting;
  ReadJpegStream(s, B, params, progress);
  return !aborting;
}

static void BM_JpegReadStream24Mpx(benchmark::State& state) {
  std::vector<Byte> data = BenchJpeg();
  TIEBitmap b;
  b.MemoryThreshold = std::numeric_limits<Int64>::max();
  DecodeInto(data, b);  // the first decode also allocates and touches the image's memory
  for (auto _ : state)
    if (!DecodeInto(data, b)) state.SkipWithError("read failed");
}
BENCHMARK(BM_JpegReadStream24Mpx)->Unit(benchmark::kMillisecond);

// The same decode into a new image each time: its memory is allocated, first touched by the
// decoder and freed again. It should cost little more than the decode into reused storage.
static void BM_JpegReadStreamNewImage24Mpx(benchmark::State& state) {
  std::vector<Byte> data = BenchJpeg();
  for (auto _ : state) {
    TIEBitmap b;
    b.MemoryThreshold = std::numeric_limits<Int64>::max();
    if (!DecodeInto(data, b)) state.SkipWithError("read failed");
  }
}
BENCHMARK(BM_JpegReadStreamNewImage24Mpx)->Unit(benchmark::kMillisecond);

// Decodes of Data into reused storage, its size in MB beside the time.
static void DecodeRepeatedly(benchmark::State& state, const std::vector<Byte>& data) {
  TIEBitmap b;
  b.MemoryThreshold = std::numeric_limits<Int64>::max();
  DecodeInto(data, b);
  for (auto _ : state)
    if (!DecodeInto(data, b)) state.SkipWithError("read failed");
  state.counters["MB"] = double(data.size()) / 1e6;
}

static void BM_JpegReadStreamTrayScan24Mpx(benchmark::State& state) { DecodeRepeatedly(state, BenchTrayScanJpeg()); }
BENCHMARK(BM_JpegReadStreamTrayScan24Mpx)->Unit(benchmark::kMillisecond);

// The reader over tray scans as the stations write them: baseline, optimized, a restart per row.
// The source hands libjpeg fewer than 512 bytes at a time, so that it judges every Huffman code
// (on its careful path). The old window, the whole 64 KB buffer at once, took bad codes as zero
// without a word; the same reader with it, CPU time, median of 5, against the careful window, in
// one sitting on a busy shared machine (8 cores, 8 builds):
//   baseline  101 ms, careful 119 ms;  optimized 105 ms, careful 113 ms;
//   restart per row 131 ms, careful 133 ms.
// An earlier sitting of 3 gave 103/108, 107/98.6 and 126/134: the spread between sittings is as
// large as the difference. Instructions do not vary between runs: valgrind --tool=callgrind, one
// read through ReadJpegStream of the same 6000 x 4000 tray scan made by cjpeg -quality 90 (4:2:0),
// the old window (a local build with the whole buffer handed on) / the careful window:
//   baseline  887.5 M / 952.9 M (1.074);  optimized (-optimize) 870.4 M / 924.4 M (1.062);
//   restart per row (-restart 1) 953.7 M / 953.5 M (1.000).
// The difference lies whole in libjpeg-turbo (baseline): its careful decoder with the calls it makes
// (633 M, jpeg_fill_bit_buffer 108 M of it) in place of its fast one (562 M); it takes the careful
// one for any file with restart markers whatever the window (hence 1.000). This source manager's
// refill, its stream's read included, is 6.5 M with the careful window and 6.2 M with the old one:
// no refill cost of ours is left to cut, and a window large enough for the fast decoder lets bad
// codes through as zeros. The 5 % asked of the careful window is not met: 7.4 % and 6.2 %.
static void ReadTrayScan(benchmark::State& state, bool Optimize, int RestartRows) {
  DecodeRepeatedly(state, TrayScanBy(Optimize, RestartRows));
}

static void BM_JpegReadTrayScanBaseline24Mpx(benchmark::State& state) { ReadTrayScan(state, false, 0); }
BENCHMARK(BM_JpegReadTrayScanBaseline24Mpx)->Unit(benchmark::kMillisecond);
static void BM_JpegReadTrayScanOptimized24Mpx(benchmark::State& state) { ReadTrayScan(state, true, 0); }
BENCHMARK(BM_JpegReadTrayScanOptimized24Mpx)->Unit(benchmark::kMillisecond);
static void BM_JpegReadTrayScanRestartPerRow24Mpx(benchmark::State& state) { ReadTrayScan(state, false, 1); }
BENCHMARK(BM_JpegReadTrayScanRestartPerRow24Mpx)->Unit(benchmark::kMillisecond);

// libjpeg alone over a JPEG in memory (its fast path).
static void LibjpegAlone(benchmark::State& state, const std::vector<Byte>& data) {
  std::vector<Byte> pixels(static_cast<size_t>(BenchWidth) * 3 * BenchHeight);
  for (auto _ : state) {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&cinfo);
    while (cinfo.output_scanline < cinfo.output_height) {
      JSAMPROW row = pixels.data() + static_cast<size_t>(cinfo.output_scanline) * BenchWidth * 3;
      jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    benchmark::DoNotOptimize(pixels.data());
  }
}

static void BM_LibjpegAlone24Mpx(benchmark::State& state) { LibjpegAlone(state, BenchJpeg()); }
BENCHMARK(BM_LibjpegAlone24Mpx)->Unit(benchmark::kMillisecond);

static void BM_LibjpegAloneTrayScan24Mpx(benchmark::State& state) { LibjpegAlone(state, BenchTrayScanJpeg()); }
BENCHMARK(BM_LibjpegAloneTrayScan24Mpx)->Unit(benchmark::kMillisecond);

static void BM_DjpegProgram24Mpx(benchmark::State& state) {
  const std::string cmd = "djpeg -outfile /dev/null '" + BenchJpegFile() + "'";
  for (auto _ : state)
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("djpeg failed");
}
BENCHMARK(BM_DjpegProgram24Mpx)->Unit(benchmark::kMillisecond);
