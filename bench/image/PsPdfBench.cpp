// The PostScript and PDF writers on a 24 Mpx ie24RGB scan, against yardsticks measured in the same
// run: a PDF page with LZW against the TIFF writer's LZW strips of the same image (without the
// predictor, as the page), a PostScript page run-length coded per channel and row against a plain
// copy of the image.
#include <benchmark/benchmark.h>

#include <cstring>
#include <limits>

#include "bench/BenchSize.h"
#include "image/codecs/pdf/PdfWriter.h"
#include "image/codecs/ps/PsWriter.h"
#include "image/codecs/tiff/TiffCodec.h"
#include "image/codecs/tiff/TiffLzw.h"
#include "image/codecs/tiff/TiffLzwEncode.h"
#include "image/codecs/tiff/TiffStripWriter.h"
#include "image/codecs/tiff/TiffTagList.h"
#include "image/params/TIOParamsVals.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/model/core/TIEIOProgressRec.h"
#include "platform/rtl/MemoryStream.h"

namespace {

const Integer Width = BenchSide(6000), Height = BenchSide(4000);

// The writers' output goes to a stream whose memory is already there, as the copy's image is.
void Presize(TMemoryStream& S) { S.SetCapacity(Int64(Width) * Height * 6); }
void Reuse(TMemoryStream& S) {
  S.SetSize(0);
  S.SetPosition(0);
}

void InMemory(TIEBitmap& Bitmap) {
  Bitmap.MemoryThreshold = std::numeric_limits<Int64>::max();
  Bitmap.SetLocation(ieMemory);
  Bitmap.Allocate(Width, Height, ie24RGB);
}

// A scan-like picture: smooth gradients with some noise.
TIEBitmap& Scan() {
  static TIEBitmap* scan = [] {
    auto* bitmap = new TIEBitmap;
    InMemory(*bitmap);
    Cardinal seed = 11;
    for (Integer y = 0; y < Height; ++y) {
      Byte* p = bitmap->GetScanline(y);
      for (Integer x = 0; x < Width; ++x, p += 3) {
        seed = seed * 1103515245 + 12345;
        p[0] = Byte((x + y) / 40);
        p[1] = Byte(y / 16 + (seed >> 30));
        p[2] = Byte(x / 24 + (seed >> 29));
      }
    }
    return bitmap;
  }();
  return *scan;
}

// One page of the scan per iteration into the reused stream; Write sets its compression first.
template <class TWrite>
void RunPageWriter(benchmark::State& State, TWrite Write) {
  TIEBitmap& scan = Scan();
  TMemoryStream s;
  Presize(s);
  for (auto _ : State) {
    Reuse(s);
    TIOParamsVals params;
    TIEIOProgressRec progress;
    Write(s, scan, params, progress);
    benchmark::DoNotOptimize(s.Memory());
  }
  State.SetItemsProcessed(int64_t(State.iterations()) * Width * Height);
}

void BM_PdfPageLzw(benchmark::State& State) {
  TiffInstallLzwCoders();
  RunPageWriter(State, [](TStream& S, TIEBitmap& B, TIOParamsVals& P, TIEIOProgressRec& R) {
    P.PDF_Compression = 5;
    WritePdfStream(S, B, P, R);
  });
}
BENCHMARK(BM_PdfPageLzw)->Unit(benchmark::kMillisecond);

// Yardstick: the TIFF writer's strips of the same image, LZW without the predictor as the PDF page
// codes it (rows in red, green, blue order, strips of about 512 KiB).
void BM_TiffLzwStrips(benchmark::State& State) {
  TIEBitmap& scan = Scan();
  TiffInstallLzwCoders();
  TTiffStripParams strips;
  strips.Compression = 5;
  strips.Lzw = TiffLzwEncode;
  strips.Predictor = 1;
  TMemoryStream s;
  Presize(s);
  for (auto _ : State) {
    Reuse(s);
    TIEAbortFlag aborting;
    TIEIOProgressRec progress;
    progress.Aborting = &aborting;
    TTIFFTagList tags(s, 0, aborting);
    TIFFWriteStrips(scan, tags, progress, strips);
    if (aborting) State.SkipWithError("write failed");
    benchmark::DoNotOptimize(s.Memory());
  }
  State.SetItemsProcessed(int64_t(State.iterations()) * Width * Height);
}
BENCHMARK(BM_TiffLzwStrips)->Unit(benchmark::kMillisecond);

// For comparison only: the whole TIFF file as the writer makes it, its LZW strips differenced by
// the predictor, which the PDF page does not use.
void BM_TiffFileLzwPredictor(benchmark::State& State) {
  TiffInstallLzwCoders();
  RunPageWriter(State, [](TStream& S, TIEBitmap& B, TIOParamsVals& P, TIEIOProgressRec& R) {
    P.TIFF_Compression = 5;
    TIEAbortFlag aborting;
    R.Aborting = &aborting;
    WriteTiffStream(S, B, P, R);
  });
}
BENCHMARK(BM_TiffFileLzwPredictor)->Unit(benchmark::kMillisecond);

void BM_PsPageRunLength(benchmark::State& State) {
  RunPageWriter(State, [](TStream& S, TIEBitmap& B, TIOParamsVals& P, TIEIOProgressRec& R) {
    P.PS_Compression = 0;
    WritePostScriptStream(S, B, P, R);
  });
}
BENCHMARK(BM_PsPageRunLength)->Unit(benchmark::kMillisecond);

// Yardstick: a plain copy of the image, row by row.
void BM_PsYardstickPlainCopy(benchmark::State& State) {
  TIEBitmap& scan = Scan();
  TIEBitmap copy;
  InMemory(copy);
  for (auto _ : State) {
    for (Integer y = 0; y < Height; ++y) std::memcpy(copy.GetScanline(y), scan.GetScanline(y), std::size_t(Width) * 3);
    benchmark::DoNotOptimize(copy.GetScanline(Height - 1));
  }
  State.SetItemsProcessed(int64_t(State.iterations()) * Width * Height);
}
BENCHMARK(BM_PsYardstickPlainCopy)->Unit(benchmark::kMillisecond);

}  // namespace
