// Run-length coding as PostScript's and PDF's filter decodes it (IEPackBitsEncode, IEPackBitsLength).
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "image/simd/IEPackBits.h"
#include "image/simd/IESimd.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#ifdef IE_SIMD_X86
#include <immintrin.h>
#endif

namespace {

#ifdef IE_SIMD_X86
// EqualPairs for 64 bytes that have their successors, 32 at a time.
__attribute__((target("avx2"))) inline std::uint64_t EqualPairsAvx2(const Byte* Source) {
  std::uint64_t mask = 0;
  for (Integer k = 0; k < 64; k += 32) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Source + k));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Source + k + 1));
    mask |= std::uint64_t(std::uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(a, b)))) << k;
  }
  return mask;
}

__attribute__((target("avx512f,avx512bw"))) inline std::uint64_t EqualPairsAvx512(const Byte* Source) {
  return _mm512_cmpeq_epi8_mask(_mm512_loadu_si512(Source), _mm512_loadu_si512(Source + 1));
}
#endif

// Bit j set when Source[At + j] equals Source[At + j + 1], for the bytes that have a successor.
// Wide 1 (AVX2) and 2 (AVX-512) only inside functions built for them, which take it in whole.
template <int Wide = 0>
inline std::uint64_t EqualPairs(const Byte* Source, Integer Length, Integer At) {
  std::uint64_t mask = 0;
  if (At + 65 > Length) {
    for (Integer j = 0; j < 64 && At + j + 1 < Length; ++j) mask |= std::uint64_t(Source[At + j] == Source[At + j + 1]) << j;
    return mask;
  }
#ifdef IE_SIMD_X86
  if constexpr (Wide == 2) return EqualPairsAvx512(Source + At);
  if constexpr (Wide == 1) return EqualPairsAvx2(Source + At);
#endif
#if defined(__SSE2__)
  for (Integer k = 0; k < 64; k += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Source + At + k));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Source + At + k + 1));
    mask |= std::uint64_t(std::uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(a, b)))) << k;
  }
#else
  for (Integer k = 0; k < 64; k += 8) {
    std::uint64_t a, b;
    std::memcpy(&a, Source + At + k, 8);
    std::memcpy(&b, Source + At + k + 1, 8);
    const std::uint64_t x = a ^ b, low = 0x7F7F7F7F7F7F7F7Full;
    // The top bit of each byte set exactly where the bytes are equal, gathered into 8 bits.
    const std::uint64_t equal = ~(((x & low) + low) | x) & ~low;
    if constexpr (std::endian::native == std::endian::little)
      mask |= (((equal >> 7) * 0x0102040810204080ull) >> 56) << k;
    else
      for (Integer j = 0; j < 8; ++j) mask |= std::uint64_t(Source[At + k + j] == Source[At + k + j + 1]) << (k + j);
  }
#endif
  return mask;
}

// One token at I, byte by byte: a run of up to 128 equal bytes or a literal up to and including the
// first byte that equals its successor.
// Code false only counts the bytes it would write.
template <bool Code>
inline void PackBitsToken(const Byte* Source, Integer Length, Byte* Dest, Integer& I, Integer& O) {
  const Integer i = I;
  Integer run = 1;
  while (i + run < Length && run < 128 && Source[i + run] == Source[i]) ++run;
  if (run >= 2) {
    if constexpr (Code) {
      Dest[O] = Byte(257 - run);
      Dest[O + 1] = Source[i];
    }
    O += 2;
    I += run;
    return;
  }
  const Integer limit = std::min<Integer>(128, Length - i);
  Integer n = 1;
  while (n < limit) {
    const std::uint64_t mask = EqualPairs(Source, Length, i + n - 1);
    if (mask) {
      n = std::min(limit, n + std::countr_zero(mask));
      break;
    }
    n += 64;
  }
  n = std::min(n, limit);
  if constexpr (Code) {
    Dest[O] = Byte(n - 1);
    std::copy(Source + i, Source + i + n, Dest + O + 1);
  }
  O += n + 1;
  I += n;
}

