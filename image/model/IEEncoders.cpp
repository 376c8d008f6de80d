#include "image/model/IEEncoders.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/rtl/Stream.h"

namespace {
// The five base-85 digits of V plus 33. Split at 85^2 so that the divisions do not wait on each
// other: pages of colour images pass tens of millions of groups through here.
inline void ASCII85Digits(Cardinal V, Byte* Digits) {
  const Cardinal high = V / 7225, low = V % 7225;
  const Cardinal top = high / 7225, middle = high % 7225;
  Digits[0] = Byte(top + 33);
  Digits[1] = Byte(middle / 85 + 33);
  Digits[2] = Byte(middle % 85 + 33);
  Digits[3] = Byte(low / 85 + 33);
  Digits[4] = Byte(low % 85 + 33);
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

Integer IEASCII85Room(Integer Count) {
  const Integer groups = (Count + 3) / 4;
  return groups * 5 + (groups * 5 / 75 + 1) * 2 + 4;
}

Integer IEPackBitsEncode(const Byte* Source, Integer Length, Byte* Dest) {
  Integer i = 0, o = 0;
  while (i < Length) {
    Integer run = 1;
    while (i + run < Length && run < 128 && Source[i + run] == Source[i]) ++run;
    if (run >= 2) {
      Dest[o++] = Byte(257 - run);
      Dest[o++] = Source[i];
      i += run;
      continue;
    }
    // A literal up to and including the first byte that equals its successor.
    const Integer limit = std::min<Integer>(128, Length - i);
    Integer n = 1;
    // Eight neighbour pairs at a time: a zero byte of the exclusive or marks an equal pair (the
    // lowest marked byte is always a true one).
    bool found = false;
    while (n + 8 <= limit) {
      std::uint64_t a, b;
      std::memcpy(&a, Source + i + n - 1, 8);
      std::memcpy(&b, Source + i + n, 8);
      const std::uint64_t x = a ^ b;
      const std::uint64_t zero = (x - 0x0101010101010101ull) & ~x & 0x8080808080808080ull;
      if (zero) {
        if constexpr (std::endian::native == std::endian::little) {
          n += std::countr_zero(zero) >> 3;
          found = true;
        }
        break;
      }
      n += 8;
    }
    if (!found)
      while (n < limit && Source[i + n] != Source[i + n - 1]) ++n;
    Dest[o++] = Byte(n - 1);
    // Short literals far from the end move as one 16-byte block: o never passes 2 x i, so the
    // room of 2 x Length + 1 holds it.
    if (n <= 16 && Length - i >= 16)
      std::memcpy(Dest + o, Source + i, 16);
    else
      std::copy(Source + i, Source + i + n, Dest + o);
    o += n;
    i += n;
  }
  Dest[o++] = 128;
  return o;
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
