#include "image/simd/IEPack24.h"

#include <array>
#include <cstring>

#ifdef IE_SIMD_X86
#include <immintrin.h>
#define IE_PACK24_AVX512 "avx512f,avx512bw,avx512vbmi,bmi2"
#endif

namespace {
// A word a pixel, but for the last pixel, whose word would reach past the row.
void UnpackPlain(const Byte* Row, Integer Count, Cardinal* Colors) {
  if (Count <= 0) return;
  for (Integer x = 0; x + 1 < Count; ++x, Row += 3) {
    Cardinal four;
    std::memcpy(&four, Row, sizeof four);
    Colors[x] = four & 0xFFFFFF;
  }
  Colors[Count - 1] = Row[0] | Row[1] << 8 | Cardinal(Row[2]) << 16;
}

// Each word's fourth byte lands on the next pixel's first, which that pixel writes over.
void PackPlain(const Cardinal* Colors, Integer Count, Byte* Row) {
  if (Count <= 0) return;
  for (Integer x = 0; x + 1 < Count; ++x, Row += 3) std::memcpy(Row, Colors + x, 4);
  Row[0] = static_cast<Byte>(Colors[Count - 1]);
  Row[1] = static_cast<Byte>(Colors[Count - 1] >> 8);
  Row[2] = static_cast<Byte>(Colors[Count - 1] >> 16);
}

#ifdef IE_PACK24_AVX512
// Lane i takes bytes 3i .. 3i + 2 (its fourth byte is zeroed by the mask).
constexpr auto UnpackAt = [] {
  std::array<Byte, 64> at{};
  for (int i = 0; i < 64; ++i) at[i] = static_cast<Byte>(i / 4 * 3 + i % 4 % 3);
  return at;
}();
// Bytes 0 .. 2 of each lane, lane after lane, into the low 48 bytes.
constexpr auto PackAt = [] {
  std::array<Byte, 64> at{};
  for (int i = 0; i < 48; ++i) at[i] = static_cast<Byte>(i / 3 * 4 + i % 3);
  return at;
}();

// GCC 12's 512-bit intrinsics start their "undefined" vectors from themselves, which its own
// uninitialised-use warnings flag wherever they are inlined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#ifndef __clang__  // clang has no such warning, and would warn of the unknown name
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
// 16 pixels at a time; the last few through byte masks, which never touch the bytes they leave out.
__attribute__((target(IE_PACK24_AVX512))) void UnpackAvx512(const Byte* Row, Integer Count, Cardinal* Colors) {
  const __m512i at = _mm512_loadu_si512(UnpackAt.data());
  Integer x = 0;
  for (; x + 16 <= Count; x += 16) {
    const __m512i raw = _mm512_maskz_loadu_epi8(0xFFFFFFFFFFFFull, Row + 3 * x);
    _mm512_storeu_si512(Colors + x, _mm512_maskz_permutexvar_epi8(0x7777777777777777ull, at, raw));
  }
  if (x < Count) {
    const unsigned n = static_cast<unsigned>(Count - x);
    const __m512i raw = _mm512_maskz_loadu_epi8(_bzhi_u64(~0ull, 3 * n), Row + 3 * x);
    _mm512_mask_storeu_epi32(Colors + x, static_cast<__mmask16>(_bzhi_u32(~0u, n)),
                             _mm512_maskz_permutexvar_epi8(0x7777777777777777ull, at, raw));
  }
}

__attribute__((target(IE_PACK24_AVX512))) void PackAvx512(const Cardinal* Colors, Integer Count, Byte* Row) {
  const __m512i at = _mm512_loadu_si512(PackAt.data());
  Integer x = 0;
  for (; x + 16 <= Count; x += 16) {
    const __m512i packed = _mm512_permutexvar_epi8(at, _mm512_loadu_si512(Colors + x));
    // Two plain stores: a masked one would hold up the next load of the same row.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(Row + 3 * x), _mm512_castsi512_si256(packed));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Row + 3 * x + 32), _mm512_extracti32x4_epi32(packed, 2));
  }
  if (x < Count) {
    const unsigned n = static_cast<unsigned>(Count - x);
    const __m512i colours = _mm512_maskz_loadu_epi32(static_cast<__mmask16>(_bzhi_u32(~0u, n)), Colors + x);
    _mm512_mask_storeu_epi8(Row + 3 * x, _bzhi_u64(~0ull, 3 * n), _mm512_permutexvar_epi8(at, colours));
  }
}
#pragma GCC diagnostic pop
#endif
}  // namespace

void IEUnpack24(const Byte* Row, Integer Count, Cardinal* Colors) {
  const TIESimdLevel Level = IESimdLevel();
#ifdef IE_PACK24_AVX512
  if (Level >= TIESimdLevel::Avx512) return UnpackAvx512(Row, Count, Colors);
#endif
  UnpackPlain(Row, Count, Colors);
}

void IEPack24(const Cardinal* Colors, Integer Count, Byte* Row) {
  const TIESimdLevel Level = IESimdLevel();
#ifdef IE_PACK24_AVX512
  if (Level >= TIESimdLevel::Avx512) return PackAvx512(Colors, Count, Row);
#endif
  PackPlain(Colors, Count, Row);
}
