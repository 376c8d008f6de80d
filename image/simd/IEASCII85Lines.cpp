#include "image/simd/IEASCII85Lines.h"

#include <bit>
#include <cstring>

#include "image/simd/IESimd.h"

#ifdef IE_SIMD_X86
#include <immintrin.h>
#endif

// Constant-initialized: the table is in place before any other file's initialization uses it.
constexpr std::array<std::uint16_t, 7225> IEASCII85DigitPairs = [] {
  std::array<std::uint16_t, 7225> pairs{};
  for (Cardinal v = 0; v < 7225; ++v) pairs[v] = std::uint16_t((v / 85 + 33) | (v % 85 + 33) << 8);
  return pairs;
}();

namespace {

// A line of 15 groups of 4 bytes none of which is zero, and its CR LF: each group's digits go out as
// one 8-byte store whose last 3 bytes the next group, the line end or the end mark overwrites.
inline void ASCII85Line(const Byte* Source, Byte* Dest) {
  for (Integer g = 0; g < 15; ++g, Source += 4, Dest += 5) {
    std::uint32_t word;
    std::memcpy(&word, Source, 4);
    const Cardinal v = __builtin_bswap32(word);
    const Cardinal high = v / 7225, low = v % 7225;
    const Cardinal top = high / 7225, middle = high % 7225;
    const std::uint64_t text =
        (top + 33) | std::uint64_t(IEASCII85DigitPairs[middle]) << 8 | std::uint64_t(IEASCII85DigitPairs[low]) << 24;
    std::memcpy(Dest, &text, 8);
  }
  Dest[0] = 13;
  Dest[1] = 10;
}

// Whether one of the 15 groups of 4 bytes from Source is zero.
inline bool ZeroGroupInLine(const Byte* Source) {
  bool zero = false;
  for (Integer g = 0; g < 15; ++g) {
    std::uint32_t word;
    std::memcpy(&word, Source + 4 * g, 4);
    zero |= word == 0;
  }
  return zero;
}

#ifdef IE_SIMD_X86
// V div 85^2 in each 32-bit lane: (V x 2434904643) shr 44 is exact for every 32-bit V.
__attribute__((target("avx2"))) inline __m256i Div7225(__m256i V) {
  const __m256i magic = _mm256_set1_epi32(int(2434904643u));
  const __m256i even = _mm256_srli_epi64(_mm256_mul_epu32(V, magic), 44);
  const __m256i odd = _mm256_srli_epi64(_mm256_mul_epu32(_mm256_srli_epi64(V, 32), magic), 44);
  return _mm256_or_si256(even, _mm256_slli_epi64(odd, 32));
}

// For each 16 bytes of text, where it takes its bytes from the last four digits of four groups
// (Last) and from their first digits (First), or 0x80: groups 0 to 2 whole and group 3's first
// digit; group 3's last four digits follow as one word.
constexpr auto LineOrder = [] {
  std::array<std::array<Byte, 32>, 2> order{};
  for (int j = 0; j < 32; ++j) {
    const int g = j % 16 / 5, r = j % 16 % 5;
    order[0][j] = r > 0 && g < 3 ? Byte(4 * g + r - 1) : Byte(0x80);
    order[1][j] = r == 0 ? Byte(4 * g) : Byte(0x80);
  }
  return order;
}();

// The 40 characters of the 8 groups of 4 bytes in Words, none of them zero.
__attribute__((target("avx2"))) inline void ASCII85Groups8(__m256i Words, Byte* Dest) {
  const __m256i reverse = _mm256_setr_epi8(3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12, 3, 2, 1, 0, 7, 6, 5,
                                           4, 11, 10, 9, 8, 15, 14, 13, 12);
  const __m256i v = _mm256_shuffle_epi8(Words, reverse);
  const __m256i d7225 = _mm256_set1_epi32(7225);
  const __m256i high = Div7225(v), low = _mm256_sub_epi32(v, _mm256_mullo_epi32(high, d7225));
  const __m256i top = Div7225(high), middle = _mm256_sub_epi32(high, _mm256_mullo_epi32(top, d7225));
  // Both remainders below 85^2 in 16-bit halves, then each split into its two digits at once:
  // (x x 12337) shr 20 is x div 85 below 85^2.
  const __m256i pairs = _mm256_or_si256(middle, _mm256_slli_epi32(low, 16));
  const __m256i first = _mm256_srli_epi16(_mm256_mulhi_epu16(pairs, _mm256_set1_epi16(12337)), 4);
  const __m256i second = _mm256_sub_epi16(pairs, _mm256_mullo_epi16(first, _mm256_set1_epi16(85)));
  const __m256i bias = _mm256_set1_epi8(33);
  const __m256i last = _mm256_add_epi8(_mm256_or_si256(first, _mm256_slli_epi16(second, 8)), bias);
  const __m256i text = _mm256_or_si256(
      _mm256_shuffle_epi8(last, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(LineOrder[0].data()))),
      _mm256_shuffle_epi8(_mm256_add_epi8(top, bias),
                          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(LineOrder[1].data()))));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(Dest), _mm256_castsi256_si128(text));
  const int tail0 = _mm256_extract_epi32(last, 3), tail1 = _mm256_extract_epi32(last, 7);
  std::memcpy(Dest + 16, &tail0, 4);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(Dest + 20), _mm256_extracti128_si256(text, 1));
  std::memcpy(Dest + 36, &tail1, 4);
}

