// Bitmaps: pixel formats, device bitmaps, DIB sections and their colour tables.
#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>

#include "platform/gdi/BitmapLimits.h"
#include "platform/gdi/BitmapWork.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiObjects.h"

namespace gdi {

// Makes pixel storage for device bitmaps and DIB sections, and reads, writes and converts single
// pixels in 1, 4, 8, 16, 24 and 32 bits. Creation runs through NewBitmap, which sizes and
// allocates the rows; NewDibBitmap first has ReadDibFormat check the caller's header, then lays
// that format over the new bitmap. A pixel travels as a native value (table index or packed bits)
// and as a Pix with blue in the low byte, and NativeToPix and PixToNative cross between the two by
// colour table or by masks, so these must be set before any conversion. Process-wide atomic
// counters, and one per thread, record the work done.
Bitmap* DefaultBitmap();

namespace {
// Separate tallies that guard no other data, so relaxed ordering is enough wherever they are added
// to or read.
std::atomic<std::uint64_t> BitmapsMade{0}, BitmapBytesMade{0}, PixelsWritten{0}, PixelsOneByOne{0}, RegionsFilled{0};
}  // namespace

// Neither x nor y is checked here; the caller keeps them inside the bitmap. Below 8 bits the
// leftmost pixel sits in the highest bits of its byte: at 1 bit, x = 10 is byte 1 shifted right by
// 5, and at 4 bits an even x is the high half.
DWORD Bitmap::ReadNative(int x, int y) const {
  const Byte* row = Row(y);
  switch (bpp) {
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4: return (x & 1) ? row[x >> 1] & 0x0F : row[x >> 1] >> 4;
    case 8: return row[x];
    case 16: return DWORD(row[2 * x]) | DWORD(row[2 * x + 1]) << 8;
    case 24: return DWORD(row[3 * x]) | DWORD(row[3 * x + 1]) << 8 | DWORD(row[3 * x + 2]) << 16;
    default: {
      DWORD v;
      std::memcpy(&v, row + 4 * x, 4);
      return v;
    }
  }
}

// Mirrors ReadNative's layout. The 1 and 4 bit cases rewrite a byte shared with neighbouring
// pixels, so two threads must not write pixels of the same byte at once. Bits of v above the
// pixel's depth are dropped.
void Bitmap::WriteNative(int x, int y, DWORD v) {
  Byte* row = Row(y);
  switch (bpp) {
    case 1: {
      Byte bit = Byte(0x80 >> (x & 7));
      row[x >> 3] = (v & 1) ? (row[x >> 3] | bit) : (row[x >> 3] & ~bit);
      break;
    }
    case 4:
      row[x >> 1] = (x & 1) ? Byte((row[x >> 1] & 0xF0) | (v & 0x0F)) : Byte((row[x >> 1] & 0x0F) | (v & 0x0F) << 4);
      break;
    case 8: row[x] = Byte(v); break;
    case 16: row[2 * x] = Byte(v); row[2 * x + 1] = Byte(v >> 8); break;
    case 24: row[3 * x] = Byte(v); row[3 * x + 1] = Byte(v >> 8); row[3 * x + 2] = Byte(v >> 16); break;
    default: std::memcpy(row + 4 * x, &v, 4); break;
  }
}

// Derives each field's position and size from its mask: 0x03E0 gives shift 5 and width 5. The
// width counts set bits, so the conversions rely on every mask being one unbroken run. An empty
// mask gets width 0, which reads as 0 and is skipped on writing.
void Bitmap::SetMasks(DWORD r, DWORD g, DWORD b) {
  masks[0] = r;
  masks[1] = g;
  masks[2] = b;
  for (int i = 0; i < 3; ++i) {
    shifts[i] = masks[i] ? std::countr_zero(masks[i]) : 0;
    widths[i] = masks[i] ? std::popcount(masks[i]) : 0;
  }
}

namespace {

// Scales a field of the given bit width to 8 bits by repeating its top bits.
int Expand(DWORD v, int width) {
  // Repeating the bits makes a full field reach 255: for width 5, 31 becomes 1023 over 10 bits,
  // and dropping the 2 spare bits leaves 255. Likewise 16 becomes 528, then 132. A plain shift
  // left would stop at 248.
  if (width <= 0) return 0;
  if (width >= 8) return int(v >> (width - 8));
  int out = 0, have = 0;
  while (have < 8) {
    out = (out << width) | int(v);
    have += width;
  }
  return out >> (have - 8);
}

}  // namespace

Pix Bitmap::NativeToPix(DWORD v) const {
  if (bpp <= 8) {
    // A table may be shorter than the depth allows (biClrUsed), so pixels can hold an index past
    // its end; these read as black.
    if (v >= colors.size()) return 0;
    const RGBQUAD& q = colors[v];
    return Pix(q.rgbBlue) | Pix(q.rgbGreen) << 8 | Pix(q.rgbRed) << 16;
  }
  if (bpp == 24) return v & 0xFFFFFF;
  // Plain 32-bit values pass whole, top byte included, while the masked formats below return a
  // zero top byte.
  if (bpp == 32 && compression == BI_RGB) return v;
  int c[3];
  for (int i = 0; i < 3; ++i) c[i] = Expand((v & masks[i]) >> shifts[i], widths[i]);
  return Pix(c[2]) | Pix(c[1]) << 8 | Pix(c[0]) << 16;
}

// For indexed formats this is a linear search for the smallest squared distance in red, green and
// blue; the first of equal entries wins and an empty table gives 0. With up to 256 entries for
// each call, loops over many pixels do better to convert once and keep the result, as Converter in
// the blit code does with its table.
DWORD Bitmap::PixToNative(Pix p) const {
  if (bpp <= 8) {
    int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    DWORD best = 0;
    long bestD = -1;
    for (size_t i = 0; i < colors.size(); ++i) {
      long dr = colors[i].rgbRed - r, dg = colors[i].rgbGreen - g, db = colors[i].rgbBlue - b;
      long d = dr * dr + dg * dg + db * db;
      if (bestD < 0 || d < bestD) {
        bestD = d;
        best = DWORD(i);
        if (d == 0) break;
      }
    }
    return best;
  }
  if (bpp == 24) return p & 0xFFFFFF;
  if (bpp == 32 && compression == BI_RGB) return p;
  int c[3] = {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
  DWORD v = 0;
  for (int i = 0; i < 3; ++i) {
    if (!widths[i]) continue;
    // The reverse of Expand by plain shifting: 200 in a 5-bit field becomes 25, in a 10-bit field
    // 800. Low bits lost here do not come back, so a colour written and read again may differ
    // slightly.
    DWORD field = widths[i] >= 8 ? DWORD(c[i]) << (widths[i] - 8) : DWORD(c[i]) >> (8 - widths[i]);
    v |= (field << shifts[i]) & masks[i];
  }
  return v;
}

thread_local std::uint64_t ThreadPixelsWritten = 0;
// Adds to the process total and to the calling thread's own, so GdiThreadPixelsWritten is not
// disturbed by other threads.
void CountPixelsWritten(std::uint64_t Count) {
  PixelsWritten.fetch_add(Count, std::memory_order_relaxed);
  ThreadPixelsWritten += Count;
}
void CountPixelsOneByOne(std::uint64_t Count) { PixelsOneByOne.fetch_add(Count, std::memory_order_relaxed); }
void CountFill() { RegionsFilled.fetch_add(1, std::memory_order_relaxed); }

// Returns null for an empty or oversized bitmap or when memory runs out. With zeroed false the
// bytes are indeterminate, and the caller must write every one, padding included. The table of a 4
// or 8 bit bitmap is left empty for the caller to fill.
std::unique_ptr<Bitmap> NewBitmap(int width, int height, int bpp, bool topDown, bool zeroed) {
  if (width <= 0 || height <= 0) return nullptr;
  // Rounds the row up to whole 32-bit words, in 64-bit arithmetic: 5 pixels of 24 bits are 120
  // bits, giving 4 words or 16 bytes, the last of them padding.
  long long stride = ((long long)width * bpp + 31) / 32 * 4;
  if (stride * height > MaxBitmapBytes) return nullptr;
  auto b = std::make_unique<Bitmap>();
  b->width = width;
  b->height = height;
  b->bpp = bpp;
  b->stride = int(stride);
  b->topDown = topDown;
  const size_t bytes = size_t(stride * height);
  b->storage.reset(zeroed ? new (std::nothrow) Byte[bytes]() : new (std::nothrow) Byte[bytes]);
  if (!b->storage) return nullptr;
  b->bits = b->storage.get();
  BitmapsMade.fetch_add(1, std::memory_order_relaxed);
  BitmapBytesMade.fetch_add(std::uint64_t(stride * height), std::memory_order_relaxed);
  if (bpp == 1) b->colors = {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}};
  if (bpp == 16) b->SetMasks(0x7C00, 0x03E0, 0x001F);
  return b;
}

namespace {

// Writes every byte of a bitmap made without zeroing: white pixels, zero padding.
void FillWhite(Bitmap& b) {
  // White is the nearest entry the bitmap's own table or masks can express, so the format must be
  // complete before this is called.
  DWORD white = b.PixToNative(0xFFFFFF);
  if (b.bpp == 32) {
    for (int y = 0; y < b.height; ++y) {
      DWORD* row = reinterpret_cast<DWORD*>(b.Row(y));
      std::fill(row, row + b.width, white);
    }
    return;
  }
  if (b.bpp == 1 || b.bpp == 4 || b.bpp == 8) {
    // Whole bytes of the repeated index cover every pixel of a padded row.
    Byte v = b.bpp == 1 ? Byte(white ? 0xFF : 0) : b.bpp == 4 ? Byte(white * 0x11) : Byte(white);
    std::memset(b.bits, v, size_t(b.stride) * b.height);
    return;
  }
  if (b.bpp == 24) {
    // White is every colour byte at 255; the rows' padding is zero.
    const size_t colour = size_t(b.width) * 3;
    for (int y = 0; y < b.height; ++y) {
      std::memset(b.Row(y), 0xFF, colour);
      std::memset(b.Row(y) + colour, 0, size_t(b.stride) - colour);
    }
    return;
  }
  // At 16 bits an odd width leaves two bytes of padding, which the pixel loop does not reach;
  // clearing the row first covers them.
  for (int y = 0; y < b.height; ++y) {
    std::memset(b.Row(y), 0, size_t(b.stride));
    for (int x = 0; x < b.width; ++x) b.WriteNative(x, y, white);
  }
}

}  // namespace

// Checks the header and fills in the format only, without touching pixel storage. A false return
// can leave `into` partly filled, so it must then be dropped. The DC may be null; it serves only
// to look up palette colours.
bool ReadDibFormat(DC* dc, const BITMAPINFO* bmi, UINT usage, Bitmap& into) {
  if (!bmi) return false;
  const BITMAPINFOHEADER& h = bmi->bmiHeader;
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biWidth <= 0 || h.biHeight == 0 || h.biPlanes != 1) return false;
  int bpp = h.biBitCount;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
  if (h.biCompression != BI_RGB && !(h.biCompression == BI_BITFIELDS && (bpp == 16 || bpp == 32))) return false;
  // The lowest 32-bit value has no positive counterpart, so negating it below would overflow.
  if (h.biHeight < 0 && h.biHeight == INT32_MIN) return false;
  into.bpp = bpp;
  into.compression = h.biCompression;
  into.width = h.biWidth;
  // The sign of the height carries the row order: -480 means 480 rows stored top row first, 480
  // the same number stored bottom row first.
  into.height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  into.topDown = h.biHeight < 0;
  into.header = h;
  const Byte* table = reinterpret_cast<const Byte*>(bmi) + h.biSize;
  into.colors.clear();
  if (bpp <= 8) {
    // Zero used colours means a full table, and a larger count than the depth can index is cut: at
    // 4 bits, 0 and 300 both give 16. This also bounds how much is read from the caller's table.
    size_t n = h.biClrUsed ? h.biClrUsed : (1u << bpp);
    if (n > (1u << bpp)) n = 1u << bpp;
    // Sized to the full depth and zeroed first, so palette entries not found below stay black; it
    // is trimmed to n afterwards.
    into.colors.resize(1u << bpp);
    if (usage == DIB_PAL_COLORS) {
      auto* pal = dc && dc->s.palette ? dc->s.palette : nullptr;
      for (size_t i = 0; i < n; ++i) {
        WORD idx;
        // With DIB_PAL_COLORS the table holds 16-bit indices into the DC's selected palette, not
        // colours. They are resolved now, so selecting another palette later does not change this
        // bitmap.
        std::memcpy(&idx, table + 2 * i, 2);
        if (pal && idx < pal->entries.size()) {
          const auto& e = pal->entries[idx];
          into.colors[i] = RGBQUAD{e.peBlue, e.peGreen, e.peRed, 0};
        }
      }
    } else {
      std::memcpy(into.colors.data(), table, n * sizeof(RGBQUAD));
    }
    into.colors.resize(n);
  } else if (h.biCompression == BI_BITFIELDS) {
    DWORD m[3];
    std::memcpy(m, table, 12);
    // All three masks are required, since a field without one would be lost in conversion.
    if (!m[0] || !m[1] || !m[2]) return false;
    into.SetMasks(m[0], m[1], m[2]);
  } else if (bpp == 16) {
    into.SetMasks(0x7C00, 0x03E0, 0x001F);
  } else if (bpp == 32) {
    into.SetMasks(0xFF0000, 0x00FF00, 0x0000FF);
  }
  return true;
}

