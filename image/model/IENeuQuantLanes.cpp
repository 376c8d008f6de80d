/*
 * Runs a learning contest over a neuron network, moves neurons toward a colour, and searches the
 * sorted network for the nearest neuron or for the candidates of a run of colours. The contest and
 * the move choose their path at each call: 512-bit lanes, else 256-bit lanes, else a plain loop,
 * and the paths must agree to the last bit, ties included. The two searches have no plain loop
 * here and go straight to vector code, so their Has functions must be asked first. The one shared
 * state is the lane limit, which the processor checks read anew each time.
 */
#include "image/model/IENeuQuantLanes.h"

#include <atomic>
#include <cstdlib>
#include <vector>

#include "image/model/IESimdLevel.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define IE_NEUQUANT_AVX2 1
#endif

namespace {
// The widest lanes the passes may use, in bits; narrowed only by tests.
std::atomic<Integer> LanesLimit{512};
}  // namespace

// Takes effect from the next call on: a limit below 512 shuts out the 512-bit paths, one below 256
// the AVX2 path too.
void IENeuQuantLimitLanes(Integer Bits) { LanesLimit = Bits; }
Integer IENeuQuantLanesLimit() { return LanesLimit; }

namespace {
// A round takes freq >> 10 from the frequency and gives 1024 times that to the bias. A frequency
// of 65536 loses 64, its bias gains 65536, and after the shift by 12 the neuron counts as 16
// nearer in the next contest.
constexpr Integer BiasShift = 12, BetaShift = 10, GammaShift = 10;

// From From on, the first entry equal to Value (one exists).
Integer FirstEqual(const Integer* Values, Integer From, Integer Value) {
  while (Values[From] != Value) ++From;
  return From;
}

// The contest one neuron at a time from From on, lowering BestD and BestBiasD to the least distances.
void ContestFrom(const TIENeuQuantContest& Net, Integer From, Integer B, Integer G, Integer R, Integer& BestD,
                 Integer& BestBiasD) {
  // BestD and BestBiasD come in already set, so the AVX2 contest can pass the minima of its whole
  // lanes and have the tail lower them further.
  for (Integer i = From; i < Net.Size; ++i) {
    const Integer d = std::abs(Net.B[i] - B) + std::abs(Net.G[i] - G) + std::abs(Net.R[i] - R);
    Net.Dist[i] = d;
    // The shift keeps the sign, as the algorithm's arithmetic shift does.
    Net.BiasDist[i] = d - (Net.Bias[i] >> BiasShift);
    // Frequency and bias change only after the biased distance is taken, which must see the bias
    // from before this round.
    const Integer betaFreq = Net.Freq[i] >> BetaShift;
    Net.Freq[i] -= betaFreq;
    Net.Bias[i] += betaFreq << GammaShift;
    if (d < BestD) BestD = d;
    if (Net.BiasDist[i] < BestBiasD) BestBiasD = Net.BiasDist[i];
  }
}

constexpr Integer AlterShift = 18;

// Divides instead of shifting because the two differ below zero: a product of -1 gives 0 here,
// while a shift would give -1. With Value 100, To 200 and Power 2^17 the quotient is -50 and the
// result 150.
inline Integer AlterOne(Integer Value, Integer Power, Integer To) {
  return Value - Power * (Value - To) / (1 << AlterShift);
}

void AlterFrom(Integer* Channel, const Integer* Power, Integer From, Integer Count, Integer To) {
  for (Integer k = From; k < Count; ++k) Channel[k] = AlterOne(Channel[k], Power[k], To);
}

#ifdef IE_NEUQUANT_AVX2
// Asks both the processor level and the limit, so narrowing the limit is enough to reach the plain
// loops on any machine.
bool HasAvx2() { return IESimdLevel() >= TIESimdLevel::Avx2 && LanesLimit >= 256; }

__attribute__((target("avx2"))) inline __m256i Load8(const Integer* P) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(P));
}

__attribute__((target("avx2"))) inline __m256i Load16(const std::int16_t* P) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(P));
}

