#include "image/model/IEEncoders.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/rtl/Stream.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
// The two base-85 digits plus 33 of each value below 85^2, the first in the low byte.
constexpr auto DigitPairs = [] {
  std::array<std::uint16_t, 7225> pairs{};
  for (Cardinal v = 0; v < 7225; ++v) pairs[v] = std::uint16_t((v / 85 + 33) | (v % 85 + 33) << 8);
  return pairs;
}();

// The five base-85 digits of V plus 33. Split at 85^2 so that the divisions do not wait on each
// other and two pairs of digits come from the table: pages of colour images pass tens of millions
// of groups through here.
inline void ASCII85Digits(Cardinal V, Byte* Digits) {
  const Cardinal high = V / 7225, low = V % 7225;
  const Cardinal top = high / 7225, middle = high % 7225;
  Digits[0] = Byte(top + 33);
  std::memcpy(Digits + 1, &DigitPairs[middle], 2);
  std::memcpy(Digits + 3, &DigitPairs[low], 2);
}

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
        (top + 33) | std::uint64_t(DigitPairs[middle]) << 8 | std::uint64_t(DigitPairs[low]) << 24;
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
}  // namespace

Integer IEASCII85Group(const Byte*& Source, Integer Count, Byte*& Dest) {
  Cardinal v = 0;
  for (Integer i = 0; i < 4; ++i) v = v << 8 | (i < Count ? Source[i] : 0);
  Source += Count;
  if (v == 0 && Count == 4) {
    *Dest++ = 'z';
    return 1;
  }
  Byte digits[5];
  ASCII85Digits(v, digits);
  for (Integer i = 0; i <= Count; ++i) *Dest++ = digits[i];
  return Count + 1;
}

Integer IEASCII85Encode(const Byte*& Source, Integer Count, Byte*& Dest, Integer& Counter) {
  Integer written = 0, line = 0;
  while (Count > 0) {
    // Whole lines without "z" at once; the end mark follows them, so the last group's spare bytes
    // stay inside the text.
    if constexpr (std::endian::native == std::endian::little) {
      if (line == 0 && Count >= 60 && !ZeroGroupInLine(Source)) {
        ASCII85Line(Source, Dest);
        Source += 60;
        Count -= 60;
        Dest += 77;
        Counter += 75;
        written += 77;
        continue;
      }
    }
    Integer group;
    if (Count >= 4) {
      const Cardinal v = Cardinal(Source[0]) << 24 | Cardinal(Source[1]) << 16 | Cardinal(Source[2]) << 8 | Source[3];
      Source += 4;
      Count -= 4;
      if (v == 0) {
        *Dest++ = 'z';
        group = 1;
      } else {
        ASCII85Digits(v, Dest);
        Dest += 5;
        group = 5;
      }
    } else {
      group = IEASCII85Group(Source, Count, Dest);
      Count = 0;
    }
    Counter += group;
    written += group;
    line += group;
    if (line > 74) {
      *Dest++ = 13;
      *Dest++ = 10;
      written += 2;
      line = 0;
    }
  }
  for (Byte b : {Byte('~'), Byte('>'), Byte(13), Byte(10)}) *Dest++ = b;
  return written + 4;
}

Integer IEASCII85Length(const Byte* Source, Integer Count) {
  const Integer groups = Count / 4;
  bool zero = false;
  for (Integer g = 0; g < groups; ++g) {
    std::uint32_t word;
    std::memcpy(&word, Source + 4 * g, 4);
    zero |= word == 0;
  }
  if (!zero) return IEASCII85PlainLength(Count);
  Integer length = 0, line = 0;
  for (; Count > 0; Source += 4, Count -= 4) {
    const bool zero = Count >= 4 && (Source[0] | Source[1] | Source[2] | Source[3]) == 0;
    const Integer group = zero ? 1 : std::min(Count, 4) + 1;
    length += group;
    line += group;
    if (line > 74) {
      length += 2;
      line = 0;
    }
  }
  return length + 4;
}

Integer IEASCII85PlainLength(Integer Count) {
  // Every group but a short last one takes 5 characters, and a line ends after each 15.
  const Integer groups = Count / 4, rest = Count % 4;
  return groups * 5 + (rest ? rest + 1 : 0) + groups / 15 * 2 + 4;
}

Integer IEASCII85Room(Integer Count) {
  const Integer groups = (Count + 3) / 4;
  return groups * 5 + (groups * 5 / 75 + 1) * 2 + 4;
}

