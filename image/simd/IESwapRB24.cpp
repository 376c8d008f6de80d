#include "image/simd/IESwapRB24.h"

#include <cstdint>
#include <cstring>

#include "image/simd/IESimd.h"

#ifdef IE_SIMD_X86
#include <immintrin.h>
#endif

// Four bytes at a time, the byte order reversed and the fourth dropped, each store's spare byte
// overwritten by the next pixel; the last pixel alone.
void IECopySwapRB24Plain(const Byte* Source, Byte* Dest, Integer Count) {
  for (Integer x = 0; x + 1 < Count; ++x, Source += 3, Dest += 3) {
    std::uint32_t v;
    std::memcpy(&v, Source, 4);
    v = __builtin_bswap32(v) >> 8;
    std::memcpy(Dest, &v, 4);
  }
  if (Count > 0) Dest[0] = Source[2], Dest[1] = Source[1], Dest[2] = Source[0];
}

namespace {
#ifdef IE_SIMD_X86
// Five pixels per 16-byte shuffle; the sixteenth byte, the next pixel's blue, is stored as it came and
// rewritten by the next store, so a sixth pixel must follow.
__attribute__((target("ssse3"))) void CopySwapSsse3(const Byte* Source, Byte* Dest, Integer Count) {
  const __m128i order = _mm_setr_epi8(2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 14, 13, 12, 15);
  Integer x = 0;
  for (; x + 6 <= Count; x += 5, Source += 15, Dest += 15) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Source));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Dest), _mm_shuffle_epi8(v, order));
  }
  IECopySwapRB24Plain(Source, Dest, Count - x);
}
#endif
}  // namespace

void IECopySwapRB24(const Byte* Source, Byte* Dest, Integer Count) {
#ifdef IE_SIMD_X86
  if (IESimdLevel() >= TIESimdLevel::Ssse3) return CopySwapSsse3(Source, Dest, Count);
#endif
  IECopySwapRB24Plain(Source, Dest, Count);
}