// Folds eight lanes to four, then two, then one: 0x4E swaps the 64-bit halves and 0xB1 the
// neighbours within each half.
__attribute__((target("avx2"))) Integer HorizontalMin(__m256i V) {
  __m128i m = _mm_min_epi32(_mm256_castsi256_si128(V), _mm256_extracti128_si256(V, 1));
  m = _mm_min_epi32(m, _mm_shuffle_epi32(m, 0x4E));
  m = _mm_min_epi32(m, _mm_shuffle_epi32(m, 0xB1));
  return _mm_cvtsi128_si32(m);
}

// The first entry equal to Value, eight at a time over the first Whole entries, then one by one.
__attribute__((target("avx2"))) Integer FirstEqualAvx2(const Integer* Values, Integer Whole, Integer Value) {
  const __m256i v = _mm256_set1_epi32(Value);
  for (Integer i = 0; i < Whole; i += 8) {
    const __m256i eq = _mm256_cmpeq_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(Values + i)), v);
    const unsigned mask = static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(eq)));
    // The mask has one bit per entry, the lowest for the lowest index, so counting trailing zeros
    // gives the first match: 00100100 gives 2.
    if (mask) return i + __builtin_ctz(mask);
  }
  // Reached only when the whole lanes hold no match, so the value must be in the tail; FirstEqual
  // has no end check.
  return FirstEqual(Values, Whole, Value);
}

// Works in two passes: the first stores all distances and keeps only the minima, the second scans
// the stored distances for where each minimum first occurs.
__attribute__((target("avx2"))) Integer ContestAvx2(const TIENeuQuantContest& Net, Integer B, Integer G, Integer R,
                                                    Integer& Nearest) {
  // Rounds down to a multiple of 8: of 259 neurons, 256 go through the lanes and 3 through
  // ContestFrom.
  const Integer whole = Net.Size & ~7;
  const __m256i b = _mm256_set1_epi32(B), g = _mm256_set1_epi32(G), r = _mm256_set1_epi32(R);
  // The largest Integer is the starting minimum, so with fewer than 8 neurons the tail alone
  // decides.
  __m256i minDist = _mm256_set1_epi32(0x7FFFFFFF), minBiasDist = minDist;
  for (Integer i = 0; i < whole; i += 8) {
    const __m256i d = _mm256_add_epi32(
        _mm256_add_epi32(_mm256_abs_epi32(_mm256_sub_epi32(Load8(Net.B + i), b)), _mm256_abs_epi32(_mm256_sub_epi32(Load8(Net.G + i), g))),
        _mm256_abs_epi32(_mm256_sub_epi32(Load8(Net.R + i), r)));
    const __m256i bias = Load8(Net.Bias + i), freq = Load8(Net.Freq + i);
    const __m256i biasDist = _mm256_sub_epi32(d, _mm256_srai_epi32(bias, BiasShift));
    const __m256i betaFreq = _mm256_srai_epi32(freq, BetaShift);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(Net.Freq + i), _mm256_sub_epi32(freq, betaFreq));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(Net.Bias + i), _mm256_add_epi32(bias, _mm256_slli_epi32(betaFreq, GammaShift)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(Net.Dist + i), d);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(Net.BiasDist + i), biasDist);
    minDist = _mm256_min_epi32(minDist, d);
    minBiasDist = _mm256_min_epi32(minBiasDist, biasDist);
  }
  Integer bestD = HorizontalMin(minDist), bestBiasD = HorizontalMin(minBiasDist);
  // Must run before the searches below: it fills the last entries of Dist and BiasDist and may
  // still lower both minima.
  ContestFrom(Net, whole, B, G, R, bestD, bestBiasD);
  Nearest = FirstEqualAvx2(Net.Dist, whole, bestD);
  return FirstEqualAvx2(Net.BiasDist, whole, bestBiasD);
}

bool HasAvx512() {
  // The processor's answer is kept after the first call, while the limit is read every time
  // because it can change.
  static const bool has = __builtin_cpu_supports("avx512f");
  return has && LanesLimit >= 512;
}

// GCC 12's 512-bit intrinsics start their "undefined" vectors from themselves, which its own
// uninitialised-use warnings flag wherever they are inlined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
// Of the lanes holding the least value, the least place: the first place it was met.
__attribute__((target("avx512f"))) inline Integer FirstOfLeast(const __m512i& Least, const __m512i& At) {
  // The lowest lane is not always the first place: if lane 2 met the least value at 34 and lane 5
  // met it at 21, the answer is 21. Hence the minimum of the places, taken over the tied lanes
  // only.
  const __mmask16 lanes = _mm512_cmpeq_epi32_mask(Least, _mm512_set1_epi32(_mm512_reduce_min_epi32(Least)));
  return static_cast<Integer>(_mm512_mask_reduce_min_epi32(lanes, At));
}