namespace {

// Bit j set when Source[At + j] equals Source[At + j + 1], for the bytes that have a successor.
inline std::uint64_t EqualPairs(const Byte* Source, Integer Length, Integer At) {
  std::uint64_t mask = 0;
  if (At + 65 > Length) {
    for (Integer j = 0; j < 64 && At + j + 1 < Length; ++j) mask |= std::uint64_t(Source[At + j] == Source[At + j + 1]) << j;
    return mask;
  }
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

}  // namespace

Integer IEPackBitsEncode(const Byte* Source, Integer Length, Byte* Dest) { return PackBits<true>(Source, Length, Dest); }

// The code count from masks, 64 bytes at a time. With E[k] "byte k equals byte k + 1" (0 for the
// last byte) and D[k] "E[k] differs from E[k - 1]" (D[0] = 0), each token ends at the first set
// D[k] after its start, and the next token starts after that end. So the ends are the set bits of
// D taken greedily at least 2 apart: the first, third, fifth ... of each stretch of set bits. A
// run ends where E is 0 and codes 2 bytes, a literal its bytes and a header; summed, Length + 1 +
// tokens - ones of E + literals that end on an equal pair. A token over 128 bytes, which the coder
// splits, leaves a whole word without an end: such rows are counted token by token.
namespace {
template <class = void>
__attribute__((always_inline)) inline Integer PackBitsCount(const Byte* Source, Integer Length) {
  constexpr std::uint64_t even = 0x5555555555555555ull;
  Integer tokens = 0, ones = 0, equalEnds = 0, lastEnd = -1;
  std::uint64_t lastE = 0, lastD = 0, lastTaken = 0;  // bit 63 of the word before
  for (Integer at = 0; at < Length; at += 64) {
    const std::uint64_t e = EqualPairs(Source, Length, at);
    const std::uint64_t d = e ^ (e << 1 | (at == 0 ? e & 1 : lastE));
    const std::uint64_t starts = d & ~(d << 1 | lastD);
    // A stretch going on from the word before keeps its step: bit 0 is taken unless bit 63 was.
    const std::uint64_t onward = d & lastD & ~lastTaken & 1;
    const std::uint64_t evenStretches = d & ~(d + ((starts & even) | onward));
    const std::uint64_t taken = (evenStretches & even) | (d & ~evenStretches & ~even);
    if (!taken && at + 64 <= Length) return PackBits<false>(Source, Length, nullptr);
    tokens += std::popcount(taken);
    ones += std::popcount(e);
    equalEnds += std::popcount(taken & e);
    if (taken) lastEnd = at + 63 - std::countl_zero(taken);
    lastE = e >> 63;
    lastD = d >> 63;
    lastTaken = taken >> 63;
  }
  // The bytes after the last end, a literal up to the last byte.
  if (lastEnd != Length - 1) {
    if (Length - 1 - lastEnd > 128) return PackBits<false>(Source, Length, nullptr);
    ++tokens;
  }
  return Length + 1 + tokens - ones + equalEnds;
}

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
// Three bit counts per 64 bytes: without the instruction they are library calls.
__attribute__((target("popcnt"))) Integer PackBitsCountPopcnt(const Byte* Source, Integer Length) {
  return PackBitsCount(Source, Length);
}
#define IE_PACKBITS_POPCNT 1
#endif
}  // namespace

Integer IEPackBitsLength(const Byte* Source, Integer Length, TIESimdLevel Level) {
  if (Length <= 0) return 1;
#ifdef IE_PACKBITS_POPCNT
  if (Level >= TIESimdLevel::Avx2) return PackBitsCountPopcnt(Source, Length);
#else
  (void)Level;
#endif
  return PackBitsCount(Source, Length);
}

void IEBase64Group(const Byte* Source, Byte* Dest, Integer Count) {
  static const char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  const Cardinal v = Cardinal(Source[0]) << 16 | (Count > 1 ? Cardinal(Source[1]) << 8 : 0) | (Count > 2 ? Source[2] : 0);
  for (Integer i = 0; i < 4; ++i) Dest[i] = i <= Count ? Byte(Alphabet[(v >> (18 - 6 * i)) & 63]) : Byte('=');
}

void IEBase64EncodeStream(TStream& Stream, TStream& Text, Integer LineLength) {
  const Integer perLine = std::max(LineLength / 4, 1);
  std::vector<Byte> line;
  Integer groups = 0;
  Byte in[3];
  for (;;) {
    const Integer got = Stream.Read(in, 3);
    if (got <= 0) break;
    Byte out[4];
    IEBase64Group(in, out, got);
    line.insert(line.end(), out, out + 4);
    if (++groups == perLine) {
      line.push_back(10);
      Text.WriteBuffer(line.data(), Integer(line.size()));
      line.clear();
      groups = 0;
    }
    if (got < 3) break;
  }
  if (!line.empty()) {
    line.push_back(10);
    Text.WriteBuffer(line.data(), Integer(line.size()));
  }
}
