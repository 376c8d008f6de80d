#include "image/simd/IEGather24.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#ifdef IE_SIMD_X86
#include <tmmintrin.h>
#endif

namespace {
constexpr Integer BlockPixels = 5;
constexpr Byte Zeroed = 0x80;  // a shuffle index that yields a zero byte
}  // namespace

TIEGather24::TIEGather24(const Integer* Cols, Integer N, Integer SourceWidth)
    : FCols(Cols), FN(std::max(N, 0)) {
  const TIESimdLevel Level = IESimdLevel();
  // Four-byte moves stop before the last pixel and at the first that reaches the source's last
  // column, past which a fourth byte may not exist.
  while (FQuick + 1 < FN && FCols[FQuick] < SourceWidth - 1) ++FQuick;
#ifdef IE_SIMD_X86
  // Whole blocks whose sixteenth stored byte still lies in the row (the next block overwrites it).
  // (Rows beyond a gigabyte keep the plain kernel, whose offsets are wide enough.)
  if (Level == TIESimdLevel::Plain || FN < 6 || SourceWidth > (1 << 28) || FN > (1 << 28)) return;
  FBlocks = (3 * FN - 16) / (3 * BlockPixels) + 1;
  const Integer rowBytes = 3 * SourceWidth;
  // Windows of one load serve zooms of 100 % and more; two loads down to 45 %.
  auto fits = [&](Integer b, Integer window) {
    const Integer* c = FCols + b * BlockPixels;
    const Integer low = *std::min_element(c, c + BlockPixels), high = *std::max_element(c, c + BlockPixels);
    const Integer start = std::min(3 * low, rowBytes - window);
    return start >= 0 && 3 * high + 3 - start <= window ? start : -1;
  };
  bool oneLoad = true;
  bool anyFits = false;
  for (Integer b = 0; b < FBlocks && oneLoad; ++b) oneLoad = fits(b, 16) >= 0;
  for (Integer b = 0; b < FBlocks && !oneLoad && !anyFits; ++b) anyFits = fits(b, 32) >= 0;
  // Zooms below 45 %: the plain kernel's four-byte moves.
  if (!oneLoad && !anyFits) {
    FBlocks = 0;
    return;
  }
  FTwoLoads = !oneLoad;
  const Integer window = FTwoLoads ? 32 : 16;
  FMasks.resize(static_cast<std::size_t>(FBlocks));
  FOffsets.resize(static_cast<std::size_t>(FBlocks));
  for (Integer b = 0; b < FBlocks; ++b) {
    const Integer start = fits(b, window);
    FOffsets[b] = start;
    TBlock& m = FMasks[b];
    std::memset(&m, Zeroed, sizeof m);
    if (start < 0) continue;
    for (Integer j = 0; j < 3 * BlockPixels; ++j) {
      const Integer at = 3 * FCols[b * BlockPixels + j / 3] + j % 3 - start;
      if (at < 16) m.Low[j] = static_cast<Byte>(at);
      else m.High[j] = static_cast<Byte>(at - 16);
    }
  }
#else
  (void)SourceWidth;
  (void)Level;
#endif
}

void TIEGather24::Plain(Byte* Out, const Byte* Src, const Byte* Next) const {
  // Four-byte moves: the fourth byte is overwritten by the next pixel.
  Integer i = 0;
  for (; i < FQuick; ++i) {
    if (Next) __builtin_prefetch(Next + 3 * static_cast<std::size_t>(FCols[i]));
    std::uint32_t v;
    std::memcpy(&v, Src + 3 * static_cast<std::size_t>(FCols[i]), 4);
    std::memcpy(Out + 3 * static_cast<std::size_t>(i), &v, 4);
  }
  for (; i < FN; ++i) std::memcpy(Out + 3 * static_cast<std::size_t>(i), Src + 3 * static_cast<std::size_t>(FCols[i]), 3);
}

#ifdef IE_SIMD_X86
namespace {
// The row's blocks with everything in locals: stores through Out could otherwise alias the plan.
template <bool TwoLoads>
__attribute__((target("ssse3"))) void ShuffleBlocks(Byte* Out, const Byte* Src, const Byte* Next, const Byte* Masks,
                                                    const Integer* Offsets, const Integer* Cols, Integer Blocks) {
  for (Integer b = 0; b < Blocks; ++b, Out += 3 * BlockPixels, Masks += 32) {
    const Integer start = Offsets[b];
    if (start < 0) {
      for (Integer p = 0; p < BlockPixels; ++p)
        std::memcpy(Out + 3 * p, Src + 3 * static_cast<std::size_t>(Cols[b * BlockPixels + p]), 3);
      continue;
    }
    const Byte* window = Src + start;
    if (Next) __builtin_prefetch(Next + start);
    __m128i v = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(window)),
                                 _mm_load_si128(reinterpret_cast<const __m128i*>(Masks)));
    if constexpr (TwoLoads)
      v = _mm_or_si128(v, _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(window + 16)),
                                           _mm_load_si128(reinterpret_cast<const __m128i*>(Masks + 16))));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Out), v);
  }
}
}  // namespace

void TIEGather24::Shuffled(Byte* Out, const Byte* Src, const Byte* Next) const {
  const Byte* masks = FMasks.data()->Low;
  if (FTwoLoads) ShuffleBlocks<true>(Out, Src, Next, masks, FOffsets.data(), FCols, FBlocks);
  else ShuffleBlocks<false>(Out, Src, Next, masks, FOffsets.data(), FCols, FBlocks);
}
#else
void TIEGather24::Shuffled(Byte*, const Byte*, const Byte*) const {}
#endif

void TIEGather24::operator()(Byte* Out, const Byte* Src, const Byte* Next) const {
  if (FBlocks == 0) return Plain(Out, Src, Next);
  Shuffled(Out, Src, Next);
  // The rest in three-byte moves: a four-byte move could reach past the row's end here.
  for (Integer i = FBlocks * BlockPixels; i < FN; ++i)
    std::memcpy(Out + 3 * static_cast<std::size_t>(i), Src + 3 * static_cast<std::size_t>(FCols[i]), 3);
}