// Parses into a bitmap without storage, so a refused header costs no allocation. The copied table
// and masks replace the defaults NewBitmap set; `dib` is what later lets SetDIBColorTable change
// the table and keeps a 1-bit bitmap out of the monochrome device rules.
std::unique_ptr<Bitmap> NewDibBitmap(DC* dc, const BITMAPINFO* bmi, UINT usage, bool zeroed) {
  Bitmap format;
  if (!ReadDibFormat(dc, bmi, usage, format)) return nullptr;
  auto b = NewBitmap(format.width, format.height, format.bpp, format.topDown, zeroed);
  if (!b) return nullptr;
  b->compression = format.compression;
  b->colors = format.colors;
  b->header = format.header;
  std::memcpy(b->masks, format.masks, sizeof b->masks);
  std::memcpy(b->shifts, format.shifts, sizeof b->shifts);
  std::memcpy(b->widths, format.widths, sizeof b->widths);
  b->dib = true;
  return b;
}

}  // namespace gdi

using namespace gdi;

std::uint64_t GdiThreadPixelsWritten() { return ThreadPixelsWritten; }

TGdiBitmapWork GdiBitmapWork() {
  // Each counter is loaded on its own, so while other threads draw the figures may not belong to
  // one single moment.
  return TGdiBitmapWork{BitmapsMade.load(std::memory_order_relaxed), BitmapBytesMade.load(std::memory_order_relaxed),
                        PixelsWritten.load(std::memory_order_relaxed), PixelsOneByOne.load(std::memory_order_relaxed),
                        RegionsFilled.load(std::memory_order_relaxed)};
}

