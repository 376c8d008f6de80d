#include "image/simd/IEEntries24.h"

#include <array>

#ifdef IE_SIMD_X86
#include <immintrin.h>
#define IE_ENTRIES24_AVX512 "avx512f,avx512bw,avx512vbmi,bmi2"
#endif

TIEEntryPlanes IEEntryPlanes(const Byte* Palette256) {
  TIEEntryPlanes planes;
  for (int e = 0; e < 256; ++e) {
    planes.Blue[e] = Palette256[3 * e];
    planes.Green[e] = Palette256[3 * e + 1];
    planes.Red[e] = Palette256[3 * e + 2];
  }
  return planes;
}

namespace {
void EntriesPlain(const Byte* Entries, Integer Count, const TIEEntryPlanes& Planes, Byte First, Byte Last, Byte* Row,
                  std::uint64_t* Outside) {
  for (Integer k = 0; k < (Count + 63) / 64; ++k) Outside[k] = 0;
  for (Integer x = 0; x < Count; ++x, Row += 3) {
    const Byte e = Entries[x];
    Row[0] = Planes.Blue[e];
    Row[1] = Planes.Green[e];
    Row[2] = Planes.Red[e];
    if (e < First || e > Last) Outside[x / 64] |= std::uint64_t(1) << (x % 64);
  }
}

#ifdef IE_ENTRIES24_AVX512
// The three 64-byte blocks of 64 pixels: byte j of block k is channel (64k + j) mod 3 of pixel
// (64k + j) div 3. Blue and green come from a two-plane lookup (green's pixels from 64 on), red
// through its own mask.
struct TInterleave {
  std::array<std::array<Byte, 64>, 3> BlueGreen{}, Red{};
  std::array<std::uint64_t, 3> RedMask{};
};
constexpr TInterleave Interleave = [] {
  TInterleave at;
  for (int k = 0; k < 3; ++k)
    for (int j = 0; j < 64; ++j) {
      const int byte = 64 * k + j, pixel = byte / 3, channel = byte % 3;
      if (channel == 2) {
        at.Red[k][j] = static_cast<Byte>(pixel);
        at.RedMask[k] |= std::uint64_t(1) << j;
      } else {
        at.BlueGreen[k][j] = static_cast<Byte>(channel == 0 ? pixel : 64 + pixel);
      }
    }
  return at;
}();

// GCC 12's 512-bit intrinsics start their "undefined" vectors from themselves, which its own
// uninitialised-use warnings flag wherever they are inlined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#ifndef __clang__  // clang has no such warning, and would warn of the unknown name
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
struct TPlane {
  __m512i Low0, Low1, High0, High1;
};

__attribute__((target(IE_ENTRIES24_AVX512))) inline TPlane LoadPlane(const Byte* Plane) {
  return {_mm512_load_si512(Plane), _mm512_load_si512(Plane + 64), _mm512_load_si512(Plane + 128),
          _mm512_load_si512(Plane + 192)};
}

// 64 entries' bytes of one channel: a two-vector lookup covers 128 entries, the entry's top bit picks.
__attribute__((target(IE_ENTRIES24_AVX512))) inline __m512i LookUp(const TPlane& P, __m512i E, __mmask64 High) {
  return _mm512_mask_blend_epi8(High, _mm512_permutex2var_epi8(P.Low0, E, P.Low1),
                                _mm512_permutex2var_epi8(P.High0, E, P.High1));
}

__attribute__((target(IE_ENTRIES24_AVX512))) void EntriesAvx512(const Byte* Entries, Integer Count,
                                                                 const TIEEntryPlanes& Planes, Byte First, Byte Last,
                                                                 Byte* Row, std::uint64_t* Outside) {
  const TPlane blue = LoadPlane(Planes.Blue), green = LoadPlane(Planes.Green), red = LoadPlane(Planes.Red);
  __m512i blueGreen[3], redAt[3];
  for (int k = 0; k < 3; ++k) {
    blueGreen[k] = _mm512_loadu_si512(Interleave.BlueGreen[k].data());
    redAt[k] = _mm512_loadu_si512(Interleave.Red[k].data());
  }
  // Entries outside First .. Last are those above Last - First once First is taken off (wrapping).
  const __m512i first = _mm512_set1_epi8(static_cast<char>(First)),
                span = _mm512_set1_epi8(static_cast<char>(Last - First));
  for (Integer x = 0; x < Count; x += 64) {
    const Integer n = Count - x < 64 ? Count - x : 64;
    const __mmask64 in = _bzhi_u64(~0ull, static_cast<unsigned>(n));
    const __m512i e = _mm512_maskz_loadu_epi8(in, Entries + x);
    const __mmask64 high = _mm512_movepi8_mask(e);
    const __m512i b = LookUp(blue, e, high), g = LookUp(green, e, high), r = LookUp(red, e, high);
    Outside[x / 64] = _mm512_mask_cmpgt_epu8_mask(in, _mm512_sub_epi8(e, first), span);
    for (int k = 0; k < 3; ++k) {
      const __m512i block =
          _mm512_mask_permutexvar_epi8(_mm512_permutex2var_epi8(b, blueGreen[k], g), Interleave.RedMask[k], redAt[k], r);
      Byte* to = Row + 3 * x + 64 * k;
      if (n == 64) {
        _mm512_storeu_si512(to, block);
      } else {
        const Integer bytes = 3 * n - 64 * k;
        if (bytes > 0) _mm512_mask_storeu_epi8(to, _bzhi_u64(~0ull, static_cast<unsigned>(bytes < 64 ? bytes : 64)), block);
      }
    }
  }
}
#pragma GCC diagnostic pop
#endif
}  // namespace

void IEEntriesTo24(const Byte* Entries, Integer Count, const TIEEntryPlanes& Planes, Byte First, Byte Last, Byte* Row,
                   std::uint64_t* Outside) {
  const TIESimdLevel Level = IESimdLevel();
#ifdef IE_ENTRIES24_AVX512
  if (Level >= TIESimdLevel::Avx512) return EntriesAvx512(Entries, Count, Planes, First, Last, Row, Outside);
#endif
  EntriesPlain(Entries, Count, Planes, First, Last, Row, Outside);
}
