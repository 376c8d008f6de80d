// PackBits, the run-length coding of PSD rows.
#include <algorithm>
#include <cstring>

#include "image/codecs/psd/PsdCodec.h"

namespace {

// The pending literal Source[S, P) as a control byte d - 1 and its d bytes.
void FlushLiteral(const Byte* Source, Integer S, Integer P, Byte* Dest, Integer& Out) {
  const Integer d = P - S;
  if (d <= 0) return;
  Dest[Out++] = static_cast<Byte>(d - 1);
  std::memcpy(Dest + Out, Source + S, static_cast<size_t>(d));
  Out += d;
}

}

// Bytes from s up to p are a pending literal, written out when a run of four or more starts, when
// it reaches 128 bytes, or at the end.
Integer PsdPackBits(const Byte* Source, Integer Count, Byte* Dest) {
  Integer out = 0, s = 0, p = 0;
  while (p < Count) {
    // Capping a run at 128 keeps its control byte in range; 300 equal bytes become runs of 128,
    // 128 and 44.
    const Integer limit = std::min(Count, p + 128);
    Integer r = 1;
    while (p + r < limit && Source[p + r] == Source[p]) ++r;
    if (r < 4) {
      // Runs shorter than four cost no less as a literal.
      if (p - s >= 128) {
        FlushLiteral(Source, s, p, Dest, out);
        s = p;
      } else {
        ++p;
      }
    } else {
      FlushLiteral(Source, s, p, Dest, out);
      // A run of 4 is stored as 253, which PsdUnpackBits turns back with 257 - 253.
      Dest[out++] = static_cast<Byte>(1 - r);
      Dest[out++] = Source[p];
      p += r;
      s = p;
    }
  }
  FlushLiteral(Source, s, p, Dest, out);
  return out;
}

Integer PsdUnpackBits(const Byte* Source, Integer SourceLen, Byte* Dest, Integer DestLen) {
  Integer in = 0, out = 0;
  while (in < SourceLen && out < DestLen) {
    const Integer n = Source[in++];
    if (n < 128) {
      // The copy is clamped to what is left on both sides, so a cut literal gives its available
      // bytes and the loop then ends.
      const Integer take = std::min({n + 1, SourceLen - in, DestLen - out});
      std::memcpy(Dest + out, Source + in, static_cast<size_t>(take));
      in += n + 1;
      out += take;
    } else {
      // A run's control byte with no value after it produces nothing.
      if (in >= SourceLen) break;
      const Integer take = std::min(257 - n, DestLen - out);
      std::memset(Dest + out, Source[in++], static_cast<size_t>(take));
      out += take;
    }
  }
  return out;
}