// Just two kinds of device bitmap result: 1 bit for a depth of 0 or 1, and 32 bits for anything
// deeper, whose pixels are converted on the way in. A zero extent gives a 1 by 1 monochrome bitmap
// instead of a failure.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitCount, const void* bits) {
  if (width < 0 || height < 0 || planes != 1 || bitCount > 32) return nullptr;
  if (width == 0 || height == 0) {
    width = height = 1;
    bitCount = 1;
  }
  bool mono = bitCount <= 1;
  // Zeroed only when bits are given, because the copy below leaves row padding unwritten; without
  // bits FillWhite writes it all.
  auto b = NewBitmap(width, height, mono ? 1 : 32, true, bits != nullptr);
  if (!b) return nullptr;
  if (!bits) {
    FillWhite(*b);
  } else {
    // Device bitmap rows in the caller's buffer are padded to 16 bits.
    const Byte* src = static_cast<const Byte*>(bits);
    // For example, 3 pixels of 24 bits are 72 bits, rounded up to five 16-bit words or 10 bytes,
    // while 10 monochrome pixels take 2.
    int srcStride = (width * int(bitCount ? bitCount : 1) + 15) / 16 * 2;
    for (int y = 0; y < height; ++y) {
      const Byte* s = src + std::ptrdiff_t(y) * srcStride;
      if (mono) {
        std::memcpy(b->Row(y), s, size_t((width + 7) / 8));
      } else {
        DWORD* d = reinterpret_cast<DWORD*>(b->Row(y));
        for (int x = 0; x < width; ++x) {
          switch (bitCount) {
            case 32: std::memcpy(&d[x], s + 4 * x, 4); break;
            case 24: d[x] = DWORD(s[3 * x]) | DWORD(s[3 * x + 1]) << 8 | DWORD(s[3 * x + 2]) << 16; break;
            case 16: {
              DWORD v = DWORD(s[2 * x]) | DWORD(s[2 * x + 1]) << 8;
              d[x] = DWORD(Expand((v >> 10) & 31, 5)) << 16 | DWORD(Expand((v >> 5) & 31, 5)) << 8 |
                     DWORD(Expand(v & 31, 5));
              break;
            }
            // Depths without a case here, such as 4 or 8, come with no colour table to read them
            // by, so their pixels turn white.
            default: d[x] = 0xFFFFFF; break;
          }
        }
      }
    }
  }
  return static_cast<HBITMAP>(Register(std::move(b)));
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
  DC* dc = DCOf(hdc);
  if (!dc || width < 0 || height < 0) return nullptr;
  if (width == 0 || height == 0) return CreateBitmap(0, 0, 1, 1, nullptr);
  Bitmap* target = dc->Target();
  // Only a 1-bit device bitmap leads to another one; a 1-bit DIB section as target still gives 32
  // bits.
  bool mono = target && target->bpp == 1 && !target->dib;
  return CreateBitmap(width, height, 1, mono ? 1 : 32, nullptr);
}

HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* bmi, UINT usage, void** bits, void* section, DWORD offset) {
  // Cleared before anything can fail, so the caller does not keep a stale pointer after a null
  // return.
  if (bits) *bits = nullptr;
  if (section) return nullptr;  // file-mapping sections do not exist here
  auto b = NewDibBitmap(DCOf(hdc), bmi, usage, false);
  if (!b) return nullptr;
  FillWhite(*b);
  // This points into storage the bitmap object owns, so it is good only as long as the bitmap
  // exists.
  if (bits) *bits = b->bits;
  return static_cast<HBITMAP>(Register(std::move(b)));
}

UINT GetDIBColorTable(HDC hdc, UINT start, UINT count, RGBQUAD* colors) {
  DC* dc = DCOf(hdc);
  Bitmap* b = dc ? dc->s.bitmap : nullptr;
  if (!b || b->bpp > 8 || !colors) return 0;
  UINT n = 0;
  // Stops at the end of the table, so the count returned can be smaller than asked, and is 0 when
  // start lies past the end.
  for (; n < count && start + n < b->colors.size(); ++n) colors[n] = b->colors[start + n];
  return n;
}

UINT SetDIBColorTable(HDC hdc, UINT start, UINT count, const RGBQUAD* colors) {
  DC* dc = DCOf(hdc);
  Bitmap* b = dc ? dc->s.bitmap : nullptr;
  // Unlike reading, writing needs a DIB: the table of a device bitmap cannot be changed here.
  if (!b || !b->dib || b->bpp > 8 || !colors) return 0;
  UINT n = 0;
  for (; n < count && start + n < b->colors.size(); ++n) b->colors[start + n] = colors[n];
  return n;
}
