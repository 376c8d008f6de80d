#include "image/simd/IENeuQuantSteps.h"

#include <algorithm>
#include <cstdlib>

#ifdef IE_SIMD_X86
#include <immintrin.h>
#endif

namespace {
// The frequency's part of a biased distance. The lanes take it as two halvings with rounding (vpavgw),
// which cannot overflow 16 bits.
inline Integer Quarter(Integer Freq, Integer Round) { return (Freq + Round + 1) >> 2; }

// One neuron at a time; Least* keep the first neuron of each least distance.
void PassPlain(const std::uint16_t* NetB, const std::uint16_t* NetG, const std::uint16_t* NetR, std::uint16_t* Freq,
               Integer Size, Integer Round, Integer B, Integer G, Integer R,
               Integer& Nearest, Integer& Winner) {
  Integer leastD = 0x7FFFFFFF, leastC = leastD;
  for (Integer i = 0; i < Size; ++i) {
    const Integer d = std::abs(NetB[i] - B) + std::abs(NetG[i] - G) + std::abs(NetR[i] - R);
    const Integer c = d + Quarter(Freq[i], Round);
    Freq[i] = static_cast<std::uint16_t>(Freq[i] - (Freq[i] >> IENeuQuantBetaShift));
    if (d < leastD) {
      leastD = d;
      Nearest = i;
    }
    if (c < leastC) {
      leastC = c;
      Winner = i;
    }
  }
}

// Neurons First .. Last move, neuron i by Power[PowerAt + i].
void MovePlain(std::uint16_t* Channel, const Integer* Power, Integer PowerAt, Integer First, Integer Last, Integer To) {
  for (Integer i = First; i <= Last; ++i)
    Channel[i] = static_cast<std::uint16_t>(Channel[i] - Power[PowerAt + i] * (Channel[i] - To) / (1 << IENeuQuantMoveShift));
}

#ifdef IE_SIMD_X86
#define IE_TARGET_512 __attribute__((target("avx512f,avx512bw,avx512vl")))
#define IE_TARGET_256 __attribute__((target("avx2")))

IE_TARGET_256 inline __m256i Load256(const void* P) { return _mm256_loadu_si256(static_cast<const __m256i*>(P)); }

// GCC 12's 512-bit intrinsics start their "undefined" vectors from themselves, which its own
// uninitialised-use warnings flag wherever they are inlined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#ifndef __clang__  // clang has no such warning, and would warn of the unknown name
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
IE_TARGET_512 inline __m512i Load512(const void* P) { return _mm512_loadu_si512(P); }

// The first neuron of the least value: each lane's value and neuron side by side in 32 bits (value
// high), so that the least pair is the least value at its first neuron.
IE_TARGET_512 inline __m512i Pairs512(__m512i Least, __m512i At) {
  return _mm512_min_epu32(_mm512_unpacklo_epi16(At, Least), _mm512_unpackhi_epi16(At, Least));
}

// Each lane keeps its least distances and the neuron where it first met each (a strictly smaller
// distance moves it), so the first neuron of the least comes from the lanes without a second look.
IE_TARGET_512 void Pass512(const std::uint16_t* NetB, const std::uint16_t* NetG, const std::uint16_t* NetR,
                           std::uint16_t* Freq, Integer Padded, Integer Round, Integer B,
                           Integer G, Integer R, Integer& Nearest, Integer& Winner) {
  const __m512i b = _mm512_set1_epi16(static_cast<short>(B)), g = _mm512_set1_epi16(static_cast<short>(G)),
                r = _mm512_set1_epi16(static_cast<short>(R)), round = _mm512_set1_epi16(static_cast<short>(Round));
  const __m512i step = _mm512_set1_epi16(32);
  __m512i leastD = _mm512_set1_epi16(-1), leastC = leastD, atD = _mm512_setzero_si512(), atC = atD;
  __m512i at = _mm512_set_epi16(31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8,
                                7, 6, 5, 4, 3, 2, 1, 0);
  for (Integer i = 0; i < Padded; i += 32, at = _mm512_add_epi16(at, step)) {
    const __m512i d = _mm512_add_epi16(_mm512_add_epi16(_mm512_abs_epi16(_mm512_sub_epi16(Load512(NetB + i), b)),
                                                        _mm512_abs_epi16(_mm512_sub_epi16(Load512(NetG + i), g))),
                                       _mm512_abs_epi16(_mm512_sub_epi16(Load512(NetR + i), r)));
    const __m512i f = Load512(Freq + i);
    const __m512i c = _mm512_add_epi16(d, _mm512_srli_epi16(_mm512_avg_epu16(f, round), 1));
    _mm512_storeu_si512(Freq + i, _mm512_sub_epi16(f, _mm512_srli_epi16(f, IENeuQuantBetaShift)));
    atD = _mm512_mask_mov_epi16(atD, _mm512_cmplt_epu16_mask(d, leastD), at);
    atC = _mm512_mask_mov_epi16(atC, _mm512_cmplt_epu16_mask(c, leastC), at);
    leastD = _mm512_min_epu16(leastD, d);
    leastC = _mm512_min_epu16(leastC, c);
  }
  Nearest = static_cast<Integer>(_mm512_reduce_min_epu32(Pairs512(leastD, atD)) & 0xFFFF);
  Winner = static_cast<Integer>(_mm512_reduce_min_epu32(Pairs512(leastC, atC)) & 0xFFFF);
}

// The move of a step of neurons in 16 bits: with x = channel - colour and the power split as
// High x 2^16 + Low, |x| x power div 2^18 is (|x| x High + (|x| x Low) shr 16) shr 2 exactly (the low
// 16 bits of |x| x Low cannot carry into bit 18), and |x| < 4096 keeps every term within 16 bits.
// Neurons outside the network (Live clear) keep their values.
IE_TARGET_512 inline __m512i MoveStep512(__m512i Value, __m512i To, __m512i High, __m512i Low, __mmask32 Live) {
  const __m512i x = _mm512_sub_epi16(Value, To), ax = _mm512_abs_epi16(x);
  const __m512i part = _mm512_srli_epi16(_mm512_add_epi16(_mm512_mullo_epi16(ax, High), _mm512_mulhi_epu16(ax, Low)), 2);
  const __m512i moved = _mm512_mask_add_epi16(_mm512_sub_epi16(Value, part), _mm512_movepi16_mask(x), Value, part);
  return _mm512_mask_mov_epi16(Value, Live, moved);
}

// Whole steps of 32 neurons from the one holding First to the one holding Last, each loading its
// powers from the padded mirror (PowerAt: the mirror entry of neuron 0), so that the stores are the
// same whole vectors the next contest loads.
IE_TARGET_512 void Move512(std::uint16_t* NetB, std::uint16_t* NetG, std::uint16_t* NetR, const std::uint16_t* High,
                           const std::uint16_t* Low, Integer PowerAt, Integer First, Integer Last, Integer Size,
                           Integer B, Integer G, Integer R) {
  const __m512i b = _mm512_set1_epi16(static_cast<short>(B)), g = _mm512_set1_epi16(static_cast<short>(G)),
                r = _mm512_set1_epi16(static_cast<short>(R));
  for (Integer i = First & ~31; i <= Last; i += 32) {
    const __mmask32 live = Size - i >= 32 ? ~__mmask32(0) : static_cast<__mmask32>((1u << (Size - i)) - 1);
    const __m512i high = Load512(High + (PowerAt + i)), low = Load512(Low + (PowerAt + i));
    _mm512_storeu_si512(NetB + i, MoveStep512(Load512(NetB + i), b, high, low, live));
    _mm512_storeu_si512(NetG + i, MoveStep512(Load512(NetG + i), g, high, low, live));
    _mm512_storeu_si512(NetR + i, MoveStep512(Load512(NetR + i), r, high, low, live));
  }
}

// The nearest neuron's gain of frequency (saturating, as the lanes hold at most 65,535) stored as the
// whole step the contest stored and the next contest loads: a narrower store into that step would hold
// the next load up until both stores had reached the cache.
IE_TARGET_512 void Gain512(std::uint16_t* Freq, Integer Nearest) {
  std::uint16_t* step = Freq + (Nearest & ~31);
  const __m512i f = Load512(step);
  _mm512_storeu_si512(step, _mm512_mask_adds_epu16(f, __mmask32(1) << (Nearest & 31), f, _mm512_set1_epi16(IENeuQuantBeta)));
}
#pragma GCC diagnostic pop

IE_TARGET_256 void Gain256(std::uint16_t* Freq, Integer Nearest) {
  std::uint16_t* step = Freq + (Nearest & ~15);
  const __m256i lane = _mm256_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  const __m256i gain = _mm256_and_si256(_mm256_cmpeq_epi16(lane, _mm256_set1_epi16(static_cast<short>(Nearest & 15))),
                                        _mm256_set1_epi16(IENeuQuantBeta));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(step), _mm256_adds_epu16(Load256(step), gain));
}