template <bool Code>
Integer PackBits(const Byte* Source, Integer Length, Byte* Dest) {
  Integer i = 0, o = 0;
  // Tokens shorter than 64 bytes far from the end take no branch on their kind: a mask of equal
  // neighbours gives the run or literal length, and the header and bytes move as whole blocks. The
  // mask covers 64 bytes from Base and serves every token it decides. The output never passes
  // 2 x i, so 64 bytes past it stay inside the room of 2 x Length + 1.
  Integer base = 0;
  std::uint64_t window = 0;
  while (i + 80 <= Length) {
    const Integer offset = i - base;
    std::uint64_t mask = offset < 64 ? window >> offset : 0;
    // One of the two counts is 0: the run's equal pairs or the literal's unequal ones.
    Integer length = std::countr_one(mask) + std::countr_zero(mask);
    if (length >= 64 - offset) {
      base = i;
      window = mask = EqualPairs(Source, Length, i);
      length = std::countr_one(mask) + std::countr_zero(mask);
      if (length == 64) {
        PackBitsToken<Code>(Source, Length, Dest, i, o);
        continue;
      }
    }
    const Integer n = length + 1, run = Integer(mask & 1);
    // 257 - n for a run, n - 1 for a literal; 2 bytes out for a run, n + 1 for a literal.
    if constexpr (Code) {
      Dest[o] = Byte(n - 1 + run * (258 - 2 * n));
      std::memcpy(Dest + o + 1, Source + i, 32);
      if (n > 32 && !run) std::memcpy(Dest + o + 33, Source + i + 32, 32);
    }
    o += n + 1 - run * (n - 1);
    i += n;
  }
  while (i < Length) PackBitsToken<Code>(Source, Length, Dest, i, o);
  if constexpr (Code) Dest[o] = 128;
  return o + 1;
}

// With E[k] "byte k equals byte k + 1" (0 for the last byte) and D[k] "E[k] differs from E[k - 1]"
// (D[0] = 0), each token ends at the first set D[k] after its start, and the next token starts
// after that end. So the ends are the set bits of D taken greedily at least 2 apart: the first,
// third, fifth ... of each stretch of set bits. A run ends where E is 0, a literal where E is 1
// (the byte that equals the next one), except a literal that reaches the last byte. This holds
// while no token passes 128 bytes, where the coder splits it.
class TTokenEnds {
 public:
  // The token ends among the 64 bytes whose mask is E, given the words before (none when First).
  std::uint64_t Next(std::uint64_t E, bool First) {
    constexpr std::uint64_t even = 0x5555555555555555ull;
    const std::uint64_t d = E ^ (E << 1 | (First ? E & 1 : FLastE));
    const std::uint64_t starts = d & ~(d << 1 | FLastD);
    // A stretch going on from the word before keeps its step: bit 0 is taken unless bit 63 was.
    const std::uint64_t onward = d & FLastD & ~FLastTaken & 1;
    const std::uint64_t evenStretches = d & ~(d + ((starts & even) | onward));
    const std::uint64_t taken = (evenStretches & even) | (d & ~evenStretches & ~even);
    FLastE = E >> 63;
    FLastD = d >> 63;
    FLastTaken = taken >> 63;
    return taken;
  }

 private:
  std::uint64_t FLastE = 0, FLastD = 0, FLastTaken = 0;  // bit 63 of the word before
};

// The code count from the token ends: a run codes 2 bytes, a literal its bytes and a header;
// summed, Length + 1 + tokens - ones of E + literals that end on an equal pair. A token over 128
// bytes leaves a whole word without an end: such rows are counted token by token.
template <int Wide>
inline Integer PackBitsCount(const Byte* Source, Integer Length) {
  Integer tokens = 0, ones = 0, equalEnds = 0, lastEnd = -1;
  TTokenEnds ends;
  for (Integer at = 0; at < Length; at += 64) {
    const std::uint64_t e = EqualPairs<Wide>(Source, Length, at);
    const std::uint64_t taken = ends.Next(e, at == 0);
    if (!taken && at + 64 <= Length) return PackBits<false>(Source, Length, nullptr);
    tokens += std::popcount(taken);
    ones += std::popcount(e);
    equalEnds += std::popcount(taken & e);
    if (taken) lastEnd = at + 63 - std::countl_zero(taken);
  }
  // The bytes after the last end, a literal up to the last byte.
  if (lastEnd != Length - 1) {
    if (Length - 1 - lastEnd > 128) return PackBits<false>(Source, Length, nullptr);
    ++tokens;
  }
  return Length + 1 + tokens - ones + equalEnds;
}

#ifdef IE_SIMD_X86
__attribute__((target("avx2,popcnt,bmi"), flatten)) Integer PackBitsCountAvx2(const Byte* Source, Integer Length) {
  return PackBitsCount<1>(Source, Length);
}

__attribute__((target("avx512f,avx512bw,popcnt,bmi"), flatten)) Integer PackBitsCountAvx512(const Byte* Source,
                                                                                           Integer Length) {
  return PackBitsCount<2>(Source, Length);
}

