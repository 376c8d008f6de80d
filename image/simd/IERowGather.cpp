/*
 * Copies a row's bytes in the order of a fixed index map, Dest[j] = Source[FMap[j]]. The
 * constructor turns leading blocks of 16 entries into a source offset and two shuffle masks; Copy
 * replays these on each row and finishes from the map itself.
 */
#include "image/simd/IERowGather.h"

#include <algorithm>
#include <utility>

#include "image/simd/IESimd.h"

#ifdef IE_SIMD_X86
#include <immintrin.h>
#endif

namespace {
constexpr std::size_t Block = 16, Window = 32;

#ifdef IE_SIMD_X86
bool HasShuffles() { return IESimdLevel() >= TIESimdLevel::Ssse3; }

// The next row is fetched alongside: two streams keep the memory busier than one.
__attribute__((target("ssse3"))) void ShuffleBlocks(const Byte* Source, const Byte* Next, Byte* Dest,
                                                    const std::uint32_t* Offsets, const Byte* Masks, std::size_t Count) {
  for (std::size_t i = 0; i < Count; ++i, Masks += 2 * Block) {
    const Byte* w = Source + Offsets[i];
    _mm_prefetch(reinterpret_cast<const char*>(Next + Offsets[i]), _MM_HINT_T0);
    // The masks are loaded aligned, so each pair must start on a 16-byte boundary, 32 bytes after
    // the last.
    const __m128i low = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(w)),
                                         _mm_load_si128(reinterpret_cast<const __m128i*>(Masks)));
    const __m128i high = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(w + Block)),
                                          _mm_load_si128(reinterpret_cast<const __m128i*>(Masks + Block)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Dest + i * Block), _mm_or_si128(low, high));
  }
}
#else
bool HasShuffles() { return false; }
#endif
}  // namespace

TIERowGather::TIERowGather(std::vector<std::size_t> Map, std::size_t SourceLen) : FMap(std::move(Map)) {
  if (!HasShuffles()) return;
  for (std::size_t at = 0; at + Block <= FMap.size(); at += Block) {
    // Pixels repeated by an enlargement step back within the block.
    std::size_t first = FMap[at], last = first;
    for (std::size_t j = 1; j < Block; ++j) {
      first = std::min(first, FMap[at + j]);
      last = std::max(last, FMap[at + j]);
    }
    // The window is loaded whole, so it must end inside the source. Stopping at the first misfit
    // keeps the shuffled blocks a prefix, as block i writes at Dest + 16 * i.
    if (last - first >= Window || first + Window > SourceLen) break;
    TMasks m;
    for (std::size_t j = 0; j < Block; ++j) {
      const std::size_t k = FMap[at + j] - first;
      // A mask byte of 0x80 yields 0, so the OR keeps the other half's byte: with first 10, entry
      // 29 gives k = 19, Low 0x80, High 3.
      m.Low[j] = k < Block ? static_cast<Byte>(k) : 0x80;
      m.High[j] = k < Block ? 0x80 : static_cast<Byte>(k - Block);
    }
    FOffsets.push_back(static_cast<std::uint32_t>(first));
    FMasks.push_back(m);
  }
  FShuffled = FOffsets.size() * Block;
}

void TIERowGather::Copy(const Byte* Source, const Byte* Next, Byte* Dest) const {
#ifdef IE_SIMD_X86
  if (FShuffled) ShuffleBlocks(Source, Next ? Next : Source, Dest, FOffsets.data(), FMasks.front().Low, FOffsets.size());
#else
  (void)Next;
#endif
  // Takes every entry when no block was built.
  for (std::size_t j = FShuffled; j < FMap.size(); ++j) Dest[j] = Source[FMap[j]];
}