IE_TARGET_256 inline Integer FirstOfLeast256(__m256i Least, __m256i At) {
  const __m256i pairs = _mm256_min_epu32(_mm256_unpacklo_epi16(At, Least), _mm256_unpackhi_epi16(At, Least));
  __m128i m = _mm_min_epu32(_mm256_castsi256_si128(pairs), _mm256_extracti128_si256(pairs, 1));
  m = _mm_min_epu32(m, _mm_shuffle_epi32(m, 0x4E));
  m = _mm_min_epu32(m, _mm_shuffle_epi32(m, 0xB1));
  return _mm_cvtsi128_si32(m) & 0xFFFF;
}

IE_TARGET_256 void Pass256(const std::uint16_t* NetB, const std::uint16_t* NetG, const std::uint16_t* NetR,
                           std::uint16_t* Freq, Integer Padded, Integer Round, Integer B,
                           Integer G, Integer R, Integer& Nearest, Integer& Winner) {
  const __m256i b = _mm256_set1_epi16(static_cast<short>(B)), g = _mm256_set1_epi16(static_cast<short>(G)),
                r = _mm256_set1_epi16(static_cast<short>(R)), round = _mm256_set1_epi16(static_cast<short>(Round));
  const __m256i step = _mm256_set1_epi16(16);
  __m256i leastD = _mm256_set1_epi16(-1), leastC = leastD, atD = _mm256_setzero_si256(), atC = atD;
  __m256i at = _mm256_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  for (Integer i = 0; i < Padded; i += 16, at = _mm256_add_epi16(at, step)) {
    const __m256i d = _mm256_add_epi16(_mm256_add_epi16(_mm256_abs_epi16(_mm256_sub_epi16(Load256(NetB + i), b)),
                                                        _mm256_abs_epi16(_mm256_sub_epi16(Load256(NetG + i), g))),
                                       _mm256_abs_epi16(_mm256_sub_epi16(Load256(NetR + i), r)));
    const __m256i f = Load256(Freq + i);
    const __m256i c = _mm256_add_epi16(d, _mm256_srli_epi16(_mm256_avg_epu16(f, round), 1));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(Freq + i), _mm256_sub_epi16(f, _mm256_srli_epi16(f, IENeuQuantBetaShift)));
    // A lane not lowered keeps where it met its least.
    const __m256i newD = _mm256_min_epu16(leastD, d), newC = _mm256_min_epu16(leastC, c);
    atD = _mm256_blendv_epi8(at, atD, _mm256_cmpeq_epi16(newD, leastD));
    atC = _mm256_blendv_epi8(at, atC, _mm256_cmpeq_epi16(newC, leastC));
    leastD = newD;
    leastC = newC;
  }
  Nearest = FirstOfLeast256(leastD, atD);
  Winner = FirstOfLeast256(leastC, atC);
}

