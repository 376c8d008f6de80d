/*
 * Writes and reads length-prefixed strings, handling the length byte by byte with shifts so that
 * the layout does not depend on the machine's byte order.
 */
#include "image/model/streams/IEStringStream.h"

#include <algorithm>

#include "platform/rtl/Exceptions.h"

void IEWriteStringToStream(TStream* Stream, const AnsiString& S) {
  const std::uint32_t n = std::uint32_t(S.size());
  const Byte len[4] = {Byte(n), Byte(n >> 8), Byte(n >> 16), Byte(n >> 24)};
  Stream->WriteBuffer(len, 4);
  if (n) Stream->WriteBuffer(S.data(), Integer(n));
}

void IEReadStringFromStream(TStream* Stream, AnsiString& S) {
  Byte len[4];
  Stream->ReadBuffer(len, 4);
  // The bytes are joined as unsigned, and a set top bit then shows up as a negative length, which
  // is refused.
  const Integer n = Integer(std::uint32_t(len[0]) | std::uint32_t(len[1]) << 8 | std::uint32_t(len[2]) << 16 |
                            std::uint32_t(len[3]) << 24);
  if (n < 0) throw EReadError("Stream read error");
  constexpr Integer Chunk = 1 << 16;
  AnsiString text;
  while (Integer(text.size()) < n) {
    // A length of 150000 is read as 65536, 65536 and 18928 bytes.
    const Integer want = std::min(Chunk, n - Integer(text.size()));
    const std::size_t at = text.size();
    text.resize(at + std::size_t(want));
    Stream->ReadBuffer(text.data() + at, want);
  }
  // S changes only after the last byte has arrived, so a failed read leaves its old value.
  S = std::move(text);
}