// Whole lines of 15 groups as long as Count holds one and it has no zero group; the lines done.
// A line is groups 0 to 7 and 7 to 14, group 7 written twice alike.
__attribute__((target("avx2"))) Integer ASCII85LinesAvx2(const Byte* Source, Integer Count, Byte* Dest) {
  Integer lines = 0;
  for (; Count >= 60; Source += 60, Count -= 60, Dest += 77, ++lines) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Source));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Source + 28));
    const __m256i zero = _mm256_setzero_si256();
    if (_mm256_movemask_epi8(_mm256_or_si256(_mm256_cmpeq_epi32(a, zero), _mm256_cmpeq_epi32(b, zero)))) break;
    ASCII85Groups8(a, Dest);
    ASCII85Groups8(b, Dest + 35);
    Dest[75] = 13;
    Dest[76] = 10;
  }
  return lines;
}

#define IE_ASCII85_AVX512 "avx512f,avx512bw,avx512vbmi"
// GCC 12 takes the AVX-512 shift and multiply intrinsics' own operands for uninitialized.
#pragma GCC diagnostic push
#ifndef __clang__  // clang has no such warning, and would warn of the unknown name
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

// Div7225 over 16 lanes.
__attribute__((target(IE_ASCII85_AVX512))) inline __m512i Div7225Wide(__m512i V) {
  const __m512i magic = _mm512_set1_epi32(int(2434904643u));
  const __m512i even = _mm512_srli_epi64(_mm512_mul_epu32(V, magic), 44);
  const __m512i odd = _mm512_srli_epi64(_mm512_mul_epu32(_mm512_srli_epi64(V, 32), magic), 44);
  return _mm512_or_si512(even, _mm512_slli_epi64(odd, 32));
}

// Where each byte of a line's 77 takes its digit: 4g + r - 1 among the last four digits of the
// groups, 64 + 4g for a first digit; bytes 75 and 76 are the line break.
constexpr auto WideLineOrder = [] {
  std::array<Byte, 128> order{};
  for (int j = 0; j < 75; ++j) order[j] = j % 5 == 0 ? Byte(64 + 4 * (j / 5)) : Byte(4 * (j / 5) + j % 5 - 1);
  return order;
}();

// ASCII85LinesAvx2 with a whole line in one vector.
__attribute__((target(IE_ASCII85_AVX512))) Integer ASCII85LinesAvx512(const Byte* Source, Integer Count, Byte* Dest) {
  const __m512i reverse = _mm512_set_epi8(12, 13, 14, 15, 8, 9, 10, 11, 4, 5, 6, 7, 0, 1, 2, 3, 12, 13, 14, 15, 8, 9,
                                          10, 11, 4, 5, 6, 7, 0, 1, 2, 3, 12, 13, 14, 15, 8, 9, 10, 11, 4, 5, 6, 7, 0,
                                          1, 2, 3, 12, 13, 14, 15, 8, 9, 10, 11, 4, 5, 6, 7, 0, 1, 2, 3);
  const __m512i order0 = _mm512_loadu_si512(WideLineOrder.data());
  const __m512i order1 = _mm512_loadu_si512(WideLineOrder.data() + 64);
  const __m512i lineEnd = _mm512_set1_epi16(13 | 10 << 8);
  const __m512i d7225 = _mm512_set1_epi32(7225), bias = _mm512_set1_epi8(33);
  constexpr __mmask16 groups = 0x7FFF;
  Integer lines = 0;
  for (; Count >= 60; Source += 60, Count -= 60, Dest += 77, ++lines) {
    const __m512i words = _mm512_maskz_loadu_epi32(groups, Source);
    if (_mm512_mask_cmpeq_epi32_mask(groups, words, _mm512_setzero_si512())) break;
    const __m512i v = _mm512_shuffle_epi8(words, reverse);
    const __m512i high = Div7225Wide(v), low = _mm512_sub_epi32(v, _mm512_mullo_epi32(high, d7225));
    const __m512i top = Div7225Wide(high), middle = _mm512_sub_epi32(high, _mm512_mullo_epi32(top, d7225));
    const __m512i pairs = _mm512_or_si512(middle, _mm512_slli_epi32(low, 16));
    const __m512i first = _mm512_srli_epi16(_mm512_mulhi_epu16(pairs, _mm512_set1_epi16(12337)), 4);
    const __m512i second = _mm512_sub_epi16(pairs, _mm512_mullo_epi16(first, _mm512_set1_epi16(85)));
    const __m512i last = _mm512_add_epi8(_mm512_or_si512(first, _mm512_slli_epi16(second, 8)), bias);
    const __m512i head = _mm512_add_epi8(top, bias);
    _mm512_storeu_si512(Dest, _mm512_permutex2var_epi8(last, order0, head));
    // Bytes 64 to 74, then CR LF at 75 and 76 (odd places of the line-end pattern from byte 11).
    const __m512i rest = _mm512_mask_mov_epi8(_mm512_permutex2var_epi8(last, order1, head), __mmask64(0x1800),
                                              _mm512_alignr_epi8(lineEnd, lineEnd, 1));
    _mm512_mask_storeu_epi8(Dest + 64, __mmask64(0x1FFF), rest);
  }
  return lines;
}
#pragma GCC diagnostic pop
#endif
}  // namespace

Integer IEASCII85LinesPlain(const Byte* Source, Integer Count, Byte* Dest) {
  Integer lines = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; Count >= 60 && !ZeroGroupInLine(Source); Source += 60, Count -= 60, Dest += 77, ++lines)
      ASCII85Line(Source, Dest);
  }
  return lines;
}

Integer IEASCII85Lines(const Byte* Source, Integer Count, Byte* Dest) {
#ifdef IE_SIMD_X86
  const TIESimdLevel level = IESimdLevel();
  if (level >= TIESimdLevel::Avx512) return ASCII85LinesAvx512(Source, Count, Dest);
  if (level >= TIESimdLevel::Avx2) return ASCII85LinesAvx2(Source, Count, Dest);
#endif
  return IEASCII85LinesPlain(Source, Count, Dest);
}