// The contest's state in 512-bit lanes: each lane keeps its least distances and where it first met
// them, so that nothing is stored or scanned again.
struct TContestLanes {
  // B, G and R repeat the sample's channels in every lane; At holds the indexes of the sixteen
  // neurons the next step handles.
  __m512i B, G, R, MinDist, MinBiasDist, AtDist, AtBiasDist, At;
};

// Sixteen neurons from I on, those outside Live left alone.
__attribute__((target("avx512f"), always_inline)) inline void ContestStep(TContestLanes& L, const Integer* NetB,
                                                                           const Integer* NetG, const Integer* NetR,
                                                                           Integer* Bias, Integer* Freq, Integer I,
                                                                           __mmask16 Live) {
  // Masked loads read nothing outside Live, so the last step does not run past the arrays. Dead
  // lanes compute with zeros, and the masks below keep them out of the stores and minima.
  const __m512i d = _mm512_add_epi32(
      _mm512_add_epi32(_mm512_abs_epi32(_mm512_sub_epi32(_mm512_maskz_loadu_epi32(Live, NetB + I), L.B)),
                       _mm512_abs_epi32(_mm512_sub_epi32(_mm512_maskz_loadu_epi32(Live, NetG + I), L.G))),
      _mm512_abs_epi32(_mm512_sub_epi32(_mm512_maskz_loadu_epi32(Live, NetR + I), L.R)));
  const __m512i bias = _mm512_maskz_loadu_epi32(Live, Bias + I), freq = _mm512_maskz_loadu_epi32(Live, Freq + I);
  const __m512i biasDist = _mm512_sub_epi32(d, _mm512_srai_epi32(bias, BiasShift));
  const __m512i betaFreq = _mm512_srai_epi32(freq, BetaShift);
  _mm512_mask_storeu_epi32(Freq + I, Live, _mm512_sub_epi32(freq, betaFreq));
  _mm512_mask_storeu_epi32(Bias + I, Live, _mm512_add_epi32(bias, _mm512_slli_epi32(betaFreq, GammaShift)));
  // Strictly less, so that an equal distance met later does not replace the earlier place in its
  // lane.
  const __mmask16 nearer = _mm512_mask_cmplt_epi32_mask(Live, d, L.MinDist);
  L.MinDist = _mm512_mask_mov_epi32(L.MinDist, nearer, d);
  L.AtDist = _mm512_mask_mov_epi32(L.AtDist, nearer, L.At);
  const __mmask16 nearerBiased = _mm512_mask_cmplt_epi32_mask(Live, biasDist, L.MinBiasDist);
  L.MinBiasDist = _mm512_mask_mov_epi32(L.MinBiasDist, nearerBiased, biasDist);
  L.AtBiasDist = _mm512_mask_mov_epi32(L.AtBiasDist, nearerBiased, L.At);
  // Places are counted rather than derived from I, so the steps must start at neuron 0 and go on
  // in order, with a partly masked one last.
  L.At = _mm512_add_epi32(L.At, _mm512_set1_epi32(16));
}

// Leaves Dist and BiasDist unwritten, unlike the other two paths, so callers cannot count on their
// contents after a contest.
__attribute__((target("avx512f"))) Integer ContestAvx512(const TIENeuQuantContest& Net, Integer B, Integer G, Integer R,
                                                         Integer& Nearest) {
  // Locals, so that the stores into Bias and Freq do not make the compiler read the pointers again.
  const Integer *netB = Net.B, *netG = Net.G, *netR = Net.R;
  Integer *bias = Net.Bias, *freq = Net.Freq;
  const Integer size = Net.Size, whole = size & ~15;
  TContestLanes l{_mm512_set1_epi32(B), _mm512_set1_epi32(G), _mm512_set1_epi32(R), _mm512_set1_epi32(0x7FFFFFFF),
                  _mm512_set1_epi32(0x7FFFFFFF), _mm512_setzero_si512(), _mm512_setzero_si512(),
                  _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15)};
  for (Integer i = 0; i < whole; i += 16) ContestStep(l, netB, netG, netR, bias, freq, i, 0xFFFF);
  // With 259 neurons 3 remain after 256, and the mask is (1 << 3) - 1 = 7, the three lowest lanes.
  if (whole < size) ContestStep(l, netB, netG, netR, bias, freq, whole, static_cast<__mmask16>((1u << (size - whole)) - 1));
  Nearest = FirstOfLeast(l.MinDist, l.AtDist);
  return FirstOfLeast(l.MinBiasDist, l.AtBiasDist);
}

