#pragma once
// Benchmarks measure full-size work (a 24 Mpx scan). The test command only checks that every
// benchmark still runs: it sets VLET_BENCH_SMOKE, and each side of a benchmark image shrinks 16-fold.
#include <algorithm>
#include <cstdlib>

inline bool BenchSmokeRun() {
  static const bool smoke = std::getenv("VLET_BENCH_SMOKE") != nullptr;
  return smoke;
}

// The side of a benchmark image: `full` in a real run, a sixteenth (at least 16) in a smoke run.
inline int BenchSide(int full) { return BenchSmokeRun() ? std::max(full / 16, 16) : full; }
