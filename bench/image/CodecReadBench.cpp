// Reading 24 Mpx run-length encoded files of the smaller codecs against reading the same file's
// bytes plainly in the same run (BM_CodecPlainFileRead/<codec>): each reader should stay within
// three times that. The JP2 reader against OpenJPEG decoding the same file alone: within 1.2 times.
#include <benchmark/benchmark.h>
#include <openjpeg.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "bench/BenchSize.h"
#include "bench/image/BenchFileRead.h"
#include "image/codecs/jpeg2000/Jpeg2000Codec.h"
#include "image/codecs/pcx/PcxCodec.h"
#include "image/codecs/psd/PsdCodec.h"
#include "image/codecs/tga/TgaCodec.h"
#include "image/params/TIOParamsVals.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/model/core/TIEIOProgressRec.h"
#include "platform/rtl/FileStream.h"

namespace {

const Integer BenchWidth = BenchSide(6000), BenchHeight = BenchSide(4000);

// A scan-like picture: flat patches (runs) with a grain of varying pixels between them.
TIEBitmap& BenchImage() {
  static TIEBitmap& img = *[] {
    auto* owned = new TIEBitmap(BenchWidth, BenchHeight, ie24RGB);  // lives for the program's run
    TIEBitmap& b = *owned;
    for (Integer y = 0; y < BenchHeight; ++y) {
      Byte* row = b.GetScanline(y);
      for (Integer x = 0; x < BenchWidth; ++x) {
        const bool flat = ((x >> 5) + (y >> 5)) & 1;
        for (Integer c = 0; c < 3; ++c)
          row[x * 3 + c] = flat ? static_cast<Byte>(40 * c + (y >> 6)) : static_cast<Byte>((x * 7 + y * 3 + c * 50) & 0xFF);
      }
    }
    return owned;
  }();
  return img;
}

using TWriter = std::function<void(TStream&, TIEBitmap&, TIOParamsVals&, TIEIOProgressRec&)>;

// Each file is written once per run of the program and removed at exit.
std::string MakeFile(const char* Extension, const TWriter& Write) {
  const std::string name = "/tmp/vlet-bench-codec-" + std::to_string(::getpid()) + "." + Extension;
  TIOParamsVals params;
  params.BitsPerSample = 8;
  params.SamplesPerPixel = 3;
  TIEAbortFlag aborting;
  TIEIOProgressRec progress;
  progress.Aborting = &aborting;
  TFileStream f(name, fmCreate);
  Write(f, BenchImage(), params, progress);
  return name;
}

std::vector<std::string>& Files() {
  static std::vector<std::string> files;
  return files;
}

// Remembers the file for removal at exit.
std::string Kept(std::string Name) {
  if (Files().empty())
    std::atexit([] {
      for (const std::string& f : Files()) std::remove(f.c_str());
    });
  Files().push_back(Name);
  return Name;
}

const std::string& PcxFile() {
  static const std::string name = Kept(MakeFile("pcx", [](TStream& s, TIEBitmap& b, TIOParamsVals& p, TIEIOProgressRec& r) {
    p.PCX_RLE = true;
    WritePcxStream(s, b, p, r);
  }));
  return name;
}

const std::string& TgaFile() {
  static const std::string name = Kept(MakeFile("tga", [](TStream& s, TIEBitmap& b, TIOParamsVals& p, TIEIOProgressRec& r) {
    p.TGA_Compressed = true;
    WriteTgaStream(s, b, p, r);
  }));
  return name;
}

void BM_CodecPlainFileRead_Pcx(benchmark::State& State) { BenchPlainFileRead(State, PcxFile()); }
BENCHMARK(BM_CodecPlainFileRead_Pcx)->MinWarmUpTime(0.5)->Unit(benchmark::kMillisecond);

void BM_ReadPcxRle24Mpx(benchmark::State& State) {
  BenchCodecRead(State, PcxFile(), [](TStream& s, TIEBitmap& b, TIOParamsVals& p, TIEIOProgressRec& r) {
    ReadPcxStream(s, b, p, r, {.DataLength = s.Size()});
  });
}
BENCHMARK(BM_ReadPcxRle24Mpx)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

void BM_CodecPlainFileRead_Tga(benchmark::State& State) { BenchPlainFileRead(State, TgaFile()); }
BENCHMARK(BM_CodecPlainFileRead_Tga)->MinWarmUpTime(0.5)->Unit(benchmark::kMillisecond);

void BM_ReadTgaRle24Mpx(benchmark::State& State) {
  BenchCodecRead(State, TgaFile(), [](TStream& s, TIEBitmap& b, TIOParamsVals& p, TIEIOProgressRec& r) {
    ReadTgaStream(s, b, p, r);
  });
}
BENCHMARK(BM_ReadTgaRle24Mpx)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The image as its one layer and the merged image, every channel PackBits-coded.
const std::string& PsdFile() {
  static const std::string name =
      Kept(MakeFile("psd", [](TStream& s, TIEBitmap& b, TIOParamsVals& p, TIEIOProgressRec& r) {
        TIEPsdLayerList none;
        WritePsdStream(s, p, r, &b, none);
      }));
  return name;
}

void BM_CodecPlainFileRead_Psd(benchmark::State& State) { BenchPlainFileRead(State, PsdFile()); }
BENCHMARK(BM_CodecPlainFileRead_Psd)->MinWarmUpTime(0.5)->Unit(benchmark::kMillisecond);

// The merged image (the one layer is passed over).
void BM_ReadPsdPackBits24Mpx(benchmark::State& State) {
  BenchCodecRead(State, PsdFile(), [](TStream& s, TIEBitmap& b, TIOParamsVals& p, TIEIOProgressRec& r) {
    ReadPsdStream(s, b, p, r);
  });
}
BENCHMARK(BM_ReadPsdPackBits24Mpx)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// Written by our writer, RGB kept at a tenth of its size: lossy decoding is quick, so the reader's own
// share of the time weighs more than with a lossless file.
const std::string& Jp2File() {
  static const std::string name = Kept(MakeFile("jp2", [](TStream& s, TIEBitmap& b, TIOParamsVals& p, TIEIOProgressRec& r) {
    p.JP2_ColorSpace = 1, p.JP2_Rate = 0.1;
    WriteJpeg2000Stream(s, b, p, r);
  }));
  return name;
}

// Yardstick: OpenJPEG alone, from its own file stream to its decoded components.
void BM_OpenJpegAlone(benchmark::State& State) {
  const std::string& name = Jp2File();
  for (auto _ : State) {
    opj_stream_t* stream = opj_stream_create_default_file_stream(name.c_str(), OPJ_TRUE);
    opj_codec_t* codec = opj_create_decompress(OPJ_CODEC_JP2);
    opj_dparameters_t params;
    opj_set_default_decoder_parameters(&params);
    opj_image_t* image = nullptr;
    if (!stream || !codec || !opj_setup_decoder(codec, &params) || !opj_read_header(stream, codec, &image) ||
        !opj_decode(codec, stream, image) || !opj_end_decompress(codec, stream))
      State.SkipWithError("OpenJPEG failed");
    benchmark::DoNotOptimize(image);
    opj_image_destroy(image);
    opj_destroy_codec(codec);
    opj_stream_destroy(stream);
  }
}
BENCHMARK(BM_OpenJpegAlone)->Unit(benchmark::kMillisecond);

void BM_ReadJp224Mpx(benchmark::State& State) {
  BenchCodecRead(State, Jp2File(), [](TStream& s, TIEBitmap& b, TIOParamsVals& p, TIEIOProgressRec& r) {
    ReadJpeg2000Stream(s, b, p, r);
  });
}
BENCHMARK(BM_ReadJp224Mpx)->Unit(benchmark::kMillisecond);

}  // namespace
