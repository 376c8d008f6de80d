#include "image/model/IEEncoders.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/rtl/Stream.h"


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
