#include "image/simd/IEGreyRow24.h"

#include "image/simd/IESimd.h"

#ifdef IE_SIMD_X86
#include <immintrin.h>
#endif

namespace {
// Sum is the type of the weighted sum: 16 bits when the weights allow it (twice the pixels per
// instruction where the compiler vectorizes the loop). Inlined whole into each level's copy, which the
// compiler vectorizes for that level.
template <typename Sum>
__attribute__((always_inline)) inline void GreyRow(Byte* P, Integer Count, Sum WR, Sum WG, Sum WB) {
  for (Integer x = 0; x < Count; ++x, P += 3) {
    const Sum sum = static_cast<Sum>(static_cast<Sum>(P[2] * WR) + static_cast<Sum>(P[1] * WG) + static_cast<Sum>(P[0] * WB));
    const Byte g = static_cast<Byte>(sum / 100);
    P[0] = g;
    P[1] = g;
    P[2] = g;
  }
}

// 255 x 257 = 65535: weights summing to at most 257 keep every sum within 16 bits.
inline bool Narrow(Cardinal WR, Cardinal WG, Cardinal WB) { return WR + WG + WB <= 257; }

__attribute__((always_inline)) inline void GreyRowAny(Byte* P, Integer Count, Cardinal WR, Cardinal WG, Cardinal WB) {
  if (Narrow(WR, WG, WB)) GreyRow<Word>(P, Count, static_cast<Word>(WR), static_cast<Word>(WG), static_cast<Word>(WB));
  else GreyRow<Cardinal>(P, Count, WR, WG, WB);
}

#ifdef IE_SIMD_X86
// The shuffles take weights as signed bytes and sums as signed words: weights totalling at most 100
// fit both, and their grey never passes 255.
inline bool Shuffles(Cardinal WR, Cardinal WG, Cardinal WB) {
  return WR <= 100 && WG <= 100 && WB <= 100 && WR + WG + WB <= 100;
}

// Four pixels spread to B G R 0 and weighed: B x WB + G x WG and R x WR per pixel.
__attribute__((target("ssse3"))) inline __m128i PairSums(__m128i Four, __m128i Spread, __m128i Weights) {
  return _mm_maddubs_epi16(_mm_shuffle_epi8(Four, Spread), Weights);
}

// Weights summing to at most 100, sixteen pixels at a time: each four pixels spread to B G R 0 words,
// multiplied and added in pairs, the pairs added; x div 100 is (x * 5243) shr 19 for every x below
// 43,690. Returns the pixels done; the caller finishes the row.
__attribute__((target("ssse3"))) Integer GreyRowShuffled(Byte* P, std::ptrdiff_t Ahead, Integer Count, Integer WR,
                                                         Integer WG, Integer WB) {
  const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  const __m128i weights = _mm_set1_epi32(WB | WG << 8 | WR << 16);
  const __m128i magic = _mm_set1_epi16(5243);
  const __m128i out0 = _mm_setr_epi8(0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5);
  const __m128i out1 = _mm_setr_epi8(5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10);
  const __m128i out2 = _mm_setr_epi8(10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14, 15, 15, 15);
  Integer x = 0;
  for (; x + 16 <= Count; x += 16, P += 48) {
    _mm_prefetch(reinterpret_cast<const char*>(P + Ahead), _MM_HINT_T0);
    __m128i* v = reinterpret_cast<__m128i*>(P);
    const __m128i v0 = _mm_loadu_si128(v), v1 = _mm_loadu_si128(v + 1), v2 = _mm_loadu_si128(v + 2);
    const __m128i low = _mm_hadd_epi16(PairSums(v0, spread, weights), PairSums(_mm_alignr_epi8(v1, v0, 12), spread, weights));
    const __m128i high =
        _mm_hadd_epi16(PairSums(_mm_alignr_epi8(v2, v1, 8), spread, weights), PairSums(_mm_srli_si128(v2, 4), spread, weights));
    const __m128i grey = _mm_packus_epi16(_mm_srli_epi16(_mm_mulhi_epu16(low, magic), 3),
                                          _mm_srli_epi16(_mm_mulhi_epu16(high, magic), 3));
    _mm_storeu_si128(v, _mm_shuffle_epi8(grey, out0));
    _mm_storeu_si128(v + 1, _mm_shuffle_epi8(grey, out1));
    _mm_storeu_si128(v + 2, _mm_shuffle_epi8(grey, out2));
  }
  return x;
}

// The shuffled loop where the weights fit it, the rest of the row by the plain loop built for the level.
__attribute__((target("ssse3"))) void GreyRowSsse3(Byte* P, Integer Count, Cardinal WR, Cardinal WG, Cardinal WB,
                                                   std::ptrdiff_t Ahead) {
  const Integer done = Shuffles(WR, WG, WB) ? GreyRowShuffled(P, Ahead, Count, Integer(WR), Integer(WG), Integer(WB)) : 0;
  GreyRowAny(P + std::ptrdiff_t(done) * 3, Count - done, WR, WG, WB);
}

__attribute__((target("avx2"))) void GreyRowAvx2(Byte* P, Integer Count, Cardinal WR, Cardinal WG, Cardinal WB,
                                                 std::ptrdiff_t Ahead) {
  const Integer done = Shuffles(WR, WG, WB) ? GreyRowShuffled(P, Ahead, Count, Integer(WR), Integer(WG), Integer(WB)) : 0;
  GreyRowAny(P + std::ptrdiff_t(done) * 3, Count - done, WR, WG, WB);
}
#endif
}  // namespace

void IEGreyRow24Plain(Byte* P, Integer Count, Cardinal WR, Cardinal WG, Cardinal WB) { GreyRowAny(P, Count, WR, WG, WB); }

void IEGreyRow24(Byte* P, Integer Count, Cardinal WR, Cardinal WG, Cardinal WB, std::ptrdiff_t Ahead) {
#ifdef IE_SIMD_X86
  const TIESimdLevel level = IESimdLevel();
  if (level >= TIESimdLevel::Avx2) return GreyRowAvx2(P, Count, WR, WG, WB, Ahead);
  if (level >= TIESimdLevel::Ssse3) return GreyRowSsse3(P, Count, WR, WG, WB, Ahead);
#else
  (void)Ahead;
#endif
  IEGreyRow24Plain(P, Count, WR, WG, WB);
}
