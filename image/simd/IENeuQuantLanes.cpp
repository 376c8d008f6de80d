/*
 * Searches a colour network, sorted by green, for the neuron nearest to one colour or to each of a
 * run of 32 blues sharing one green and red. A single colour goes through one pass over all
 * neurons. A run takes two steps: the candidate search drops neurons that cannot win anywhere in
 * the run, and its positions and count then feed the search for each blue's least. Ties in
 * distance are settled by a neuron's step in the outward walk from First. The public functions
 * pick a vector kernel or the plain loop by processor level on each call and keep no state between
 * calls.
 */
#include "image/simd/IENeuQuantLanes.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "image/simd/IESimd.h"

#ifdef IE_SIMD_X86
#include <immintrin.h>
#endif

namespace {
bool HasAvx2() { return IESimdLevel() >= TIESimdLevel::Avx2; }
bool HasAvx512() { return IESimdLevel() >= TIESimdLevel::Avx512; }

// Size rounded up to whole steps of 16: 250 gives 265 / 16 x 16 = 256, 256 stays 256 and 0 stays
// 0. The loops read every channel array up to this length, so the padding entries must exist and
// hold far values.
Integer Padded(const TIENeuQuantSorted& Net) {
  return (Net.Size + IENeuQuantLanePad - 1) / IENeuQuantLanePad * IENeuQuantLanePad;
}

// The step of the walk from First that meets neuron At: First, First - 1, First + 1, ... as 0, 1, 2, ...
inline Integer WalkOrder(Integer At, Integer First) { return At >= First ? 2 * (At - First) : 2 * (First - 1 - At) + 1; }

#ifdef IE_SIMD_X86

__attribute__((target("avx2"))) inline __m256i Load16(const std::int16_t* P) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(P));
}

// GCC 12's 512-bit intrinsics start their "undefined" vectors from themselves, which its own
// uninitialised-use warnings flag wherever they are inlined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#ifndef __clang__  // clang has no such warning, and would warn of the unknown name
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
// Sign-extends sixteen channels to 32 bits, so that a step matches sixteen Integer entries of
// Positions and needs only AVX-512F; 16-bit arithmetic in 512-bit lanes would need AVX-512BW as
// well.
__attribute__((target("avx512f"))) inline __m512i Widen16(const std::int16_t* P) {
  return _mm512_cvtepi16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(P)));
}

// A neuron whose least distance from the run exceeds some other neuron's farthest one loses to it
// at every blue, so it can be dropped. Padding, at 1000 per channel, is at least 2235 from any
// colour, while a real neuron's farthest distance is at most 765, so padding neither sets the
// bound nor passes it.
__attribute__((target("avx512f"))) Integer RunCandidatesAvx512(const TIENeuQuantSorted& Net, Integer B0, Integer Last,
                                                               Integer G, Integer R, Integer* Positions) {
  const Integer padded = Padded(Net);
  const __m512i b0 = _mm512_set1_epi32(B0), last = _mm512_set1_epi32(Last), g = _mm512_set1_epi32(G),
                r = _mm512_set1_epi32(R), zero = _mm512_setzero_si512();
  // First each neuron's least distance from the run (kept in Positions) and the least farthest one.
  __m512i farthest = _mm512_set1_epi32(0x7FFFFFFF);
  for (Integer i = 0; i < padded; i += 16) {
    const __m512i b = Widen16(Net.B + i);
    const __m512i greenRed = _mm512_add_epi32(_mm512_abs_epi32(_mm512_sub_epi32(Widen16(Net.G + i), g)),
                                              _mm512_abs_epi32(_mm512_sub_epi32(Widen16(Net.R + i), r)));
    // With B0 = 10 and Last = 41, a neuron of blue 5 has below 5 and above -36: it is 5 outside
    // the run and 36 from its far end. One of blue 20 has -10 and -21: 0 outside, 21 at the
    // farthest.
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
    // At most, not less than: a neuron that only equals the bound may still tie, and the walk
    // order could then favour it.
    const __mmask16 near = _mm512_cmple_epi32_mask(_mm512_loadu_si512(Positions + i), bound);
    _mm512_mask_compressstoreu_epi32(Positions + count, near, at);
    count += __builtin_popcount(near);
  }
  return count;
}