__attribute__((target("avx512f"))) inline __m512i Widen16(const std::int16_t* P) {
  return _mm512_cvtepi16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(P)));
}

// The neuron with the least farthest distance stays within that bound for the whole run, so one
// whose least distance exceeds the bound cannot be nearest to any colour of it.
__attribute__((target("avx512f"))) Integer RunCandidatesAvx512(const TIENeuQuantSorted& Net, Integer B0, Integer Last,
                                                               Integer G, Integer R, Integer* Positions) {
  const Integer padded = (Net.Size + IENeuQuantLanePad - 1) / IENeuQuantLanePad * IENeuQuantLanePad;
  const __m512i b0 = _mm512_set1_epi32(B0), last = _mm512_set1_epi32(Last), g = _mm512_set1_epi32(G),
                r = _mm512_set1_epi32(R), zero = _mm512_setzero_si512();
  // First each neuron's least distance from the run (kept in Positions) and the least farthest one.
  __m512i farthest = _mm512_set1_epi32(0x7FFFFFFF);
  for (Integer i = 0; i < padded; i += 16) {
    const __m512i b = Widen16(Net.B + i);
    const __m512i greenRed = _mm512_add_epi32(_mm512_abs_epi32(_mm512_sub_epi32(Widen16(Net.G + i), g)),
                                              _mm512_abs_epi32(_mm512_sub_epi32(Widen16(Net.R + i), r)));
    // For a run 10 .. 14 and a neuron with blue 20, below is -10 and above is 6. The nearest end
    // is 6 away and the farthest 10; a neuron inside the run has both values at or below zero and
    // adds nothing to the least distance.
    const __m512i below = _mm512_sub_epi32(b0, b), above = _mm512_sub_epi32(b, last);
    const __m512i outside = _mm512_add_epi32(_mm512_max_epi32(below, zero), _mm512_max_epi32(above, zero));
    _mm512_storeu_si512(Positions + i, _mm512_add_epi32(greenRed, outside));
    const __m512i far = _mm512_max_epi32(_mm512_abs_epi32(below), _mm512_abs_epi32(above));
    farthest = _mm512_min_epi32(farthest, _mm512_add_epi32(greenRed, far));
  }
  // Then the positions of the neurons that come within it, packed in place (never ahead of the reading).
  const __m512i bound = _mm512_set1_epi32(_mm512_reduce_min_epi32(farthest));
  __m512i at = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  const __m512i sixteen = _mm512_set1_epi32(16);
  Integer count = 0;
  for (Integer i = 0; i < padded; i += 16, at = _mm512_add_epi32(at, sixteen)) {
    // Less or equal, so that neurons that can only tie are kept as well.
    const __mmask16 near = _mm512_cmple_epi32_mask(_mm512_loadu_si512(Positions + i), bound);
    // Writes only the selected lanes, side by side: lanes 0 and 2 of the second step append 16 and
    // 18.
    _mm512_mask_compressstoreu_epi32(Positions + count, near, at);
    count += __builtin_popcount(near);
  }
  return count;
}

