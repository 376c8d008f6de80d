#pragma once
// The one dispatch of the vector kernels (this folder): the widest instruction-set level this
// processor runs, the level the kernels run at (lower while a test holds them down), and the choice
// of a kernel's variant by it. Every kernel here has a plain loop beside its vector variants; the
// plain loop is what the variants must equal, byte for byte.
#include <vector>

// Avx512: AVX-512 with byte compress and expand (VBMI2), and BMI2.
enum class TIESimdLevel { Plain, Ssse3, Avx2, Avx512 };

// The processor's level, detected once; Plain on processors (or compilers) without the x86 vector
// extensions.
TIESimdLevel IEProcessorSimdLevel();

// The level the kernels run at: the processor's, or the limit of the innermost TIESimdLevelLimit.
TIESimdLevel IESimdLevel();

// Holds every kernel at Level at most while it lives (the processor's level still bounds it): the
// tests run each kernel at each level through it. Limits nest; not for use across threads.
class TIESimdLevelLimit {
 public:
  explicit TIESimdLevelLimit(TIESimdLevel Level);
  ~TIESimdLevelLimit();
  TIESimdLevelLimit(const TIESimdLevelLimit&) = delete;
  TIESimdLevelLimit& operator=(const TIESimdLevelLimit&) = delete;

 private:
  TIESimdLevel FPrevious;
};

// Plain, and each wider level up to the processor's.
std::vector<TIESimdLevel> IESimdLevelsRun();
// The wider levels this processor lacks.
std::vector<TIESimdLevel> IESimdLevelsMissing();
const char* IESimdLevelName(TIESimdLevel Level);

// A kernel's variants by level: the variant of the widest level at or below the running level that
// has one (Plain always has).
template <class F>
struct TIESimdKernel {
  F Plain;
  F Ssse3 = nullptr;
  F Avx2 = nullptr;
  F Avx512 = nullptr;

  F Pick(TIESimdLevel Level = IESimdLevel()) const {
    if (Level >= TIESimdLevel::Avx512 && Avx512) return Avx512;
    if (Level >= TIESimdLevel::Avx2 && Avx2) return Avx2;
    if (Level >= TIESimdLevel::Ssse3 && Ssse3) return Ssse3;
    return Plain;
  }
};

// The vector variants are compiled where the compiler targets x86 with GCC's vector extensions.
#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#define IE_SIMD_X86 1
#endif