// Sixteen blues a vector, two vectors: each candidate's (distance, order in the walk) for every blue at once.
__attribute__((target("avx512f"))) void RunLeastAvx512(const TIENeuQuantSorted& Net, const Integer* Positions, Integer Count,
                                                       Integer B0, Integer G, Integer R, Integer First, std::uint32_t* Least) {
  const __m512i low = _mm512_add_epi32(_mm512_set1_epi32(B0), _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
  const __m512i high = _mm512_add_epi32(low, _mm512_set1_epi32(16));
  // All bits set is the greatest unsigned value, so the first candidate replaces it; the minimums
  // below must therefore be the unsigned ones. With no candidates it stays in the result.
  __m512i leastLow = _mm512_set1_epi32(-1), leastHigh = leastLow;
  for (Integer c = 0; c < Count; ++c) {
    const Integer at = Positions[c];
    const Integer order = WalkOrder(at, First);
    const __m512i blue = _mm512_set1_epi32(Net.B[at]);
    // Distance in the high half, walk order in the low, so one minimum settles both. Green and red
    // 3 away at order 5 give 3 x 65536 + 5; a blue 4 away adds 4 to the high half only, making 7 x
    // 65536 + 5. The order must stay below 65536, or it would spill into the distance.
    const __m512i base = _mm512_set1_epi32((std::abs(Net.G[at] - G) + std::abs(Net.R[at] - R)) << 16 | order);
    leastLow = _mm512_min_epu32(leastLow, _mm512_add_epi32(_mm512_slli_epi32(_mm512_abs_epi32(_mm512_sub_epi32(blue, low)), 16), base));
    leastHigh = _mm512_min_epu32(leastHigh, _mm512_add_epi32(_mm512_slli_epi32(_mm512_abs_epi32(_mm512_sub_epi32(blue, high)), 16), base));
  }
  _mm512_storeu_si512(Least, leastLow);
  _mm512_storeu_si512(Least + 16, leastHigh);
}

#pragma GCC diagnostic pop

// 16-bit lanes: channels up to 1000 give distances up to 3000.
__attribute__((target("avx2"))) Integer NearestAvx2(const TIENeuQuantSorted& Net, Integer B, Integer G, Integer R,
                                                    Integer First) {
  const Integer padded = Padded(Net);
  alignas(32) std::int16_t dist[1024 + IENeuQuantLanePad];
  // Up to 1024 padded neurons the distances stay on the stack; beyond that they go to the vector,
  // which has to live as long as d is used.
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
  const __m128i half = _mm_min_epu16(_mm256_castsi256_si128(least), _mm256_extracti128_si256(least, 1));
  // The minimum instruction returns the value in the low 16 bits and its lane index above them;
  // the mask drops the index.
  const Integer best = _mm_cvtsi128_si32(_mm_minpos_epu16(half)) & 0xFFFF;
  // An empty network leaves the starting 0x7FFF here and so ends as -1 too.
  if (best >= 1000) return -1;
  // Usually one neuron has the least distance; ties go to the first the walk meets.
  const __m256i wanted = _mm256_set1_epi16(static_cast<short>(best));
  Integer result = -1, resultOrder = 0x7FFFFFFF;
  for (Integer i = 0; i < padded; i += 16) {
    // The byte mask has two bits per 16-bit lane: a match in lane 5 sets bits 10 and 11, so bit is
    // 10, both are cleared, and k is i + 5.
    unsigned mask = static_cast<unsigned>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i)), wanted)));
    while (mask) {
      const Integer bit = __builtin_ctz(mask);
      mask &= ~(3u << bit);
      const Integer k = i + bit / 2;
      // Lane order is not walk order, so every match is compared. With First = 10, positions 8 and
      // 12 have orders 3 and 4, and 8 wins.
      const Integer order = WalkOrder(k, First);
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

// The distance of every neuron, the padding included, and the first the walk meets of the least.
Integer IENeuQuantNearestPlain(const TIENeuQuantSorted& Net, Integer B, Integer G, Integer R, Integer First) {
  const Integer padded = Padded(Net);
  Integer best = 0x7FFF, result = -1, resultOrder = 0x7FFFFFFF;
  for (Integer i = 0; i < padded; ++i) {
    const Integer d = std::abs(Net.B[i] - B) + std::abs(Net.G[i] - G) + std::abs(Net.R[i] - R);
    const Integer order = WalkOrder(i, First);
    // Orders differ between any two positions, so a tie has exactly one winner, whatever direction
    // the loop runs in.
    if (d < best || (d == best && order < resultOrder)) best = d, result = i, resultOrder = order;
  }
  return best >= 1000 ? -1 : result;
}

Integer IENeuQuantRunCandidatesPlain(const TIENeuQuantSorted& Net, Integer B0, Integer Last, Integer G, Integer R,
                                     Integer* Positions) {
  const Integer padded = Padded(Net);
  Integer farthest = 0x7FFFFFFF;
  for (Integer i = 0; i < padded; ++i) {
    const Integer greenRed = std::abs(Net.G[i] - G) + std::abs(Net.R[i] - R);
    const Integer below = B0 - Net.B[i], above = Net.B[i] - Last;
    // Since B0 is not above Last, at most one of the two differences is positive; a blue inside
    // the run adds nothing.
    Positions[i] = greenRed + std::max(below, 0) + std::max(above, 0);
    farthest = std::min(farthest, greenRed + std::max(std::abs(below), std::abs(above)));
  }
  Integer count = 0;
  // Compacts in place: count never exceeds i, so an entry is overwritten only once it has been
  // read.
  for (Integer i = 0; i < padded; ++i)
    if (Positions[i] <= farthest) Positions[count++] = i;
  return count;
}

// Fills all 32 entries even for a shorter run. Entries past the Last given to the candidate search
// are the least of these candidates only, as a neuron nearer to those blues may have been dropped.
void IENeuQuantRunLeastPlain(const TIENeuQuantSorted& Net, const Integer* Positions, Integer Count, Integer B0,
                             Integer G, Integer R, Integer First, std::uint32_t* Least) {
  for (Integer b = 0; b < 32; ++b) Least[b] = 0xFFFFFFFFu;
  for (Integer c = 0; c < Count; ++c) {
    const Integer at = Positions[c];
    const std::uint32_t base = std::uint32_t(std::abs(Net.G[at] - G) + std::abs(Net.R[at] - R)) << 16 | std::uint32_t(WalkOrder(at, First));
    for (Integer b = 0; b < 32; ++b)
      Least[b] = std::min(Least[b], (std::uint32_t(std::abs(Net.B[at] - (B0 + b))) << 16) + base);
  }
}

bool IENeuQuantHasNearestLanes() { return HasAvx2(); }

// Callable at any level: without AVX2 it gives the same answer through the plain loop.
Integer IENeuQuantNearestInLanes(const TIENeuQuantSorted& Net, Integer B, Integer G, Integer R, Integer First) {
#ifdef IE_SIMD_X86
  if (HasAvx2()) return NearestAvx2(Net, B, G, R, First);
#endif
  return IENeuQuantNearestPlain(Net, B, G, R, First);
}

bool IENeuQuantHasRunLanes() { return HasAvx512(); }

void IENeuQuantRunLeast(const TIENeuQuantSorted& Net, const Integer* Positions, Integer Count, Integer B0, Integer G,
                        Integer R, Integer First, std::uint32_t* Least) {
#ifdef IE_SIMD_X86
  if (HasAvx512()) return RunLeastAvx512(Net, Positions, Count, B0, G, R, First, Least);
#endif
  IENeuQuantRunLeastPlain(Net, Positions, Count, B0, G, R, First, Least);
}

Integer IENeuQuantRunCandidates(const TIENeuQuantSorted& Net, Integer B0, Integer Last, Integer G, Integer R,
                                Integer* Positions) {
#ifdef IE_SIMD_X86
  if (HasAvx512()) return RunCandidatesAvx512(Net, B0, Last, G, R, Positions);
#endif
  return IENeuQuantRunCandidatesPlain(Net, B0, Last, G, R, Positions);
}
