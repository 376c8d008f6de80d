/*
 * Blends one row of 24-bit pixels onto another in place. The entry point clamps the overall
 * opacity, picks a vector loop by processor level, and that loop returns how many pixels it
 * finished in blocks of sixteen. The scalar loop carries on from that index, or does the whole row
 * where no vector loop ran. The variants must agree to the byte, because the pixel where one hands
 * over to the other depends on the processor and on N.
 */
#include "image/simd/IEBlend24.h"

#include <algorithm>
#ifdef IE_SIMD_X86
#include <immintrin.h>
#endif

namespace {
void BlendPlain(Byte* D, const Byte* S, const Byte* A, Integer T, Integer From, Integer N) {
  for (Integer i = From; i < N; ++i) {
    const Integer a = A ? std::min(T, Integer(A[i])) : T;
    Byte* d = D + 3 * static_cast<std::size_t>(i);
    const Byte* s = S + 3 * static_cast<std::size_t>(i);
    // Covers a null A with T at 255 as well as a mask byte of 255 under it.
    if (a >= 255) {
      d[0] = s[0], d[1] = s[1], d[2] = s[2];
      continue;
    }
    // The difference is signed and the shift rounds down: d 200, s 100, a 128 gives -12800 shr 8 =
    // -50, so 150; d 10, s 9, a 1 gives -1, so 9.
    for (int c = 0; c < 3; ++c) d[c] = static_cast<Byte>(d[c] + (((s[c] - d[c]) * a) >> 8));
  }
}

#ifdef IE_SIMD_X86
// The opacity of each pixel spread over its three bytes: the sixteen pixels' opacities make three
// vectors of sixteen byte weights.
alignas(16) constexpr Byte Spread[3][16] = {{0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5},
                                            {5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10},
                                            {10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14, 15, 15, 15}};

// d + ((s - d) w) shr 8 in 16-bit lanes as (d shl 8 + (s - d) w) shr 8: the sum lies in 0..65280, so
// the product's low 16 bits suffice. Weight 255 counts as 256 when Exact (so that s is stored).
template <bool Exact>
__attribute__((target("ssse3"))) inline __m128i Mix8(__m128i d, __m128i s, __m128i w) {
  // The compare yields -1 in lanes equal to 255, so subtracting it adds one there and leaves other
  // weights alone.
  if constexpr (Exact) w = _mm_sub_epi16(w, _mm_cmpeq_epi16(w, _mm_set1_epi16(255)));
  const __m128i sum = _mm_add_epi16(_mm_slli_epi16(d, 8), _mm_mullo_epi16(_mm_sub_epi16(s, d), w));
  return _mm_srli_epi16(sum, 8);
}

template <bool Exact>
__attribute__((target("ssse3"))) Integer BlendSsse3(Byte* D, const Byte* S, const Byte* A, Integer T, Integer N) {
  const __m128i zero = _mm_setzero_si128(), t = _mm_set1_epi8(static_cast<char>(T));
  Integer i = 0;
  // Sixteen pixels are exactly three 16-byte vectors, so no load or store passes pixel N.
  for (; i + 16 <= N; i += 16) {
    const __m128i a = A ? _mm_min_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(A + i)), t) : t;
    for (int k = 0; k < 3; ++k) {
      __m128i* d = reinterpret_cast<__m128i*>(D + 3 * static_cast<std::size_t>(i) + 16 * k);
      const __m128i dv = _mm_loadu_si128(d);
      const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(S + 3 * static_cast<std::size_t>(i) + 16 * k));
      const __m128i w = _mm_shuffle_epi8(a, _mm_load_si128(reinterpret_cast<const __m128i*>(Spread[k])));
      const __m128i low = Mix8<Exact>(_mm_unpacklo_epi8(dv, zero), _mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(w, zero));
      const __m128i high = Mix8<Exact>(_mm_unpackhi_epi8(dv, zero), _mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(w, zero));
      _mm_storeu_si128(d, _mm_packus_epi16(low, high));
    }
  }
  // A multiple of 16: for N = 37 it is 32, leaving pixels 32 to 36 to the scalar loop.
  return i;
}

template <bool Exact>
__attribute__((target("avx2"))) Integer BlendAvx2(Byte* D, const Byte* S, const Byte* A, Integer T, Integer N) {
  const __m128i t = _mm_set1_epi8(static_cast<char>(T));
  const __m256i v255 = _mm256_set1_epi16(255);
  Integer i = 0;
  for (; i + 16 <= N; i += 16) {
    const __m128i a = A ? _mm_min_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(A + i)), t) : t;
    for (int k = 0; k < 3; ++k) {
      __m128i* d = reinterpret_cast<__m128i*>(D + 3 * static_cast<std::size_t>(i) + 16 * k);
      const __m256i dv = _mm256_cvtepu8_epi16(_mm_loadu_si128(d));
      const __m256i sv =
          _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(S + 3 * static_cast<std::size_t>(i) + 16 * k)));
      __m256i w = _mm256_cvtepu8_epi16(_mm_shuffle_epi8(a, _mm_load_si128(reinterpret_cast<const __m128i*>(Spread[k]))));
      if constexpr (Exact) w = _mm256_sub_epi16(w, _mm256_cmpeq_epi16(w, v255));
      const __m256i sum = _mm256_add_epi16(_mm256_slli_epi16(dv, 8), _mm256_mullo_epi16(_mm256_sub_epi16(sv, dv), w));
      const __m256i r = _mm256_srli_epi16(sum, 8);
      // The halves are packed as two 128-bit vectors, since a 256-bit pack works within each half
      // and would leave the bytes out of order.
      _mm_storeu_si128(d, _mm_packus_epi16(_mm256_castsi256_si128(r), _mm256_extracti128_si256(r, 1)));
    }
  }
  return i;
}
#endif
}  // namespace

void IEBlend24(Byte* D, const Byte* S, const Byte* A, Integer Transparency, Integer N) {
  const TIESimdLevel Level = IESimdLevel();
  // The vector loops narrow this to a byte, where an unclamped 256 would wrap to 0.
  const Integer t = std::clamp(Transparency, 0, 255);
  Integer done = 0;
#ifdef IE_SIMD_X86
  // Below full opacity no weight reaches 255: the lanes for the exact store are skipped.
  if (Level >= TIESimdLevel::Avx2) done = t >= 255 ? BlendAvx2<true>(D, S, A, t, N) : BlendAvx2<false>(D, S, A, t, N);
  else if (Level == TIESimdLevel::Ssse3)
    done = t >= 255 ? BlendSsse3<true>(D, S, A, t, N) : BlendSsse3<false>(D, S, A, t, N);
#else
  (void)Level;
#endif
  BlendPlain(D, S, A, t, done, N);
}
