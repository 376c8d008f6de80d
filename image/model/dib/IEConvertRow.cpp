// IEConvertRow: one row between the bit depths of the TGA writer and the DIB routines.
#include <cstring>

#include "image/model/dib/IEDIBExchange.h"
#include "image/model/quantize/TIEQuantizer.h"

namespace {
// The leftmost pixel is the highest bit: X = 10 reads byte 1, shifted right by 5.
inline bool Bit(const Byte* Row, Integer X) { return (Row[X >> 3] >> (7 - (X & 7))) & 1; }
inline Byte Nibble(const Byte* Row, Integer X) { return (X & 1) ? Row[X >> 1] & 0x0F : Row[X >> 1] >> 4; }
// Only sets bits, so the row has to be zeroed beforehand. Values above 15 lose their upper bits in
// either half.
inline void OrNibble(Byte* Row, Integer X, Byte Value) { Row[X >> 1] |= (X & 1) ? (Value & 0x0F) : Byte(Value << 4); }
}  // namespace

Integer IEConvertRow(const void* Source, void* Dest, Word SourceBits, TIEQuantizer* Quantizer, Integer PaletteCount,
                     const TIERGBTriple* Palette, Word Width, Word DestBits) {
  const auto* src = static_cast<const Byte*>(Source);
  auto* dst = static_cast<Byte*>(Dest);
  const Integer w = Width;
  // A palette entry; an index beyond the palette is black.
  auto put = [&](Byte* To, Integer Index) {
    // Index comes from unsigned pixel data and cannot be negative, so the upper bound is enough. A
    // null palette gives black too.
    const TIERGBTriple c = Palette != nullptr && Index < PaletteCount ? Palette[Index] : TIERGBTriple{};
    std::memcpy(To, &c, 3);
  };
  // Without a quantizer each pixel gets index 0. The bytes of a 24-bit pixel are already in the
  // member order of TIERGBTriple: blue, green, red.
  auto quantized = [&](const Byte* P) -> Byte {
    if (Quantizer == nullptr) return 0;
    return static_cast<Byte>(Quantizer->GetColorIndex(TIERGBTriple{P[0], P[1], P[2]}));
  };
  // Packs both depths into one number for the switch: 24 to 8 bits is 2408, 1 to 24 bits is 124.
  // Pairs stay distinct as long as DestBits is below 100.
  const Integer key = SourceBits * 100 + DestBits;
  switch (key) {
    case 101:
      std::memcpy(dst, src, std::size_t((w + 7) / 8));
      break;
    case 104:
      std::memset(dst, 0, std::size_t((w + 1) / 2));
      for (Integer x = 0; x < w; ++x) OrNibble(dst, x, Bit(src, x));
      break;
    case 108:
      for (Integer x = 0; x < w; ++x) dst[x] = Bit(src, x);
      break;
    case 124:
      for (Integer x = 0; x < w; ++x) put(dst + x * 3, Bit(src, x));
      break;
    case 404:
      std::memcpy(dst, src, std::size_t((w + 1) / 2));
      break;
    case 408:
      for (Integer x = 0; x < w; ++x) dst[x] = Nibble(src, x);
      break;
    case 424:
      for (Integer x = 0; x < w; ++x) put(dst + x * 3, Nibble(src, x));
      break;
    case 801:
      std::memset(dst, 0, std::size_t((w + 7) / 8));
      // Keeps just the lowest bit of each index, so 3 becomes 1 and 2 becomes 0; no palette or
      // brightness is consulted.
      for (Integer x = 0; x < w; ++x) dst[x >> 3] |= Byte((src[x] & 1) << (7 - (x & 7)));
      break;
    case 808:
      std::memcpy(dst, src, std::size_t(w));
      break;
    case 824:
      for (Integer x = 0; x < w; ++x) put(dst + x * 3, src[x]);
      break;
    case 2404:
      std::memset(dst, 0, std::size_t((w + 1) / 2));
      for (Integer x = 0; x < w; ++x) OrNibble(dst, x, quantized(src + x * 3));
      break;
    case 2408:
      for (Integer x = 0; x < w; ++x) dst[x] = quantized(src + x * 3);
      break;
    case 2424:
      std::memcpy(dst, src, std::size_t(w) * 3);
      break;
    case 3224:
      // The fourth byte of each source pixel is dropped.
      for (Integer x = 0; x < w; ++x) std::memcpy(dst + x * 3, src + x * 4, 3);
      break;
    default:
      break;  // nothing is written
  }
  // The length depends on DestBits alone and is returned even when the pair above wrote nothing.
  // Rows are not padded to 32 bits: 10 pixels take 2, 5, 10 or 30 bytes.
  switch (DestBits) {
    case 1:
      return (w + 7) / 8;
    case 4:
      return (w + 1) / 2;
    case 8:
      return w;
    case 24:
      return w * 3;
    default:
      return 0;
  }
}