// Tokens taken from the ends of each word, one after the other: no token waits on the length of
// the one before to find its own, and each moves as 32-byte blocks. A token over 128 bytes is
// split by the token coder, and the ends start again after it. Tokens within 32 bytes of the end
// go through the token coder too, so the blocks stay inside the source and the room.
__attribute__((target("avx2,popcnt,bmi"), flatten)) Integer PackBitsAvx2(const Byte* Source, Integer Length, Byte* Dest) {
  Integer s = 0, o = 0;  // the next token's start and code
  for (Integer from = 0; s + 32 < Length; from = s) {
    TTokenEnds ends;
    for (Integer at = from; at < Length; at += 64) {
      const std::uint64_t e = EqualPairs<1>(Source, Length, at);
      std::uint64_t taken = ends.Next(e, at == from);
      while (taken) {
        const Integer bit = std::countr_zero(taken), k = at + bit, n = k - s + 1;
        taken &= taken - 1;
        if (k + 32 >= Length) goto tail;
        if (n > 128) {
          PackBitsToken<true>(Source, Length, Dest, s, o);
          goto restart;
        }
        // Runs and literals mix without pattern: their kind steers no branch. A run's header is
        // 257 - n and its code 2 bytes, a literal's n - 1 and n + 1; the literal's bytes past the
        // first 32 are the only ones copied on condition.
        const Integer run = Integer(~(e >> bit) & 1), literal = n & (run - 1);
        Dest[o] = Byte(n - 1 + run * (258 - 2 * n));
        std::memcpy(Dest + o + 1, Source + s, 32);
        for (Integer j = 32; j < literal; j += 32) std::memcpy(Dest + o + 1 + j, Source + s + j, 32);
        o += n + 1 - run * (n - 1);
        s = k + 1;
      }
      // The token going on passes 128 bytes: split it now rather than find its end.
      if (at + 64 - s > 128) {
        PackBitsToken<true>(Source, Length, Dest, s, o);
        goto restart;
      }
    }
    break;
  restart:;
  }
tail:
  while (s < Length) PackBitsToken<true>(Source, Length, Dest, s, o);
  Dest[o] = 128;
  return o + 1;
}

// Bytes 0 to 63.
alignas(64) constexpr auto Places = [] {
  std::array<Byte, 64> places{};
  for (int i = 0; i < 64; ++i) places[i] = Byte(i);
  return places;
}();

constexpr Integer ExpandRowWords = 256;

#define IE_PACKBITS_AVX512 "avx2,avx512f,avx512bw,avx512vl,avx512vbmi,avx512vbmi2,bmi,bmi2,popcnt"

