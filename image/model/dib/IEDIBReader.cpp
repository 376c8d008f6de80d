// IEDIBToIEBitmap and IEDIBToDibbitmap: packed DIBs (often from files) read with every size, count,
// mask and offset checked against the block's length.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "image/model/dib/IEDIBExchange.h"
#include "image/model/dib/IEDrawDib.h"
#include "image/model/pixels/IEPixelChannels.h"
#include "image/model/dib/IEYUVFrames.h"
#include "image/model/bitmap/TIEDibbitmap.h"
#include "platform/gdi/GdiTypes.h"

namespace {

// The top byte is widened to unsigned first, since shifting it as an int could run into the sign
// bit.
inline Cardinal Le32(const Byte* P) { return P[0] | P[1] << 8 | P[2] << 16 | Cardinal(P[3]) << 24; }

// The header of a DIB of Length bytes and the layout every reader shares.
struct TDIB {
  BITMAPINFOHEADER Header;
  const Byte* Block = nullptr;
  std::size_t Length = 0;
  Integer Width = 0, Height = 0;  // Height: rows, always positive
  bool TopDown = false;

  // Has to succeed before any other member is used. The header is copied out, so the block needs
  // no alignment. Only its first 40 bytes are interpreted, but biSize may be larger and marks
  // where the table, masks or pixels begin; it is held within Length, so After(biSize) is never
  // negative. The smallest LONG is refused as a height because its negation does not fit the type.
  bool Read(const void* DIB, std::size_t ALength) {
    if (DIB == nullptr || ALength < 40) return false;
    Block = static_cast<const Byte*>(DIB);
    Length = ALength;
    std::memcpy(&Header, Block, 40);
    if (Header.biSize < 40 || Header.biSize > Length) return false;
    if (Header.biWidth <= 0 || Header.biHeight == 0 || Header.biHeight == std::numeric_limits<LONG>::min())
      return false;
    Width = Header.biWidth;
    Height = Header.biHeight < 0 ? -Header.biHeight : Header.biHeight;
    TopDown = Header.biHeight < 0;
    return true;
  }
  // Bytes from Offset to the end; -1 when Offset lies beyond it.
  Int64 After(std::uint64_t Offset) const { return Offset > Length ? -1 : Int64(Length - Offset); }
};

// Rows of RowBytes each fit in Available bytes, asked without the product (a header's width and height
// can make it pass 2^63).
inline bool FitsRows(Int64 Available, Int64 RowBytes, Integer Rows) {
  // Dividing rounds down, which keeps the answer exact: 100 bytes hold 6 rows of 16 (100 / 6 = 16)
  // but not 7 (100 / 7 = 14). A negative Available, as After returns for an offset past the end,
  // fails here.
  return Available >= 0 && RowBytes >= 0 && Rows >= 0 && (Rows == 0 || RowBytes <= Available / Rows);
}

struct TPixels {
  const Byte* Data = nullptr;
  Int64 Length = 0;
  bool Holds(Int64 RowBytes, Integer Rows) const { return Data != nullptr && FitsRows(Length, RowBytes, Rows); }
};

// Colour table entries the DIB's data follows, and the first Used of them as colours.
struct TTable {
  TIERGBTriple Colors[256];
  Integer Used = 0;
  std::uint64_t Bytes = 0;
};

// A biClrUsed of 0 means the full table of 2^BitCount entries. Bytes covers all declared entries,
// since the pixels start behind them, while Used stops at what an index can reach: 300 entries
// declared for 8 bits give 1200 bytes but 256 colours. The rest are filled with black, so an index
// beyond the table still reads a defined colour.
bool ReadTable(const TDIB& D, Integer BitCount, TTable& Table) {
  const std::uint64_t declared = D.Header.biClrUsed != 0 ? D.Header.biClrUsed : (std::uint64_t{1} << BitCount);
  Table.Bytes = declared * 4;
  if (Table.Bytes > std::uint64_t(D.After(D.Header.biSize))) return false;
  Table.Used = Integer(std::min<std::uint64_t>(declared, std::uint64_t{1} << BitCount));
  const Byte* p = D.Block + D.Header.biSize;
  for (Integer i = 0; i < Table.Used; ++i) Table.Colors[i] = TIERGBTriple{p[i * 4], p[i * 4 + 1], p[i * 4 + 2]};
  for (Integer i = Table.Used; i < 256; ++i) Table.Colors[i] = TIERGBTriple{};
  return true;
}

// Right shift by Count, left for a negative count; the low byte.
inline Integer Shifted(Cardinal Value, Integer Count) {
  if (Count >= 32 || Count <= -32) return 0;
  return Integer((Count >= 0 ? Value >> Count : Value << -Count) & 0xFF);
}

// Settles the whole layout before Bitmap is touched, so each return of 0 leaves the image as it
// was. offset starts at the end of the header and moves past the colour table or the masks to the
// first pixel row.
Integer ReadClassic(const TDIB& D, TIEBitmap& Bitmap, const void* Bits, std::size_t BitsLength) {
  const Integer bc = D.Header.biBitCount;
  const DWORD comp = D.Header.biCompression;
  // Rows are padded to 32 bits: 5 pixels of 24 bits are 120 bits, and (120 + 31) / 32 * 4 gives 16
  // bytes. The 64-bit product keeps a large width from overflowing.
  const Int64 rowLen = (Int64(bc) * D.Width + 31) / 32 * 4;
  TTable table;
  TPixels pixels;
  Cardinal masks[3] = {0x7C00, 0x03E0, 0x001F};
  std::uint64_t offset = D.Header.biSize;
  switch (bc) {
    case 1:
    case 4:
    case 8:
      if (!ReadTable(D, bc, table)) return 0;
      offset += table.Bytes;
      break;
    case 16:
    case 32:
      // Three 4-byte masks for red, green and blue lie between header and pixels, so with a
      // 40-byte header the rows start at byte 52.
      if (comp == 3) {
        if (D.After(offset) < 12) return 0;
        for (int i = 0; i < 3; ++i) masks[i] = Le32(D.Block + offset + 4 * i);
        offset += 12;
      } else if (comp != 0 && bc == 32) {
        return 0;
      }
      break;
    case 24:
      if (comp != 0) return 0;
      break;
    default:
      return 0;
  }
  // Only depths from 16 bits up take their rows from Bits. The palette depths read them behind the
  // colour table in the block, even when Bits is given.
  if (Bits != nullptr && bc >= 16) {
    pixels = TPixels{static_cast<const Byte*>(Bits), Int64(BitsLength)};
  } else {
    const Int64 left = D.After(offset);
    if (left < 0) return 0;
    pixels = TPixels{D.Block + offset, left};
  }
  if (!pixels.Holds(rowLen, D.Height)) return 0;

  Bitmap.Allocate(D.Width, D.Height, bc == 1 ? ie1g : ie24RGB);
  // 1 bit: the lighter entry is white (set), whichever index holds it.
  const bool invert = bc == 1 && IEGrey8(table.Colors[0]) > IEGrey8(table.Colors[1]);
  const Integer r = std::popcount(masks[0]), g = std::popcount(masks[1]), b = std::popcount(masks[2]);
  for (Integer i = 0; i < D.Height; ++i) {
    const Byte* src = pixels.Data + rowLen * i;
    // Rows are stored bottom-up unless the height was negative, so the first stored row normally
    // goes to the last scanline.
    Byte* dst = Bitmap.GetScanline(D.TopDown ? i : D.Height - 1 - i);
    switch (bc) {
      case 1: {
        const Integer bytes = (D.Width + 7) / 8;
        for (Integer x = 0; x < bytes; ++x) dst[x] = invert ? Byte(~src[x]) : src[x];
        break;
      }
      case 4:
        for (Integer x = 0; x < D.Width; ++x) {
          const Byte index = (x & 1) ? src[x >> 1] & 0x0F : src[x >> 1] >> 4;
          std::memcpy(dst + x * 3, &table.Colors[index], 3);
        }
        break;
      case 8:
        for (Integer x = 0; x < D.Width; ++x) std::memcpy(dst + x * 3, &table.Colors[src[x]], 3);
        break;
      case 16:
        for (Integer x = 0; x < D.Width; ++x) {
          const Cardinal p = src[x * 2] | src[x * 2 + 1] << 8;
          // The bit counts of the masks give the shifts that bring each channel to the top of its
          // byte, assuming red, green and blue lie side by side with blue lowest. With 5 bits
          // each, red moves right by 15 - 8 = 7 (0x7C00 becomes 0xF8), green right by 2 and blue
          // left by 3. The low bits stay 0, so full intensity is 248, not 255.
          dst[x * 3 + 2] = Byte(Shifted(p & masks[0], r + g + b - 8));
          dst[x * 3 + 1] = Byte(Shifted(p & masks[1], g + b - 8));
          dst[x * 3] = Byte(Shifted((p & 0xFF) & (masks[2] & 0xFF), -(8 - b)));
        }
        break;
      case 24:
        std::memcpy(dst, src, std::size_t(D.Width) * 3);
        break;
      case 32:
        for (Integer x = 0; x < D.Width; ++x) std::memcpy(dst + x * 3, src + x * 4, 3);
        break;
    }
  }
  Bitmap.UnmapAllRows();
  return bc;
}

}  // namespace

