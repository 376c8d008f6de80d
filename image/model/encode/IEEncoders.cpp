/*
 * Turns binary data into ASCII85 and Base64 text. The ASCII85 encoder hands runs of whole lines to
 * IEASCII85Lines and writes the rest group by group, through the same digit routine as the
 * single-group call. The length functions repeat its rules for zero groups and line breaks without
 * writing, so a change to those rules must be made in them too. Base64 reads a stream three bytes
 * at a time and collects a line before writing it.
 */
#include "image/model/encode/IEEncoders.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "image/simd/IEASCII85Lines.h"
#include "platform/rtl/Stream.h"

namespace {
// The five base-85 digits of V plus 33. Split at 85^2 so that the divisions do not wait on each
// other and two pairs of digits come from the table: pages of colour images pass tens of millions
// of groups through here.
inline void ASCII85Digits(Cardinal V, Byte* Digits) {
  // 7225 is 85 squared, so middle and low each hold two digits and top, at most 82, holds one. The
  // bytes "Man " are 1298230816: top 24, middle 6285, low 6691, giving "9jqo^".
  const Cardinal high = V / 7225, low = V % 7225;
  const Cardinal top = high / 7225, middle = high % 7225;
  Digits[0] = Byte(top + 33);
  std::memcpy(Digits + 1, &IEASCII85DigitPairs[middle], 2);
  std::memcpy(Digits + 3, &IEASCII85DigitPairs[low], 2);
}

}  // namespace

Integer IEASCII85Group(const Byte*& Source, Integer Count, Byte*& Dest) {
  Cardinal v = 0;
  for (Integer i = 0; i < 4; ++i) v = v << 8 | (i < Count ? Source[i] : 0);
  Source += Count;
  // A short group of zeros must keep its digits, because "z" stands for four bytes: two zero bytes
  // become "!!!".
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
    // Whole lines without "z" at once; the end mark follows them, so the spare byte past the last
    // line stays inside the text.
    if (line == 0 && Count >= 60) {
      // 60 bytes are 15 groups, so 75 characters and 77 with CR LF. When no line is taken, the
      // code below encodes one group and the fast path waits for the next line start.
      const Integer lines = IEASCII85Lines(Source, Count, Dest);
      Source += 60 * lines;
      Count -= 60 * lines;
      Dest += 77 * lines;
      Counter += 75 * lines;
      written += 77 * lines;
      if (Count == 0) break;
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
    // Groups are not split across lines, so a line holding "z" can reach 79 characters: 74 plus a
    // group of 5.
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
    // Copying avoids an unaligned read, and byte order does not matter for a comparison with zero.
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
  // A short last group adds at most 4 characters to at most 70, so it ends no line. For 62 bytes:
  // 75 + 3 + 2 + 4 = 84.
  return groups * 5 + (rest ? rest + 1 : 0) + groups / 15 * 2 + 4;
}

Integer IEASCII85Room(Integer Count) {
  const Integer groups = (Count + 3) / 4;
  // An upper bound that counts each group as 5 characters: 62 bytes give 80 + 4 + 4 = 88.
  return groups * 5 + (groups * 5 / 75 + 1) * 2 + 4;
}

void IEBase64Group(const Byte* Source, Byte* Dest, Integer Count) {
  static const char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  const Cardinal v = Cardinal(Source[0]) << 16 | (Count > 1 ? Cardinal(Source[1]) << 8 : 0) | (Count > 2 ? Source[2] : 0);
  // Count bytes fill Count + 1 characters: the single byte "M" gives "TQ==".
  for (Integer i = 0; i < 4; ++i) Dest[i] = i <= Count ? Byte(Alphabet[(v >> (18 - 6 * i)) & 63]) : Byte('=');
}

void IEBase64EncodeStream(TStream& Stream, TStream& Text, Integer LineLength) {
  // At least one group per line, since a limit of 0 would never match the counter and no line
  // would end.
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
    // A short read is taken as the end of the stream, because padding may stand only in the last
    // group.
    if (got < 3) break;
  }
  // Input that exactly filled its lines leaves nothing here, so no blank line is added.
  if (!line.empty()) {
    line.push_back(10);
    Text.WriteBuffer(line.data(), Integer(line.size()));
  }
}