// Rows up to 16 KiB whose tokens all fit in 128 bytes, 64 bytes at a time whatever their tokens:
// with every token end of the row known first, each word's codes are its bytes less those that
// repeat a run's first, compressed, then spread apart to let in the headers, which come from the
// distance of each token's start to its end. Other rows go to the token coder.
__attribute__((target(IE_PACKBITS_AVX512), flatten)) Integer PackBitsAvx512(const Byte* Source, Integer Length,
                                                                              Byte* Dest) {
  const Integer words = (Length + 63) / 64;
  if (Length < 2 || words > ExpandRowWords) return PackBitsAvx2(Source, Length, Dest);
  std::uint64_t equal[ExpandRowWords], ends[ExpandRowWords + 2];
  TTokenEnds tokenEnds;
  Integer lastEnd = -1;
  for (Integer w = 0; w < words; ++w) {
    const Integer at = 64 * w;
    equal[w] = EqualPairs<2>(Source, Length, at);
    ends[w] = tokenEnds.Next(equal[w], w == 0);
    if (ends[w]) {
      if (at + std::countr_zero(ends[w]) - lastEnd > 128) return PackBitsAvx2(Source, Length, Dest);
      lastEnd = at + 63 - std::countl_zero(ends[w]);
    }
  }
  // The last token, a literal up to the last byte, gets its end.
  if (lastEnd != Length - 1) {
    if (Length - 1 - lastEnd > 128) return PackBitsAvx2(Source, Length, Dest);
    ends[words - 1] |= std::uint64_t(1) << ((Length - 1) % 64);
  }
  ends[words] = ends[words + 1] = 0;
  const __m512i places = _mm512_load_si512(Places.data());
  constexpr std::uint64_t evenBits = 0x5555555555555555ull, oddBits = ~evenBits;
  const auto low = [](Integer n) { return n >= 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << n) - 1; };
  Integer o = 0;
  std::uint64_t startIn = 1, equalIn = 0;  // from the word before: an end at its last byte, its last E
  for (Integer w = 0; w < words; ++w) {
    const Integer at = 64 * w;
    const std::uint64_t valid = low(Length - at), t = ends[w], e = equal[w];
    const std::uint64_t starts = (t << 1 | startIn) & valid;
    // A byte that starts no token and equals the one before is a run's repeat.
    const std::uint64_t kept = ~(~starts & (e << 1 | equalIn)) & valid;
    startIn = t >> 63;
    equalIn = e >> 63;
    const __m512i data = _mm512_maskz_compress_epi8(kept, _mm512_maskz_loadu_epi8(valid, Source + at));
    // The ends of the tokens that start here: not a first end that closes a token begun before,
    // and for the last token, when it goes on, the next end after this word.
    const std::uint64_t own = starts & 1 ? t : t & (t - 1);
    const Integer tokens = std::popcount(starts);
    // (Tokens fit in 128 bytes, so that end lies in one of the two words after; the words after
    // the last are empty, and its last token ends in it.)
    const std::uint64_t goesOn = std::popcount(own) < tokens ? std::uint64_t(1) << (tokens - 1) : 0;
    const Integer next = ends[w + 1] ? 64 + std::countr_zero(ends[w + 1]) : 128 + std::countr_zero(ends[w + 2]);
    const __m512i last = _mm512_mask_set1_epi8(_mm512_maskz_compress_epi8(own, places), goesOn, char(next));
    const __m512i first = _mm512_maskz_compress_epi8(starts, places);
    // n - 1 for a literal, 257 - n for a run, n = last - first + 1.
    const __m512i headers = _mm512_mask_blend_epi8(_pext_u64(e, starts), _mm512_sub_epi8(last, first),
                                                   _mm512_sub_epi8(first, last));
    // Two places of text per kept byte, a header's (used when the byte starts a token) and its
    // own: the used places in order say where the bytes and the headers go.
    const std::uint64_t heads = _pext_u64(starts, kept), count = low(std::popcount(kept));
    const std::uint64_t placesLow = _pdep_u64(heads, evenBits) | _pdep_u64(count, oddBits);
    const std::uint64_t placesHigh = _pdep_u64(heads >> 32, evenBits) | _pdep_u64(count >> 32, oddBits);
    const Integer usedLow = std::popcount(placesLow), used = usedLow + std::popcount(placesHigh);
    const std::uint64_t bytesLow = _pext_u64(oddBits, placesLow), bytesHigh = _pext_u64(oddBits, placesHigh);
    // The byte places of text 0 to 63 and 64 to 127.
    const std::uint64_t bytes0 = usedLow == 64 ? bytesLow : bytesLow | bytesHigh << usedLow;
    const std::uint64_t bytes1 = usedLow == 64 ? bytesHigh : usedLow == 0 ? 0 : bytesHigh >> (64 - usedLow);
    const std::uint64_t text0 = low(used), text1 = low(used - 64 > 0 ? used - 64 : 0);
    const __m512i out0 =
        _mm512_mask_expand_epi8(_mm512_maskz_expand_epi8(~bytes0 & text0, headers), bytes0, data);
    _mm512_mask_storeu_epi8(Dest + o, text0, out0);
    if (used > 64) {
      const __m512i byteRest = _mm512_maskz_permutexvar_epi8(
          ~std::uint64_t(0), _mm512_add_epi8(places, _mm512_set1_epi8(char(std::popcount(bytes0)))), data);
      const __m512i headerRest = _mm512_maskz_permutexvar_epi8(
          ~std::uint64_t(0), _mm512_add_epi8(places, _mm512_set1_epi8(char(std::popcount(~bytes0 & text0)))), headers);
      const __m512i out1 =
          _mm512_mask_expand_epi8(_mm512_maskz_expand_epi8(~bytes1 & text1, headerRest), bytes1, byteRest);
      _mm512_mask_storeu_epi8(Dest + o + 64, text1, out1);
    }
    o += used;
  }
  Dest[o] = 128;
  return o + 1;
}
#endif

}  // namespace

Integer IEPackBitsEncode(const Byte* Source, Integer Length, Byte* Dest) {
  const TIESimdLevel Level = IESimdLevel();
#ifdef IE_SIMD_X86
  if (Level >= TIESimdLevel::Avx512) return PackBitsAvx512(Source, Length, Dest);
  if (Level >= TIESimdLevel::Avx2) return PackBitsAvx2(Source, Length, Dest);
#else
  (void)Level;
#endif
  return PackBits<true>(Source, Length, Dest);
}

Integer IEPackBitsLength(const Byte* Source, Integer Length) {
  const TIESimdLevel Level = IESimdLevel();
  if (Length <= 0) return 1;
#ifdef IE_SIMD_X86
  if (Level >= TIESimdLevel::Avx512) return PackBitsCountAvx512(Source, Length);
  if (Level >= TIESimdLevel::Avx2) return PackBitsCountAvx2(Source, Length);
#else
  (void)Level;
#endif
  return PackBitsCount<0>(Source, Length);
}