Integer IEDIBToIEBitmap(const void* DIB, std::size_t Length, TIEBitmap& Bitmap, const void* Bits,
                        std::size_t BitsLength) {
  TDIB d;
  if (!d.Read(DIB, Length)) return 0;
  // Compression values up to 3 go to ReadClassic; larger ones are handed to the video frame
  // reader, which also gets the signed height.
  if (d.Header.biCompression <= 3) return ReadClassic(d, Bitmap, Bits, BitsLength);
  const Byte* data = Bits != nullptr ? static_cast<const Byte*>(Bits) : d.Block + d.Header.biSize;
  const Int64 length = Bits != nullptr ? Int64(BitsLength) : d.After(d.Header.biSize);
  const Integer read =
      IEReadYUVFrame(d.Header.biCompression, d.Width, d.Height, d.Header.biHeight, data, length, Bitmap);
  // A compression it does not read leaves the image as it was.
  return read < 0 ? 0 : d.Header.biBitCount;
}

Integer IEDIBToIEBitmap(HGLOBAL DIB, TIEBitmap& Bitmap) {
  const void* p = GlobalLock(DIB);
  if (p == nullptr) return 0;
  // The size is that of the memory block, which can be larger than the DIB in it; the readers only
  // need the DIB to fit.
  const Integer result = IEDIBToIEBitmap(p, GlobalSize(DIB), Bitmap);
  GlobalUnlock(DIB);
  return result;
}

