#include "image/model/IEEncoders.h"

#include <algorithm>
#include <vector>

#include "platform/rtl/Stream.h"

Integer IEASCII85Group(const Byte*& Source, Integer Count, Byte*& Dest) {
  Cardinal v = 0;
  for (Integer i = 0; i < 4; ++i) v = v << 8 | (i < Count ? Source[i] : 0);
  Source += Count;
  if (v == 0 && Count == 4) {
    *Dest++ = 'z';
    return 1;
  }
  Byte digits[5];
  for (Integer i = 4; i >= 0; --i) {
    digits[i] = Byte(v % 85 + 33);
    v /= 85;
  }
  for (Integer i = 0; i <= Count; ++i) *Dest++ = digits[i];
  return Count + 1;
}

Integer IEASCII85Encode(const Byte*& Source, Integer Count, Byte*& Dest, Integer& Counter) {
  Integer written = 0, line = 0;
  while (Count > 0) {
    const Integer group = IEASCII85Group(Source, std::min(Count, 4), Dest);
    Count -= std::min(Count, 4);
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
    Integer n = 0;
    while (i + n < Length && n < 128) {
      ++n;
      if (i + n < Length && Source[i + n] == Source[i + n - 1]) break;
    }
    Dest[o++] = Byte(n - 1);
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
