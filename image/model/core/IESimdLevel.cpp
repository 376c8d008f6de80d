/*
 * Picks the vector level by testing processor features from the widest set down, so the first
 * match wins; the static keeps the answer for later calls.
 */
#include "image/model/core/IESimdLevel.h"

TIESimdLevel IESimdLevel() {
#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
  // Avx512 needs all five features together; a processor lacking one falls through to the narrower
  // tests.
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
