/*
 * Checks a packed DIB, that is header, colour table and rows in one block, and turns it into the
 * bytes of a BMP or PNG file. The public functions first run Layout, which fills a TDibLayout with
 * sizes and offsets that the later steps rely on. For BMP the block is copied behind a new 14-byte
 * file header; for PNG its rows are converted to RGB one at a time and handed to libpng. A DIB
 * that fails the checks gives false or an empty vector.
 */
#include "platform/host/DibFiles.h"

#include <png.h>

#include <csetjmp>
#include <cstdint>

namespace {

// Little-endian read without a bounds check: the caller makes sure At + 3 lies inside B.
uint32_t U32(const std::vector<Byte>& B, size_t At) {
  return uint32_t(B[At]) | uint32_t(B[At + 1]) << 8 | uint32_t(B[At + 2]) << 16 | uint32_t(B[At + 3]) << 24;
}
int32_t I32(const std::vector<Byte>& B, size_t At) { return int32_t(U32(B, At)); }
uint16_t U16(const std::vector<Byte>& B, size_t At) { return uint16_t(B[At] | B[At + 1] << 8); }

struct TDibLayout {
  uint32_t HeaderSize = 0;
  int32_t Width = 0, Height = 0;
  int Bits = 0;
  uint32_t Compression = 0;
  size_t Colours = 0;     // palette entries
  size_t BitsOffset = 0;  // from the start of the packed DIB
  size_t Stride = 0;
  uint32_t Masks[3] = {};
  // Widened to 64 bits before the sign is turned, because the lowest int32_t has no positive
  // counterpart.
  size_t Rows() const { return size_t(Height < 0 ? -int64_t(Height) : Height); }
};

// Checks every size against the bytes there are.
bool Layout(const std::vector<Byte>& B, TDibLayout& L) {
  if (B.size() < 40) return false;
  L.HeaderSize = U32(B, 0);
  if (L.HeaderSize < 40 || L.HeaderSize > B.size()) return false;
  L.Width = I32(B, 4);
  L.Height = I32(B, 8);
  L.Bits = U16(B, 14);
  L.Compression = U32(B, 16);
  const uint32_t used = U32(B, 32);
  if (L.Width <= 0 || L.Height == 0 || L.Width > 65535 || L.Height > 65535 || L.Height < -65535) return false;
  if (L.Compression != 0 && !(L.Compression == 3 && (L.Bits == 16 || L.Bits == 32))) return false;
  if (L.Bits != 1 && L.Bits != 4 && L.Bits != 8 && L.Bits != 16 && L.Bits != 24 && L.Bits != 32) return false;
  L.Colours = L.Bits <= 8 ? (used ? used : 1u << L.Bits) : 0;
  if (L.Colours > 256) return false;
  size_t masks = 0;
  if (L.Compression == 3) {
    if (L.HeaderSize == 40) masks = 12;
    if (L.HeaderSize + masks > B.size()) return false;
    // The masks are read at offset 40 either way, but only after a 40-byte header do they add 12
    // bytes in front of the pixels.
    for (int i = 0; i < 3; ++i) L.Masks[i] = U32(B, 40 + 4 * size_t(i));
  } else if (L.Bits == 16) {
    L.Masks[0] = 0x7C00, L.Masks[1] = 0x03E0, L.Masks[2] = 0x001F;
  } else if (L.Bits == 32) {
    L.Masks[0] = 0xFF0000, L.Masks[1] = 0xFF00, L.Masks[2] = 0xFF;
  }
  L.BitsOffset = L.HeaderSize + masks + 4 * L.Colours;
  // Rows are padded to 4 bytes: 5 pixels at 24 bits are 120 bits, giving 151 / 32 * 4 = 16 bytes.
  L.Stride = (size_t(L.Width) * size_t(L.Bits) + 31) / 32 * 4;
  return L.BitsOffset <= B.size() && L.Stride * L.Rows() <= B.size() - L.BitsOffset;
}

Byte Channel(uint32_t V, uint32_t Mask) {
  if (!Mask) return 0;
  int shift = 0;
  while (!(Mask >> shift & 1)) ++shift;
  const uint32_t max = Mask >> shift;
  // Stretches the field to 0..255 by its own maximum: with mask 0x7C00 the value 0x4000 is 16 of
  // 31, which gives 131, and a full field gives 255.
  return Byte(((V & Mask) >> shift) * 255 / max);
}

// One DIB row as red, green, blue bytes.
void RgbRow(const std::vector<Byte>& B, const TDibLayout& L, const Byte* Row, Byte* Out) {
  const size_t w = size_t(L.Width);
  if (L.Bits == 24) {
    for (size_t x = 0; x < w; ++x, Row += 3, Out += 3) Out[0] = Row[2], Out[1] = Row[1], Out[2] = Row[0];
    return;
  }
  for (size_t x = 0; x < w; ++x, Out += 3) {
    if (L.Bits <= 8) {
      const size_t bit = x * size_t(L.Bits);
      // The leftmost pixel sits in the highest bits. At 4 bits, pixel 1 starts at bit 4, so the
      // shift is 8 - 4 - 4 = 0 and the low half of the byte is taken.
      const unsigned index = (Row[bit / 8] >> (8 - L.Bits - bit % 8)) & ((1u << L.Bits) - 1);
      // An index past the palette comes out black instead of reading beyond it.
      const Byte* q = index < L.Colours ? B.data() + L.HeaderSize + 4 * index : nullptr;
      Out[0] = q ? q[2] : 0, Out[1] = q ? q[1] : 0, Out[2] = q ? q[0] : 0;
    } else {
      const uint32_t v = L.Bits == 16 ? uint32_t(Row[2 * x] | Row[2 * x + 1] << 8)
                                      : uint32_t(Row[4 * x]) | uint32_t(Row[4 * x + 1]) << 8 |
                                            uint32_t(Row[4 * x + 2]) << 16 | uint32_t(Row[4 * x + 3]) << 24;
      Out[0] = Channel(v, L.Masks[0]), Out[1] = Channel(v, L.Masks[1]), Out[2] = Channel(v, L.Masks[2]);
    }
  }
}

void AppendPng(png_structp Png, png_bytep Data, size_t Length) {
  auto* out = static_cast<std::vector<Byte>*>(png_get_io_ptr(Png));
  out->insert(out->end(), Data, Data + Length);
}
void NoFlush(png_structp) {}
// libpng requires that its error handler does not return; this jumps back to the setjmp in
// EncodePng, which then answers false.
void PngFailed(png_structp Png, png_const_charp) { png_longjmp(Png, 1); }
void PngWarned(png_structp, png_const_charp) {}

// Writes the rows into Out; false when libpng gives up (then Out holds no file). Nothing with a
// destructor lives in this frame past setjmp.
bool EncodePng(png_structp Png, png_infop Info, const std::vector<Byte>& B, const TDibLayout& L, Byte* RowBuffer,
               std::vector<Byte>& Out) {
  if (setjmp(png_jmpbuf(Png))) return false;
  png_set_write_fn(Png, &Out, &AppendPng, &NoFlush);
  png_set_IHDR(Png, Info, png_uint_32(L.Width), png_uint_32(L.Rows()), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // A copied scan is tens of megabytes: the quick filter and deflate level keep the other program's
  // wait to a second or two for little more size.
  png_set_filter(Png, 0, PNG_FILTER_SUB);
  png_set_compression_level(Png, 1);
  png_write_info(Png, Info);
  const size_t rows = L.Rows();
  for (size_t y = 0; y < rows; ++y) {
    // Bottom-up unless the height is negative.
    const size_t src = L.Height > 0 ? rows - 1 - y : y;
    RgbRow(B, L, B.data() + L.BitsOffset + src * L.Stride, RowBuffer);
    png_write_row(Png, RowBuffer);
  }
  png_write_end(Png, nullptr);
  return true;
}

}  // namespace

bool DibHoldsTogether(const std::vector<Byte>& PackedDib) {
  TDibLayout l;
  return Layout(PackedDib, l);
}

std::vector<Byte> BmpFileOfDib(const std::vector<Byte>& PackedDib) {
  TDibLayout l;
  if (!Layout(PackedDib, l)) return {};
  std::vector<Byte> out;
  out.reserve(14 + PackedDib.size());
  out.push_back('B'), out.push_back('M');
  auto put32 = [&](uint32_t v) {
    for (int s = 0; s < 32; s += 8) out.push_back(Byte(v >> s));
  };
  put32(uint32_t(14 + PackedDib.size()));
  put32(0);
  // Where the pixels start in the file: an 8-bit DIB with a 40-byte header and 256 colours gives
  // 14 + 40 + 1024 = 1078.
  put32(uint32_t(14 + l.BitsOffset));
  out.insert(out.end(), PackedDib.begin(), PackedDib.end());
  return out;
}

std::vector<Byte> PngOfDib(const std::vector<Byte>& PackedDib) {
  TDibLayout l;
  if (!Layout(PackedDib, l)) return {};
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, &PngFailed, &PngWarned);
  if (!png) return {};
  png_infop info = png_create_info_struct(png);
  // Both vectors live here and not in EncodePng, so a jump out of libpng skips no destructor. The
  // row holds three bytes for a pixel.
  std::vector<Byte> row(3 * size_t(l.Width)), out;
  const bool ok = info && EncodePng(png, info, PackedDib, l, row.data(), out);
  png_destroy_write_struct(&png, info ? &info : nullptr);
  // A failure midway leaves the bytes written so far, which are no usable file.
  if (!ok) out.clear();
  return out;
}
