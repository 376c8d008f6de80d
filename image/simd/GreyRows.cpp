#include "image/simd/GreyRows.h"

#include "image/simd/IESimd.h"

#include <array>

#ifdef IE_SIMD_X86
#include <immintrin.h>
#define GREY_ROW_CLONES __attribute__((target_clones("ssse3", "default")))
#else
#define GREY_ROW_CLONES
#endif

GREY_ROW_CLONES void GreyRowPlain(Byte* P, int Count, const TGreyWeights& W) {
  const Word wb = W.Blue, wg = W.Green, wr = W.Red, mul = W.Mul;
  for (int x = 0; x < Count; ++x, P += 3) {
    const Word sum = Word(wb * P[0] + wg * P[1] + wr * P[2]);
    const Byte g = Byte((unsigned(sum) * mul) >> 16);
    P[0] = g;
    P[1] = g;
    P[2] = g;
  }
}

#ifdef IE_SIMD_X86

namespace {

using TShuffle = std::array<signed char, 16>;

// Picks the bytes of Channel (0 blue, 1 green, 2 red) of 16 pixels out of the 16-byte block Block of
// their 48 bytes, into the lanes of those pixels; -128 leaves a lane 0.
constexpr TShuffle Gather(int Channel, int Block) {
  TShuffle m{};
  for (int i = 0; i < 16; ++i) {
    const int at = 3 * i + Channel - 16 * Block;
    m[size_t(i)] = static_cast<signed char>(at >= 0 && at < 16 ? at : -128);
  }
  return m;
}

// The grey level of each of 16 pixels into the three bytes of the 16-byte block Block of their 48 bytes.
constexpr TShuffle Spread(int Block) {
  TShuffle m{};
  for (int i = 0; i < 16; ++i) m[size_t(i)] = static_cast<signed char>((16 * Block + i) / 3);
  return m;
}

constexpr TShuffle Gathers[3][3] = {{Gather(0, 0), Gather(0, 1), Gather(0, 2)},
                                    {Gather(1, 0), Gather(1, 1), Gather(1, 2)},
                                    {Gather(2, 0), Gather(2, 1), Gather(2, 2)}};
constexpr TShuffle Spreads[3] = {Spread(0), Spread(1), Spread(2)};

// The same shuffle in both 128-bit halves: byte shuffles do not cross them.
__attribute__((target("avx2"))) inline __m256i Mask(const TShuffle& M) {
  return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(M.data())));
}

// Weighted sums of 16 pixels widened from their channels' bytes, times Mul, high halves.
__attribute__((target("avx2"))) inline __m256i Levels(const __m256i (&Channels)[3], const __m256i (&Weights)[3], __m256i Mul,
                                                      bool High) {
  const __m256i zero = _mm256_setzero_si256();
  __m256i sum = zero;
  for (int c = 0; c < 3; ++c) {
    const __m256i wide = High ? _mm256_unpackhi_epi8(Channels[c], zero) : _mm256_unpacklo_epi8(Channels[c], zero);
    sum = _mm256_add_epi16(sum, _mm256_mullo_epi16(wide, Weights[c]));
  }
  return _mm256_mulhi_epu16(sum, Mul);
}

}  // namespace

// 32 pixels at a time, 16 in each 128-bit half: their 48 bytes are split into blue, green and red
// bytes, weighted in 16-bit lanes, and the levels spread back over the 48 bytes.
__attribute__((target("avx2"))) void GreyRowWide(Byte* P, int Count, const TGreyWeights& W) {
  const __m256i weights[3] = {_mm256_set1_epi16(short(W.Blue)), _mm256_set1_epi16(short(W.Green)),
                              _mm256_set1_epi16(short(W.Red))};
  const __m256i mul = _mm256_set1_epi16(short(W.Mul));
  __m256i gather[3][3], spread[3];
  for (int c = 0; c < 3; ++c)
    for (int b = 0; b < 3; ++b) gather[c][b] = Mask(Gathers[c][b]);
  for (int b = 0; b < 3; ++b) spread[b] = Mask(Spreads[b]);
  int x = 0;
  for (; x + 32 <= Count; x += 32, P += 96) {
    __m128i* at = reinterpret_cast<__m128i*>(P);
    __m256i in[3], channels[3];
    for (int b = 0; b < 3; ++b) in[b] = _mm256_loadu2_m128i(at + 3 + b, at + b);
    for (int c = 0; c < 3; ++c)
      channels[c] = _mm256_or_si256(_mm256_or_si256(_mm256_shuffle_epi8(in[0], gather[c][0]), _mm256_shuffle_epi8(in[1], gather[c][1])),
                                    _mm256_shuffle_epi8(in[2], gather[c][2]));
    const __m256i grey = _mm256_packus_epi16(Levels(channels, weights, mul, false), Levels(channels, weights, mul, true));
    for (int b = 0; b < 3; ++b) _mm256_storeu2_m128i(at + 3 + b, at + b, _mm256_shuffle_epi8(grey, spread[b]));
  }
  GreyRowPlain(P, Count - x, W);
}

bool GreyRowsWide() { return IESimdLevel() >= TIESimdLevel::Avx2; }

#else

void GreyRowWide(Byte* P, int Count, const TGreyWeights& W) { GreyRowPlain(P, Count, W); }
bool GreyRowsWide() { return false; }

#endif

void GreyRow(Byte* P, int Count, const TGreyWeights& W) {
  if (GreyRowsWide()) GreyRowWide(P, Count, W);
  else GreyRowPlain(P, Count, W);
}
