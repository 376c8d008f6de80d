// Our GIF LZW decoder against giflib on the image data of a large GIF (4000 x 3000, 256 colours):
// both decode every pixel of the same bytes held in memory.
#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <cstring>
#include <vector>

#include "bench/BenchSize.h"
#include "bench/image/GifBenchData.h"
#include "image/codecs/gif/GifLzw.h"
#include "platform/rtl/MemoryStream.h"

namespace {

// Both benchmarks decode the picture that BenchGif hands out and count one item per pixel, so
// their rates compare directly. Ours starts a stream at the image data and fills a buffer for the
// whole picture with a single call. The giflib one opens the file from its first byte in each
// pass, walks the records to the first image and pulls it line by line into one reused row.
const Integer GifWidth = BenchSide(4000), GifHeight = BenchSide(3000);

const std::vector<Byte>& BenchGif() { return BenchGifData(GifWidth, GifHeight); }
size_t ImageDataOffset() { return BenchGifImageDataOffset(); }

void BM_GifLzwDecode(benchmark::State& State) {
  std::vector<Byte> data = BenchGif();
  std::vector<Byte> out(static_cast<size_t>(GifWidth) * GifHeight);
  for (auto _ : State) {
    TCustomMemoryStream s(data.data(), static_cast<Int64>(data.size()));
    s.SetPosition(static_cast<Int64>(ImageDataOffset()));
    if (!GifLzwDecode(s, GifHeight, GifWidth, false, out.data())) State.SkipWithError("decode failed");
    benchmark::DoNotOptimize(out.data());
  }
  State.SetItemsProcessed(static_cast<int64_t>(State.iterations()) * GifWidth * GifHeight);
}
BENCHMARK(BM_GifLzwDecode)->Unit(benchmark::kMillisecond);

struct TGifMem {
  const Byte* Data;
  size_t Size, Pos;
};

// Copies only what is left when giflib asks for more: with Size 100 and Pos 90, a request for 16
// returns 10 and the next returns 0. Pos never passes Size, which keeps the unsigned subtraction
// from wrapping.
int ReadGifMemory(GifFileType* Gif, GifByteType* Out, int Length) {
  auto* src = static_cast<TGifMem*>(Gif->UserData);
  const size_t n = std::min(static_cast<size_t>(Length), src->Size - src->Pos);
  std::memcpy(Out, src->Data + src->Pos, n);
  src->Pos += n;
  return static_cast<int>(n);
}

void BM_GiflibDecode(benchmark::State& State) {
  const std::vector<Byte>& data = BenchGif();
  std::vector<GifPixelType> line(GifWidth);
  for (auto _ : State) {
    TGifMem src{data.data(), data.size(), 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&src, &ReadGifMemory, &error);
    if (!gif) {
      State.SkipWithError("giflib open failed");
      break;
    }
    GifRecordType type;
    bool done = false;
    while (!done && DGifGetRecordType(gif, &type) == GIF_OK) {
      if (type == IMAGE_DESC_RECORD_TYPE) {
        DGifGetImageDesc(gif);
        for (Integer y = 0; y < GifHeight; ++y) DGifGetLine(gif, line.data(), GifWidth);
        done = true;
      } else if (type == EXTENSION_RECORD_TYPE) {
        int code;
        GifByteType* ext;
        // An extension's sub-blocks have to be read until giflib hands back null before the next
        // record type can be asked for.
        DGifGetExtension(gif, &code, &ext);
        while (ext) DGifGetExtensionNext(gif, &ext);
      } else {
        break;
      }
    }
    DGifCloseFile(gif, &error);
    benchmark::DoNotOptimize(line.data());
  }
  State.SetItemsProcessed(static_cast<int64_t>(State.iterations()) * GifWidth * GifHeight);
}
BENCHMARK(BM_GiflibDecode)->Unit(benchmark::kMillisecond);

}  // namespace
