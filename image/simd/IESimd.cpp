/*
 * Combines two values into the level the kernels run at: what the processor supports, detected
 * once, and a process-wide limit that starts at the top level. The limit objects swap that shared
 * value and put the old one back. The two list functions split the levels between them at the
 * processor's own.
 */
#include "image/simd/IESimd.h"

#include <atomic>

namespace {
// The running limit; the processor's level bounds it.
std::atomic<TIESimdLevel> Limit{TIESimdLevel::Avx512};
}  // namespace

TIESimdLevel IEProcessorSimdLevel() {
#ifdef IE_SIMD_X86
  // Tests run from widest to narrowest. The top level needs all five features; a processor lacking
  // just one of them falls to the avx2 test.
  static const TIESimdLevel level = __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl") &&
                                            __builtin_cpu_supports("avx512vbmi") &&
                                            __builtin_cpu_supports("avx512vbmi2") && __builtin_cpu_supports("bmi2")
                                        ? TIESimdLevel::Avx512
                                    : __builtin_cpu_supports("avx2")  ? TIESimdLevel::Avx2
                                    : __builtin_cpu_supports("ssse3") ? TIESimdLevel::Ssse3
                                                                      : TIESimdLevel::Plain;
  return level;
#else
  return TIESimdLevel::Plain;
#endif
}

TIESimdLevel IESimdLevel() {
  const TIESimdLevel limit = Limit.load(std::memory_order_relaxed), processor = IEProcessorSimdLevel();
  return limit < processor ? limit : processor;
}

// The new limit replaces the old one, so nested objects must end in reverse order for each to
// restore the right value.
TIESimdLevelLimit::TIESimdLevelLimit(TIESimdLevel Level) : FPrevious(Limit.exchange(Level)) {}

TIESimdLevelLimit::~TIESimdLevelLimit() { Limit = FPrevious; }

std::vector<TIESimdLevel> IESimdLevelsRun() {
  std::vector<TIESimdLevel> levels;
  for (int l = 0; l <= int(IEProcessorSimdLevel()); ++l) levels.push_back(TIESimdLevel(l));
  return levels;
}

std::vector<TIESimdLevel> IESimdLevelsMissing() {
  std::vector<TIESimdLevel> levels;
  for (int l = int(IEProcessorSimdLevel()) + 1; l <= int(TIESimdLevel::Avx512); ++l) levels.push_back(TIESimdLevel(l));
  return levels;
}

const char* IESimdLevelName(TIESimdLevel Level) {
  switch (Level) {
    case TIESimdLevel::Plain: return "plain";
    case TIESimdLevel::Ssse3: return "ssse3";
    case TIESimdLevel::Avx2: return "avx2";
    case TIESimdLevel::Avx512: return "avx512";
  }
  return "?";
}
