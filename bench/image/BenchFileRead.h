#pragma once
// What the file readers' benchmarks share: the yardstick (the whole file into one buffer of its
// size, 1 MB per read, the buffer kept between iterations) and a reader run over the same file
// into an image kept in memory.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "image/params/TIOParamsVals.h"
#include "image/model/bitmap/IEBitmap.h"
#include "image/model/core/TIEIOProgressRec.h"
#include "platform/rtl/FileStream.h"

inline void BenchPlainFileRead(benchmark::State& State, const std::string& Name) {
  std::vector<Byte> buf;
  Int64 total = 0;
  for (auto _ : State) {
    TFileStream f(Name, fmOpenRead);
    buf.resize(static_cast<size_t>(f.Size()));
    Int64 n = 0;
    Integer got;
    while ((got = f.Read(buf.data() + n, static_cast<Integer>(std::min<Int64>(1 << 20, f.Size() - n)))) > 0) n += got;
    benchmark::DoNotOptimize(buf.data());
    total += n;
  }
  State.SetBytesProcessed(total);
}

using TBenchReader = std::function<void(TStream&, TIEBitmap&, TIOParamsVals&, TIEIOProgressRec&)>;

inline void BenchCodecRead(benchmark::State& State, const std::string& Name, const TBenchReader& Read) {
  TIEBitmap img;
  img.MemoryThreshold = std::numeric_limits<Int64>::max();
  img.SetLocation(ieMemory);
  Int64 total = 0;
  for (auto _ : State) {
    TFileStream f(Name, fmOpenRead);
    TIOParamsVals params;
    TIEAbortFlag aborting;
    TIEIOProgressRec progress;
    progress.Aborting = &aborting;
    Read(f, img, params, progress);
    if (aborting) State.SkipWithError("read failed");
    total += f.Size();
  }
  State.SetBytesProcessed(total);
}