// As MoveStep512, the part turned by the sign of x (part, -part or 0) instead of a mask.
IE_TARGET_256 inline __m256i MoveStep256(__m256i Value, __m256i To, __m256i High, __m256i Low, __m256i Live) {
  const __m256i x = _mm256_sub_epi16(Value, To), ax = _mm256_abs_epi16(x);
  const __m256i part = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(ax, High), _mm256_mulhi_epu16(ax, Low)), 2);
  const __m256i moved = _mm256_sub_epi16(Value, _mm256_sign_epi16(part, x));
  return _mm256_blendv_epi8(Value, moved, Live);
}

IE_TARGET_256 void Move256(std::uint16_t* NetB, std::uint16_t* NetG, std::uint16_t* NetR, const std::uint16_t* High,
                           const std::uint16_t* Low, Integer PowerAt, Integer First, Integer Last, Integer Size,
                           Integer B, Integer G, Integer R) {
  const __m256i b = _mm256_set1_epi16(static_cast<short>(B)), g = _mm256_set1_epi16(static_cast<short>(G)),
                r = _mm256_set1_epi16(static_cast<short>(R));
  const __m256i lane = _mm256_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  for (Integer i = First & ~15; i <= Last; i += 16) {
    const __m256i live = _mm256_cmpgt_epi16(_mm256_set1_epi16(static_cast<short>(std::min(Size - i, 16))), lane);
    const __m256i high = Load256(High + (PowerAt + i)), low = Load256(Low + (PowerAt + i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(NetB + i), MoveStep256(Load256(NetB + i), b, high, low, live));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(NetG + i), MoveStep256(Load256(NetG + i), g, high, low, live));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(NetR + i), MoveStep256(Load256(NetR + i), r, high, low, live));
  }
}
#endif
}  // namespace

