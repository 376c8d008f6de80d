/*
 * Copies runs of bits between buffers at any bit offset, and swaps the first and third channel of
 * three-channel pixels. Bits count from the top bit of each byte, and destination bits outside the
 * run keep their values.
 */
#include "image/model/pixels/IEBitCopy.h"

#include <cstring>

#include "image/model/core/IEBitUtils.h"

void IECopyBits(void* Dest, const void* Source, Integer DestBitOffset, Integer SourceBitOffset, Integer BitCount,
                Integer SourceLength) {
  if (BitCount < 1 || DestBitOffset < 0 || SourceBitOffset < 0) return;
  auto* dst = static_cast<Byte*>(Dest);
  const auto* src = static_cast<const Byte*>(Source);
  // SourceLength counts bytes; bits beyond it read as 0 instead of touching memory past the
  // source.
  auto srcByte = [&](Int64 index) -> unsigned { return index < SourceLength ? src[index] : 0u; };
  auto srcBit = [&](Int64 bit) -> bool { return (srcByte(bit >> 3) & (0x80u >> (bit & 7))) != 0; };
  Int64 d = DestBitOffset, s = SourceBitOffset, n = BitCount;
  // Up to the first whole destination byte bit by bit, then whole bytes, then the tail.
  for (; n > 0 && (d & 7); ++d, ++s, --n) IESetBit(dst, static_cast<Cardinal>(d), srcBit(s));
  if ((s & 7) == 0) {
    for (; n >= 8; d += 8, s += 8, n -= 8) dst[d >> 3] = static_cast<Byte>(srcByte(s >> 3));
  } else {
    const int shift = static_cast<int>(s & 7);
    for (; n >= 8; d += 8, s += 8, n -= 8) {
      // Two source bytes cover one unaligned destination byte. With a shift of 3, bytes 0x12 and
      // 0x34 make 0x1234, and shifting right by 5 leaves 0x91.
      const unsigned w = (srcByte(s >> 3) << 8) | srcByte((s >> 3) + 1);
      dst[d >> 3] = static_cast<Byte>(w >> (8 - shift));
    }
  }
  for (; n > 0; ++d, ++s, --n) IESetBit(dst, static_cast<Cardinal>(d), srcBit(s));
}

void IECopySwapRB(void* Dest, const void* Source, Integer Count) {
  auto* d = static_cast<Byte*>(Dest);
  const auto* s = static_cast<const Byte*>(Source);
  for (Integer i = 0; i < Count; ++i, d += 3, s += 3) {
    // All three bytes are read before any is written, so Dest may be the same as Source.
    const Byte b0 = s[0], b1 = s[1], b2 = s[2];
    d[0] = b2;
    d[1] = b1;
    d[2] = b0;
  }
}

void IESwapRBBuffer(void* Buffer, Integer Count) {
  auto* p = static_cast<Byte*>(Buffer);
  for (Integer i = 0; i < Count; ++i, p += 3) {
    const Byte t = p[0];
    p[0] = p[2];
    p[2] = t;
  }
}

void IESwapRB48(void* Buffer, Integer Count) {
  auto* p = static_cast<Byte*>(Buffer);
  // Each channel moves as a pair of bytes, which keeps its byte order; the middle channel stays.
  for (Integer i = 0; i < Count; ++i, p += 6) {
    Byte t[2];
    std::memcpy(t, p, 2);
    std::memcpy(p, p + 4, 2);
    std::memcpy(p + 4, t, 2);
  }
}

void IESwapRBPalette(TIERGBTriple* Palette, Integer Count) { IESwapRBBuffer(Palette, Count); }
