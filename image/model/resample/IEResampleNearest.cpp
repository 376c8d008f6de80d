#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "image/model/bitmap/IEBitmap.h"
#include "image/model/resample/IEResampleDispatch.h"
#include "image/simd/IERowGather.h"

namespace {
// Source column of every destination column, in bits for ie1g and bytes for the other formats.
std::vector<Integer> ColumnTable(Integer SourceWidth, Integer DestWidth, Integer Unit) {
  std::vector<Integer> columns(static_cast<std::size_t>(DestWidth));
  for (Integer x = 0; x < DestWidth; ++x)
    columns[static_cast<std::size_t>(x)] = static_cast<Integer>(static_cast<Int64>(x) * SourceWidth / DestWidth) * Unit;
  return columns;
}

// The source byte of every destination byte (empty for ie1g).
std::vector<std::size_t> ByteMap(const std::vector<Integer>& Columns, Integer Bytes) {
  const std::size_t n = static_cast<std::size_t>(Bytes);
  std::vector<std::size_t> map(Columns.size() * n);
  for (std::size_t j = 0; j < map.size(); ++j) map[j] = static_cast<std::size_t>(Columns[j / n]) + j % n;
  return map;
}

void CopyBits(const Byte* Src, Byte* Dst, const std::vector<Integer>& Columns) {
  const Integer width = static_cast<Integer>(Columns.size());
  for (Integer x = 0; x < width; ++x) {
    const Integer sx = Columns[static_cast<std::size_t>(x)];
    const Byte bit = static_cast<Byte>(0x80 >> (x & 7));
    if (Src[sx >> 3] & (0x80 >> (sx & 7))) Dst[x >> 3] |= bit;
    else Dst[x >> 3] &= static_cast<Byte>(~bit);
  }
}

template <Integer Size>
void CopyPixels(const Byte* Src, Byte* Dst, const std::vector<Integer>& Columns) {
  const std::size_t width = Columns.size();
  for (std::size_t x = 0; x < width; ++x) std::memcpy(Dst + x * Size, Src + Columns[x], Size);
}

// Three-byte pixels are read as four-byte words and four of them stored as three words; the pixels
// whose word would reach past the source row (the last ones) move byte by byte.
// Safe: the count of leading pixels whose word lies inside the source row.
void CopyPixels3(const Byte* Src, std::size_t Safe, Byte* Dst, const std::vector<Integer>& Columns) {
  static_assert(std::endian::native == std::endian::little);
  const std::size_t width = Columns.size(), safe = Safe;
  std::size_t x = 0;
  for (; x + 4 <= safe; x += 4) {
    std::uint32_t a, b, c, d;
    std::memcpy(&a, Src + Columns[x], 4);
    std::memcpy(&b, Src + Columns[x + 1], 4);
    std::memcpy(&c, Src + Columns[x + 2], 4);
    std::memcpy(&d, Src + Columns[x + 3], 4);
    const std::uint64_t low = (a & 0xFFFFFFu) | static_cast<std::uint64_t>(b & 0xFFFFFFu) << 24 |
                              static_cast<std::uint64_t>(c) << 48;
    const std::uint32_t high = (c >> 16 & 0xFFu) | d << 8;
    std::memcpy(Dst + x * 3, &low, 8);
    std::memcpy(Dst + x * 3 + 8, &high, 4);
  }
  for (; x < width; ++x) std::memcpy(Dst + x * 3, Src + Columns[x], 3);
}
}  // namespace

void IEResampleNearest(TIEBitmap& Source, TIEBitmap& Dest, TObject* Sender, const TIEProgressEvent& OnProgress) {
  const Integer sw = Source.GetWidth(), sh = Source.GetHeight();
  const Integer dw = Dest.GetWidth(), dh = Dest.GetHeight();
  const Integer bits = Source.GetBitCount();
  if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0 || bits != Dest.GetBitCount()) return;
  if (bits != 1 && bits % 8 != 0) return;
  TIEAccessScope read(Source, iebaRead);
  TIEAccessScope write(Dest, iebaWrite);
  const Integer bytes = bits / 8;
  const std::vector<Integer> columns = ColumnTable(sw, dw, bits == 1 ? 1 : bytes);
  std::size_t safe = 0;
  while (safe < columns.size() && columns[safe] + 4 <= Source.GetRowLen()) ++safe;
  // Shrinking at most 2 to 1 (or enlarging), whole-byte pixels go through byte shuffles.
  const TIERowGather gather(ByteMap(columns, bytes), static_cast<std::size_t>(Source.GetRowLen()));
  const bool shuffled = bytes > 0 && gather.ShuffledBytes() * 2 >= static_cast<std::size_t>(dw * bytes);
  auto sourceRow = [&](Integer y) { return Source.GetScanline(static_cast<Integer>(static_cast<Int64>(y) * sh / dh)); };
  // A file-backed image maps one row at a time: its next row cannot be fetched ahead.
  const bool ahead = Source.GetLocation() != ieFile;
  for (Integer y = 0; y < dh; ++y) {
    const Byte* next = ahead && y + 1 < dh ? sourceRow(y + 1) : nullptr;
    const Byte* s = sourceRow(y);
    Byte* d = Dest.GetScanline(y);
    if (shuffled) gather.Copy(s, next, d);
    else switch (bytes) {
      case 0: CopyBits(s, d, columns); break;
      case 1: CopyPixels<1>(s, d, columns); break;
      case 2: CopyPixels<2>(s, d, columns); break;
      case 3: CopyPixels3(s, safe, d, columns); break;
      case 4: CopyPixels<4>(s, d, columns); break;
      case 6: CopyPixels<6>(s, d, columns); break;
      default:
        for (Integer x = 0; x < dw; ++x) std::memcpy(d + x * bytes, s + columns[static_cast<std::size_t>(x)], bytes);
    }
    if (OnProgress) OnProgress(Sender, static_cast<Integer>(y * 100 / (dh + 0.5)));
  }
  Source.UnmapAllRows();
  Dest.UnmapAllRows();
}