// Sixteen neurons at a time, the last ones masked: a winner's neighbours are mostly fewer than 32.
__attribute__((target("avx512f"))) void AlterAvx512(Integer* Channel, const Integer* Power, Integer Count, Integer To) {
  // The value round is added to negative products only: -1 becomes 262142 and shifts to 0, -262144
  // becomes -1 and stays -1, just as the division in AlterOne gives.
  const __m512i to = _mm512_set1_epi32(To), round = _mm512_set1_epi32((1 << AlterShift) - 1);
  for (Integer k = 0; k < Count; k += 16) {
    // With 20 neurons the second step has 4 left and the mask 15, so entries past Count are
    // neither read nor written.
    const __mmask16 live = Count - k >= 16 ? __mmask16(0xFFFF) : static_cast<__mmask16>((1u << (Count - k)) - 1);
    const __m512i value = _mm512_maskz_loadu_epi32(live, Channel + k);
    const __m512i product = _mm512_mullo_epi32(_mm512_maskz_loadu_epi32(live, Power + k), _mm512_sub_epi32(value, to));
    // A negative product gains 2^18 - 1 first, so that the shift truncates toward zero.
    const __m512i quotient = _mm512_srai_epi32(_mm512_add_epi32(product, _mm512_and_si512(_mm512_srai_epi32(product, 31), round)), AlterShift);
    _mm512_mask_storeu_epi32(Channel + k, live, _mm512_sub_epi32(value, quotient));
  }
}
#pragma GCC diagnostic pop

__attribute__((target("avx2"))) void AlterAvx2(Integer* Channel, const Integer* Power, Integer Count, Integer To) {
  const Integer whole = Count & ~7;
  const __m256i to = _mm256_set1_epi32(To), round = _mm256_set1_epi32((1 << AlterShift) - 1);
  for (Integer k = 0; k < whole; k += 8) {
    const __m256i value = Load8(Channel + k);
    const __m256i product = _mm256_mullo_epi32(Load8(Power + k), _mm256_sub_epi32(value, to));
    // A negative product gains 2^18 - 1 first, so that the shift truncates toward zero.
    const __m256i quotient = _mm256_srai_epi32(_mm256_add_epi32(product, _mm256_and_si256(_mm256_srai_epi32(product, 31), round)), AlterShift);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(Channel + k), _mm256_sub_epi32(value, quotient));
  }
  // The up to 7 neurons left over take the plain loop, whose rounding the lanes match.
  AlterFrom(Channel, Power, whole, Count, To);
}

// 16-bit lanes: channels up to 1000 give distances up to 3000.
__attribute__((target("avx2"))) Integer NearestAvx2(const TIENeuQuantSorted& Net, Integer B, Integer G, Integer R,
                                                    Integer First) {
  // Rounds up to whole lanes of 16, so 250 neurons read 256 entries; the loads are unmasked and
  // rely on the network's padding.
  const Integer padded = (Net.Size + IENeuQuantLanePad - 1) / IENeuQuantLanePad * IENeuQuantLanePad;
  alignas(32) std::int16_t dist[1024 + IENeuQuantLanePad];
  // Up to 1024 padded neurons use the stack buffer; a larger network pays for an allocation at
  // each call.
  std::int16_t* d = padded <= 1024 ? dist : nullptr;
  std::vector<std::int16_t> wide;
  if (!d) {
    wide.resize(static_cast<std::size_t>(padded));
    d = wide.data();
  }
  const __m256i b = _mm256_set1_epi16(static_cast<short>(B)), g = _mm256_set1_epi16(static_cast<short>(G)),
                r = _mm256_set1_epi16(static_cast<short>(R));
  __m256i least = _mm256_set1_epi16(0x7FFF);
  for (Integer i = 0; i < padded; i += 16) {
    const __m256i sum = _mm256_add_epi16(
        _mm256_add_epi16(_mm256_abs_epi16(_mm256_sub_epi16(Load16(Net.B + i), b)), _mm256_abs_epi16(_mm256_sub_epi16(Load16(Net.G + i), g))),
        _mm256_abs_epi16(_mm256_sub_epi16(Load16(Net.R + i), r)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), sum);
    least = _mm256_min_epi16(least, sum);
  }
  // The minimum search below takes eight unsigned words, so the two halves are folded first.
  // Distances up to 3000 read the same signed or unsigned.
  const __m128i half = _mm_min_epu16(_mm256_castsi256_si128(least), _mm256_extracti128_si256(least, 1));
  // The instruction puts the least value in the low 16 bits and its lane above them; the mask
  // drops the lane.
  const Integer best = _mm_cvtsi128_si32(_mm_minpos_epu16(half)) & 0xFFFF;
  if (best >= 1000) return -1;
  // Usually one neuron has the least distance; ties go to the first the walk meets.
  const __m256i wanted = _mm256_set1_epi16(static_cast<short>(best));
  Integer result = -1, resultOrder = 0x7FFFFFFF;
  for (Integer i = 0; i < padded; i += 16) {
    unsigned mask = static_cast<unsigned>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i)), wanted)));
    while (mask) {
      const Integer bit = __builtin_ctz(mask);
      // Each 16-bit match sets two neighbouring mask bits, so both are cleared together, and bit /
      // 2 is the lane.
      mask &= ~(3u << bit);
      const Integer k = i + bit / 2;
      // Numbers the places as the outward walk meets them: with First 10, positions 10, 9, 11, 8
      // get 0, 1, 2, 3. If 8 and 12 tie, 8 wins with 3 against 4.
      const Integer order = k >= First ? 2 * (k - First) : 2 * (First - 1 - k) + 1;
      if (order < resultOrder) {
        resultOrder = order;
        result = k;
      }
    }
  }
  return result;
}
#endif
}  // namespace