// Makes the same header check as the other reader but leaves the colours to DrawDibDraw, so only
// the place and extent of the rows are worked out here. Dibbitmap is resized only after those
// checks have passed.
Integer IEDIBToDibbitmap(const void* DIB, std::size_t Length, TIEDibbitmap& Dibbitmap, const void* Bits,
                         std::size_t BitsLength) {
  TDIB d;
  if (!d.Read(DIB, Length)) return 0;
  const Integer bc = d.Header.biBitCount;
  const DWORD comp = d.Header.biCompression;
  std::uint64_t offset = d.Header.biSize;
  bool hasData = true;
  if (bc == 1 || bc == 4 || bc == 8) {
    // The count is widened to 64 bits before it is multiplied, so a huge biClrUsed cannot wrap to
    // a small offset.
    offset += 4 * (d.Header.biClrUsed != 0 ? std::uint64_t(d.Header.biClrUsed) : std::uint64_t{1} << bc);
  } else if (bc == 32 && comp == 3) {
    offset += 12;
  } else if (bc != 16 && bc != 24 && !(bc == 32 && comp == 0)) {
    // Without Bits, the place of the pixels is unknown for such a layout: the bitmap is sized,
    // nothing is drawn and the bit count is still returned.
    hasData = false;
  }
  const Int64 rowLen = (Int64(bc) * d.Width + 31) / 32 * 4;
  const Byte* data = nullptr;
  if (Bits != nullptr) {
    if (!FitsRows(Int64(BitsLength), rowLen, d.Height)) return 0;
    data = static_cast<const Byte*>(Bits);
  } else if (hasData) {
    if (!FitsRows(d.After(offset), rowLen, d.Height)) return 0;
    data = d.Block + offset;
  }
  Dibbitmap.AllocateBits(d.Width, d.Height, bc == 1 ? 1 : 24);
  if (data != nullptr) {
    HDRAWDIB dd = DrawDibOpen();
    // The block's own header: its colour table follows it.
    DrawDibDraw(dd, Dibbitmap.DC(), 0, 0, d.Width, d.Height, reinterpret_cast<const BITMAPINFOHEADER*>(d.Block), data,
                0, 0, d.Width, d.Height, 0);
    DrawDibClose(dd);
  }
  return bc;
}
