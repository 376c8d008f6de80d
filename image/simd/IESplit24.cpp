/*
 * Separates packed three-byte pixels into three channel rows, in stages of falling width. At the
 * top level 64 pixels go at a time, then blocks of 16 with byte shuffles, then single pixels. Each
 * vector stage returns how many pixels it finished, and the next one starts there. The shuffle
 * tables are built at compile time.
 */
#include "image/simd/IESplit24.h"

#include <array>
#include <cstddef>
#ifdef IE_SIMD_X86
#include <immintrin.h>
#endif

namespace {
// From is an absolute pixel index: Row and the outputs are the starts of the whole rows, unlike
// the vector stages, which take pointers already moved on.
void SplitPlain(const Byte* Row, Integer From, Integer Width, Byte* Red, Byte* Green, Byte* Blue) {
  const Byte* p = Row + 3 * std::size_t(From);
  for (Integer x = From; x < Width; ++x, p += 3) {
    Red[x] = p[2];
    Green[x] = p[1];
    Blue[x] = p[0];
  }
}

#ifdef IE_SIMD_X86
// For channel byte C and the k-th 16 bytes of 16 pixels: where each of the 16 samples lies in
// those bytes, or 0x80 (a zero) when it lies in another of the three.
constexpr auto Picks = [] {
  std::array<std::array<std::array<Byte, 16>, 3>, 3> picks{};
  for (int c = 0; c < 3; ++c)
    for (int k = 0; k < 3; ++k)
      for (int x = 0; x < 16; ++x) {
        // For c = 2 and x = 5 the sample is byte 17, so it is position 1 of the second 16 bytes (k
        // = 1); the tables for k = 0 and 2 hold 0x80 there.
        const int at = 3 * x + c;
        picks[c][k][x] = at / 16 == k ? Byte(at % 16) : Byte(0x80);
      }
  return picks;
}();

__attribute__((target("ssse3"))) inline __m128i Pick(__m128i V, int Sample, int K) {
  return _mm_shuffle_epi8(V, _mm_loadu_si128(reinterpret_cast<const __m128i*>(Picks[Sample][K].data())));
}

// Each output byte is non-zero in at most one of the three shuffles, so OR merges them without
// mixing samples.
__attribute__((target("ssse3"))) inline __m128i Channel(__m128i A, __m128i B, __m128i C, int Sample) {
  return _mm_or_si128(_mm_or_si128(Pick(A, Sample, 0), Pick(B, Sample, 1)), Pick(C, Sample, 2));
}

__attribute__((target("ssse3"))) Integer SplitSsse3(const Byte* Row, Integer Width, Byte* Red, Byte* Green, Byte* Blue) {
  Integer x = 0;
  for (; x + 16 <= Width; x += 16) {
    const __m128i* p = reinterpret_cast<const __m128i*>(Row + 3 * std::size_t(x));
    const __m128i a = _mm_loadu_si128(p), b = _mm_loadu_si128(p + 1), c = _mm_loadu_si128(p + 2);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Red + x), Channel(a, b, c, 2));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Green + x), Channel(a, b, c, 1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Blue + x), Channel(a, b, c, 0));
  }
  return x;
}

// Where each of 64 pixels' channel byte C lies among their 192 bytes: read modulo 128 across the
// first two vectors, and modulo 64 in the third for the places from 128 on.
constexpr auto WidePicks = [] {
  std::array<std::array<Byte, 64>, 3> picks{};
  for (int c = 0; c < 3; ++c)
    for (int x = 0; x < 64; ++x) picks[c][x] = Byte(3 * x + c);
  return picks;
}();

#define IE_SPLIT_AVX512 "avx512f,avx512bw,avx512vbmi"

__attribute__((target(IE_SPLIT_AVX512))) Integer SplitAvx512(const Byte* Row, Integer Width, Byte* Red, Byte* Green,
                                                             Byte* Blue) {
  Byte* const channels[3] = {Blue, Green, Red};
  __m512i picks[3];
  __mmask64 last[3];
  for (int c = 0; c < 3; ++c) {
    picks[c] = _mm512_loadu_si512(WidePicks[c].data());
    // These places lie in the third vector. Red of pixel 42 is byte 3 x 42 + 2 = 128: the
    // two-vector permute would wrap it to byte 0, so the mask takes byte 0 of c instead.
    last[c] = _mm512_cmpge_epu8_mask(picks[c], _mm512_set1_epi8(char(128)));
  }
  Integer x = 0;
  for (; x + 64 <= Width; x += 64) {
    const Byte* p = Row + 3 * std::size_t(x);
    const __m512i a = _mm512_loadu_si512(p), b = _mm512_loadu_si512(p + 64), c = _mm512_loadu_si512(p + 128);
    for (int k = 0; k < 3; ++k) {
      const __m512i front = _mm512_permutex2var_epi8(a, picks[k], b);
      _mm512_storeu_si512(channels[k] + x, _mm512_mask_permutexvar_epi8(front, last[k], picks[k], c));
    }
  }
  return x;
}
#endif
}  // namespace

void IESplit24(const Byte* Row, Integer Width, Byte* Red, Byte* Green, Byte* Blue) {
  const TIESimdLevel Level = IESimdLevel();
  Integer x = 0;
#ifdef IE_SIMD_X86
  if (Level >= TIESimdLevel::Avx512) x = SplitAvx512(Row, Width, Red, Green, Blue);
  // With Width 100 the wide stage does 64 pixels, this one 32 of the remaining 36, and the plain
  // loop the last 4.
  if (Level >= TIESimdLevel::Ssse3) x += SplitSsse3(Row + 3 * std::size_t(x), Width - x, Red + x, Green + x, Blue + x);
#else
  (void)Level;
#endif
  SplitPlain(Row, x, Width, Red, Green, Blue);
}