void IENeuQuantPass(TIESimdLevel Level, const TIENeuQuantLanes& Net, Integer Round, Integer B, Integer G, Integer R,
                    Integer& Nearest, Integer& Winner) {
#ifdef IE_SIMD_X86
  if (Level >= TIESimdLevel::Avx512)
    return Pass512(Net.B, Net.G, Net.R, Net.Freq, Net.Padded, Round, B, G, R, Nearest, Winner);
  if (Level >= TIESimdLevel::Avx2) return Pass256(Net.B, Net.G, Net.R, Net.Freq, Net.Padded, Round, B, G, R, Nearest, Winner);
#else
  (void)Level;
#endif
  PassPlain(Net.B, Net.G, Net.R, Net.Freq, Net.Size, Round, B, G, R, Nearest, Winner);
}

void IENeuQuantGain(TIESimdLevel Level, const TIENeuQuantLanes& Net, Integer Nearest) {
#ifdef IE_SIMD_X86
  if (Level >= TIESimdLevel::Avx512) return Gain512(Net.Freq, Nearest);
  if (Level >= TIESimdLevel::Avx2) return Gain256(Net.Freq, Nearest);
#else
  (void)Level;
#endif
  std::uint16_t& f = Net.Freq[Nearest];
  f = static_cast<std::uint16_t>(std::min<Integer>(f + IENeuQuantBeta, 0xFFFF));
}

void IENeuQuantMove(TIESimdLevel Level, const TIENeuQuantLanes& Net, const Integer* Power, const std::uint16_t* High,
                    const std::uint16_t* Low, Integer PowerAt, Integer First, Integer Last, Integer B, Integer G,
                    Integer R) {
#ifdef IE_SIMD_X86
  if (Level >= TIESimdLevel::Avx512)
    return Move512(Net.B, Net.G, Net.R, High, Low, PowerAt, First, Last, Net.Size, B, G, R);
  if (Level >= TIESimdLevel::Avx2) return Move256(Net.B, Net.G, Net.R, High, Low, PowerAt, First, Last, Net.Size, B, G, R);
#else
  (void)Level, (void)High, (void)Low;
#endif
  MovePlain(Net.B, Power, PowerAt, First, Last, B);
  MovePlain(Net.G, Power, PowerAt, First, Last, G);
  MovePlain(Net.R, Power, PowerAt, First, Last, R);
}
