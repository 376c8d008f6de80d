/*
 * Computes one row of a scaled 3 x 3 weighted sum, either byte by byte or 32 bytes at a time with
 * AVX2. KernelRow chooses between them by the running level. The wide variant hands its last bytes
 * to the plain loop, so both must round and clamp alike.
 */
#include "image/simd/KernelRows.h"

#include "image/simd/IESimd.h"

#ifdef IE_SIMD_X86
#include <immintrin.h>
#endif

void KernelRowPlain(const Byte* U, const Byte* M, const Byte* D, int N, const TKernelScale& K, Byte* Out) {
  const Word* w = K.Weights;
  for (int i = 0; i < N; ++i) {
    // The cast keeps the sum modulo 65536, as the 16-bit lanes do. A weight of -1 stored as 65535
    // therefore still works when the final sum is in range.
    const Word sum = Word(w[0] * U[i - 3] + w[1] * U[i] + w[2] * U[i + 3] + w[3] * M[i - 3] + w[4] * M[i] +
                          w[5] * M[i + 3] + w[6] * D[i - 3] + w[7] * D[i] + w[8] * D[i + 3] + K.Bias);
    // With Multiplier 7282 a sum of 900 gives 6553800 >> 16 = 100, about a ninth.
    const unsigned v = (unsigned(sum) * K.Multiplier) >> 16;
    Out[i] = Byte(v < 255 ? v : 255);
  }
}

#ifdef IE_SIMD_X86

namespace {

// 16 bytes from each of the nine places, widened to 16 bits, weighted and scaled.
__attribute__((target("avx2"))) inline __m256i Scaled(const Byte* const (&Rows)[3], int I, const __m256i (&W)[9],
                                                      __m256i Bias, __m256i Multiplier) {
  __m256i sum = Bias;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Rows[r] + I + 3 * (c - 1)));
      sum = _mm256_add_epi16(sum, _mm256_mullo_epi16(_mm256_cvtepu8_epi16(bytes), W[3 * r + c]));
    }
  // The clamp comes before packing because packus reads its lanes as signed: 40000 would count as
  // negative and become 0.
  return _mm256_min_epu16(_mm256_mulhi_epu16(sum, Multiplier), _mm256_set1_epi16(255));
}

}  // namespace

// 32 bytes at a time; the packing interleaves the two halves' 64-bit quarters, which the permute
// puts back in order.
__attribute__((target("avx2"))) void KernelRowWide(const Byte* U, const Byte* M, const Byte* D, int N,
                                                    const TKernelScale& K, Byte* Out) {
  __m256i w[9];
  for (int k = 0; k < 9; ++k) w[k] = _mm256_set1_epi16(short(K.Weights[k]));
  const __m256i bias = _mm256_set1_epi16(short(K.Bias)), multiplier = _mm256_set1_epi16(short(K.Multiplier));
  const Byte* const rows[3] = {U, M, D};
  int i = 0;
  // The furthest load ends at i + 35, within the 3 bytes allowed after N.
  for (; i + 32 <= N; i += 32) {
    const __m256i low = Scaled(rows, i, w, bias, multiplier), high = Scaled(rows, i + 16, w, bias, multiplier);
    // 0xD8 takes the quarters in the order 0, 2, 1, 3.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(Out + i), _mm256_permute4x64_epi64(_mm256_packus_epi16(low, high), 0xD8));
  }
  KernelRowPlain(U + i, M + i, D + i, N - i, K, Out + i);
}

bool KernelRowsWide() { return IESimdLevel() >= TIESimdLevel::Avx2; }

#else

void KernelRowWide(const Byte* U, const Byte* M, const Byte* D, int N, const TKernelScale& K, Byte* Out) {
  KernelRowPlain(U, M, D, N, K, Out);
}
bool KernelRowsWide() { return false; }

#endif

void KernelRow(const Byte* U, const Byte* M, const Byte* D, int N, const TKernelScale& K, Byte* Out) {
  if (KernelRowsWide()) KernelRowWide(U, M, D, N, K, Out);
  else KernelRowPlain(U, M, D, N, K, Out);
}