bool IENeuQuantHasNearestLanes() {
#ifdef IE_NEUQUANT_AVX2
  return HasAvx2();
#else
  return false;
#endif
}

Integer IENeuQuantNearestInLanes(const TIENeuQuantSorted& Net, Integer B, Integer G, Integer R, Integer First) {
#ifdef IE_NEUQUANT_AVX2
  // Goes to AVX2 code without a check, so IENeuQuantHasNearestLanes must have returned true.
  return NearestAvx2(Net, B, G, R, First);
#else
  (void)Net, (void)B, (void)G, (void)R, (void)First;
  return -1;
#endif
}

bool IENeuQuantHasRunLanes() {
#ifdef IE_NEUQUANT_AVX2
  return HasAvx512();
#else
  return false;
#endif
}

Integer IENeuQuantRunCandidates(const TIENeuQuantSorted& Net, Integer B0, Integer Last, Integer G, Integer R,
                                Integer* Positions) {
#ifdef IE_NEUQUANT_AVX2
  // Likewise unchecked: IENeuQuantHasRunLanes must have returned true.
  return RunCandidatesAvx512(Net, B0, Last, G, R, Positions);
#else
  (void)Net, (void)B0, (void)Last, (void)G, (void)R, (void)Positions;
  return 0;
#endif
}

Integer IENeuQuantRunContestPlain(const TIENeuQuantContest& Net, Integer B, Integer G, Integer R, Integer& Nearest) {
  // The network needs at least one neuron, since the searches below stop only at a match.
  Integer bestD = 0x7FFFFFFF, bestBiasD = bestD;
  ContestFrom(Net, 0, B, G, R, bestD, bestBiasD);
  Nearest = FirstEqual(Net.Dist, 0, bestD);
  return FirstEqual(Net.BiasDist, 0, bestBiasD);
}

Integer IENeuQuantRunContest(const TIENeuQuantContest& Net, Integer B, Integer G, Integer R, Integer& Nearest) {
#ifdef IE_NEUQUANT_AVX2
  // Widest first, since a processor with 512-bit lanes would normally pass the AVX2 check too.
  if (HasAvx512()) return ContestAvx512(Net, B, G, R, Nearest);
  if (HasAvx2()) return ContestAvx2(Net, B, G, R, Nearest);
#endif
  return IENeuQuantRunContestPlain(Net, B, G, R, Nearest);
}

void IENeuQuantAlterRange(Integer* B, Integer* G, Integer* R, const Integer* Power, Integer Count, Integer ToB,
                          Integer ToG, Integer ToR) {
#ifdef IE_NEUQUANT_AVX2
  // The channels are independent of each other and share one Power array, so each is moved in a
  // pass of its own.
  if (HasAvx512()) {
    AlterAvx512(B, Power, Count, ToB);
    AlterAvx512(G, Power, Count, ToG);
    AlterAvx512(R, Power, Count, ToR);
    return;
  }
  if (HasAvx2()) {
    AlterAvx2(B, Power, Count, ToB);
    AlterAvx2(G, Power, Count, ToG);
    AlterAvx2(R, Power, Count, ToR);
    return;
  }
#endif
  AlterFrom(B, Power, 0, Count, ToB);
  AlterFrom(G, Power, 0, Count, ToG);
  AlterFrom(R, Power, 0, Count, ToR);
}
