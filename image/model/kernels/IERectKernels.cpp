#include "image/model/kernels/IERectKernels.h"

#include <algorithm>

#if defined(__x86_64__) && (defined(__clang__) || defined(__GNUC__))
#include <immintrin.h>
#endif

#include "image/model/bitmap/IEBitmap.h"
#include "image/model/core/IESettings.h"
#include "image/simd/IESimd.h"

namespace {
struct TRectRows {
  Integer X1, Y1, X2, Y2;
  bool Empty() const { return X1 >= X2 || Y1 >= Y2; }
};

TRectRows CutToImage(TIEBitmap& Bitmap, Integer X1, Integer Y1, Integer X2, Integer Y2) {
  return {std::max(X1, 0), std::max(Y1, 0), std::min(X2, Bitmap.GetWidth()), std::min(Y2, Bitmap.GetHeight())};
}

// The divisor is one row short (rows - 1 + 0.5), so the last rows would pass 100: held there.
void ReportRow(const TRectRows& R, Integer Row, const TIEProgressEvent& OnProgress, TObject* Sender) {
  if (!OnProgress) return;
  const double per = (Row - R.Y1 + 1) * 100.0 / (R.Y2 - R.Y1 - 1 + 0.5);
  OnProgress(Sender, std::min(static_cast<Integer>(per), 100));
}
// Three interleaved bytes per pixel need byte shuffles to vectorize, which the x86-64 baseline lacks:
// the loop is also built for processors that have them, chosen when the program loads. Sum is the
// type of the weighted sum: 16 bits when the weights allow it (twice the pixels per instruction).
// ThreadSanitizer's build goes without: the choice runs before its runtime is up and would crash.
#if defined(__x86_64__) && (defined(__clang__) || defined(__GNUC__)) && !defined(__SANITIZE_THREAD__)
#define IE_GREY_CLONES __attribute__((target_clones("avx2", "ssse3", "default")))
#else
#define IE_GREY_CLONES
#endif
template <typename Sum>
void GreyRow(Byte* P, Integer Count, Sum WR, Sum WG, Sum WB) {
  for (Integer x = 0; x < Count; ++x, P += 3) {
    const Sum sum = static_cast<Sum>(static_cast<Sum>(P[2] * WR) + static_cast<Sum>(P[1] * WG) + static_cast<Sum>(P[0] * WB));
    const Byte g = static_cast<Byte>(sum / 100);
    P[0] = g;
    P[1] = g;
    P[2] = g;
  }
}
IE_GREY_CLONES void GreyRow16(Byte* P, Integer Count, Word WR, Word WG, Word WB) { GreyRow<Word>(P, Count, WR, WG, WB); }
IE_GREY_CLONES void GreyRow32(Byte* P, Integer Count, Cardinal WR, Cardinal WG, Cardinal WB) {
  GreyRow<Cardinal>(P, Count, WR, WG, WB);
}

#if defined(__x86_64__) && (defined(__clang__) || defined(__GNUC__))
bool HasByteShuffles() { return IESimdLevel() >= TIESimdLevel::Ssse3; }

// Four pixels spread to B G R 0 and weighed: B x WB + G x WG and R x WR per pixel.
__attribute__((target("ssse3"))) inline __m128i PairSums(__m128i Four, __m128i Spread, __m128i Weights) {
  return _mm_maddubs_epi16(_mm_shuffle_epi8(Four, Spread), Weights);
}

// Weights summing to at most 100, sixteen pixels at a time: each four pixels spread to B G R 0 words,
// multiplied and added in pairs, the pairs added; x div 100 is (x * 5243) shr 19 for every x below
// 43,690. Ahead: the distance to the next row, fetched alongside (rows run down the memory, where the
// processor's own fetching lags). Returns the pixels done; the caller finishes the row.
__attribute__((target("ssse3"))) Integer GreyRowShuffled(Byte* P, std::ptrdiff_t Ahead, Integer Count, Integer WR,
                                                         Integer WG, Integer WB) {
  const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  const __m128i weights = _mm_set1_epi32(WB | WG << 8 | WR << 16);
  const __m128i magic = _mm_set1_epi16(5243);
  const __m128i out0 = _mm_setr_epi8(0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5);
  const __m128i out1 = _mm_setr_epi8(5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10);
  const __m128i out2 = _mm_setr_epi8(10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14, 15, 15, 15);
  Integer x = 0;
  for (; x + 16 <= Count; x += 16, P += 48) {
    _mm_prefetch(reinterpret_cast<const char*>(P + Ahead), _MM_HINT_T0);
    __m128i* v = reinterpret_cast<__m128i*>(P);
    const __m128i v0 = _mm_loadu_si128(v), v1 = _mm_loadu_si128(v + 1), v2 = _mm_loadu_si128(v + 2);
    const __m128i low = _mm_hadd_epi16(PairSums(v0, spread, weights), PairSums(_mm_alignr_epi8(v1, v0, 12), spread, weights));
    const __m128i high =
        _mm_hadd_epi16(PairSums(_mm_alignr_epi8(v2, v1, 8), spread, weights), PairSums(_mm_srli_si128(v2, 4), spread, weights));
    const __m128i grey = _mm_packus_epi16(_mm_srli_epi16(_mm_mulhi_epu16(low, magic), 3),
                                          _mm_srli_epi16(_mm_mulhi_epu16(high, magic), 3));
    _mm_storeu_si128(v, _mm_shuffle_epi8(grey, out0));
    _mm_storeu_si128(v + 1, _mm_shuffle_epi8(grey, out1));
    _mm_storeu_si128(v + 2, _mm_shuffle_epi8(grey, out2));
  }
  return x;
}
#else
bool HasByteShuffles() { return false; }
Integer GreyRowShuffled(Byte*, std::ptrdiff_t, Integer, Integer, Integer, Integer) { return 0; }
#endif
}  // namespace

void IEConvertToGrayRect(TIEBitmap& Bitmap, Integer X1, Integer Y1, Integer X2, Integer Y2,
                         const TIEProgressEvent& OnProgress, TObject* Sender) {
  if (Bitmap.GetPixelFormat() != ie24RGB) return;
  const TRectRows r = CutToImage(Bitmap, X1, Y1, X2, Y2);
  if (r.Empty()) return;
  // The weights in locals: the byte stores could alias the globals, which would be read per pixel.
  const Cardinal wr = static_cast<Cardinal>(IEGrayWeightRed), wg = static_cast<Cardinal>(IEGrayWeightGreen),
                 wb = static_cast<Cardinal>(IEGrayWeightBlue);
  const bool narrow = wr + wg + wb <= 257;  // 255 x 257 = 65535
  // The shuffles take weights as signed bytes and sums as signed words: weights totalling at most
  // 100 fit both, and their grey never passes 255.
  const bool shuffled = wr <= 100 && wg <= 100 && wb <= 100 && wr + wg + wb <= 100 && HasByteShuffles();
  // A file-backed image maps one row at a time: its next row cannot be fetched ahead.
  const bool ahead = Bitmap.GetLocation() != ieFile;
  for (Integer y = r.Y1; y < r.Y2; ++y) {
    const Byte* next = ahead && y + 1 < r.Y2 ? Bitmap.GetScanline(y + 1) : nullptr;
    Byte* row = Bitmap.GetScanline(y);
    const std::ptrdiff_t toNext = next ? next - row : 0;
    row += static_cast<std::ptrdiff_t>(r.X1) * 3;
    const Integer done = shuffled ? GreyRowShuffled(row, toNext, r.X2 - r.X1, Integer(wr), Integer(wg), Integer(wb)) : 0;
    row += static_cast<std::ptrdiff_t>(done) * 3;
    if (narrow) GreyRow16(row, r.X2 - r.X1 - done, static_cast<Word>(wr), static_cast<Word>(wg), static_cast<Word>(wb));
    else GreyRow32(row, r.X2 - r.X1 - done, wr, wg, wb);
    ReportRow(r, y, OnProgress, Sender);
  }
  Bitmap.UnmapAllRows();
}

void IEFillRect(TIEBitmap& Bitmap, Integer X1, Integer Y1, Integer X2, Integer Y2, Integer Color,
                const TIEProgressEvent& OnProgress, TObject* Sender) {
  const TIEPixelFormat format = Bitmap.GetPixelFormat();
  if (format != ie24RGB && format != ie1g) return;
  const TRectRows r = CutToImage(Bitmap, X1, Y1, X2, Y2);
  if (r.Empty()) return;
  TIEAccessScope write(Bitmap, format == ie24RGB && r.X1 == 0 && r.X2 == Bitmap.GetWidth() ? iebaWrite
                                                                                            : iebaRead | iebaWrite);
  if (format == ie24RGB) {
    const TIERGBTriple colour{static_cast<Byte>(Color), static_cast<Byte>(Color >> 8), static_cast<Byte>(Color >> 16)};
    for (Integer y = r.Y1; y < r.Y2; ++y) {
      TIERGBTriple* row = reinterpret_cast<TIERGBTriple*>(Bitmap.GetScanline(y));
      std::fill(row + r.X1, row + r.X2, colour);
      ReportRow(r, y, OnProgress, Sender);
    }
  } else {
    const bool set = (Color >> 16 & 0xFF) != 0;
    for (Integer y = r.Y1; y < r.Y2; ++y) {
      Byte* row = Bitmap.GetScanline(y);
      for (Integer x = r.X1; x < r.X2; ++x) {
        const Byte bit = static_cast<Byte>(0x80 >> (x & 7));
        if (set) row[x >> 3] |= bit;
        else row[x >> 3] &= static_cast<Byte>(~bit);
      }
    }
  }
  Bitmap.UnmapAllRows();
}
