// Transfers between device-independent bitmaps in the caller's memory and DCs or bitmaps. Scan
// line numbers and source y count from the bottom row in a bottom-up DIB, from the top in a
// top-down one.
#include <algorithm>
#include <cstring>

#include "platform/gdi/Blit.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/MetaRecorder.h"
#include "platform/gdi/Raster.h"

using namespace gdi;

namespace {

// A bitmap view of caller memory holding `rows` rows of the DIB that bmi describes.
bool WrapDib(DC* dc, const BITMAPINFO* bmi, UINT usage, const void* bits, int rows, Bitmap& out) {
  if (!bits || !ReadDibFormat(dc, bmi, usage, out)) return false;
  out.stride = int(((long long)out.width * out.bpp + 31) / 32 * 4);
  out.height = rows;
  out.bits = static_cast<Byte*>(const_cast<void*>(bits));
  out.dib = true;
  return rows > 0;
}

// Default colour tables for reading a bitmap out at 1, 4 or 8 bits when it has none of that size.
std::vector<RGBQUAD> DefaultTable(int bpp) {
  std::vector<RGBQUAD> t;
  if (bpp == 1) return {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}};
  static const COLORREF vga[16] = {
      RGB(0, 0, 0),     RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0), RGB(0, 0, 128),   RGB(128, 0, 128),
      RGB(0, 128, 128), RGB(128, 128, 128), RGB(192, 192, 192), RGB(255, 0, 0), RGB(0, 255, 0), RGB(255, 255, 0),
      RGB(0, 0, 255),   RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255)};
  if (bpp == 4) {
    for (COLORREF c : vga) t.push_back(RGBQUAD{GetBValue(c), GetGValue(c), GetRValue(c), 0});
    return t;
  }
  // 8 bits: a 6 x 6 x 6 colour cube, then a grey ramp.
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b) t.push_back(RGBQUAD{Byte(b * 51), Byte(g * 51), Byte(r * 51), 0});
  for (int i = 0; t.size() < 256; ++i) {
    Byte v = Byte(i * 255 / 39);
    t.push_back(RGBQUAD{v, v, v, 0});
  }
  return t;
}

}  // namespace

int StretchDIBits(HDC h, int x, int y, int w, int hh, int xs, int ys, int ws, int hs, const void* bits,
                  const BITMAPINFO* bmi, UINT usage, DWORD rop) {
  DC* dc = DCOf(h);
  if (!dc || !bmi) return 0;
  if (dc->recorder) MetaDib(*dc, x, y, w, hh, xs, ys, ws, hs, bits, bmi, usage, rop);
  int rows = bmi->bmiHeader.biHeight < 0 ? -bmi->bmiHeader.biHeight : bmi->bmiHeader.biHeight;
  Bitmap src;
  if (!WrapDib(dc, bmi, usage, bits, rows, src)) return 0;
  Axis ax = MakeAxis(dc->SX(x), w, xs, ws);
  Axis ay;
  if (src.topDown) {
    ay = MakeAxis(dc->SY(y), hh, ys, hs);
  } else {
    // Bottom-up: ys is the source rectangle's bottom row counted from the bottom of the image.
    int n = hs < 0 ? -hs : hs;
    int b0 = hs >= 0 ? ys : ys + hs + 1;
    ay = MakeAxis(dc->SY(y), hh, rows - b0 - n, n);
    if (hs < 0) ay.mirror = !ay.mirror;
  }
  TransferSource ts{&src, dc->s.bkColor};
  Transfer(*dc, ax, ay, ts, rop, dc->s.stretchMode == HALFTONE);
  return rows;
}

int SetDIBitsToDevice(HDC h, int x, int y, DWORD w, DWORD hh, int xs, int ys, UINT startScan, UINT scanLines,
                      const void* bits, const BITMAPINFO* bmi, UINT usage) {
  DC* dc = DCOf(h);
  if (!dc || !bmi || scanLines == 0) return 0;
  if (dc->recorder) MetaDibToDevice(*dc, x, y, int(w), int(hh), xs, ys, startScan, scanLines, bits, bmi, usage);
  Bitmap src;
  if (!WrapDib(dc, bmi, usage, bits, int(scanLines), src)) return 0;
  // Rows of the whole DIB (top-based) that the buffer holds, and the source rectangle's rows.
  int full = bmi->bmiHeader.biHeight < 0 ? -bmi->bmiHeader.biHeight : bmi->bmiHeader.biHeight;
  int bufTop, rectTop;
  if (src.topDown) {
    bufTop = int(startScan);
    rectTop = ys;
  } else {
    bufTop = full - int(startScan) - int(scanLines);
    rectTop = full - ys - int(hh);
  }
  // Destination rows of the rectangle that the buffer covers.
  int r0 = std::max(rectTop, bufTop), r1 = std::min(rectTop + int(hh), bufTop + int(scanLines));
  if (r1 <= r0) return int(scanLines);
  Axis ax = MakeAxis(dc->SX(x), int(w), xs, int(w));
  Axis ay = MakeAxis(dc->SY(y) + (r0 - rectTop), r1 - r0, r0 - bufTop, r1 - r0);
  // The wrapped buffer keeps the DIB's row order within itself.
  TransferSource ts{&src, dc->s.bkColor};
  Transfer(*dc, ax, ay, ts, SRCCOPY, false);
  return int(scanLines);
}

int GetDIBits(HDC h, HBITMAP hbm, UINT start, UINT lines, void* bits, BITMAPINFO* bmi, UINT usage) {
  DC* dc = DCOf(h);
  Bitmap* b = BitmapOf(hbm);
  if (!dc || !b || !bmi || bmi->bmiHeader.biSize < sizeof(BITMAPINFOHEADER)) return 0;
  BITMAPINFOHEADER& hd = bmi->bmiHeader;
  if (hd.biBitCount == 0) {
    // Describe the bitmap's own format.
    hd.biWidth = b->width;
    hd.biHeight = b->dib && b->topDown ? -b->height : b->height;
    hd.biPlanes = 1;
    hd.biBitCount = WORD(b->bpp);
    hd.biCompression = b->dib ? b->compression : BI_RGB;
    hd.biSizeImage = DWORD(((b->width * b->bpp + 31) / 32) * 4 * b->height);
    hd.biClrUsed = 0;
    return b->height;
  }
  if (hd.biWidth <= 0) hd.biWidth = b->width;
  if (hd.biHeight == 0) hd.biHeight = b->height;
  int bpp = hd.biBitCount;
  if (bpp <= 8) {
    // A palette the caller can rely on: the bitmap's own when the depth matches.
    std::vector<RGBQUAD> table = (b->bpp == bpp && !b->colors.empty()) ? b->colors : DefaultTable(bpp);
    table.resize(size_t(1) << bpp);
    if (usage == DIB_RGB_COLORS) std::memcpy(bmi->bmiColors, table.data(), table.size() * sizeof(RGBQUAD));
    hd.biClrUsed = 0;
  } else if (hd.biCompression == BI_BITFIELDS) {
    DWORD* m = reinterpret_cast<DWORD*>(bmi->bmiColors);
    if (!m[0] && !m[1] && !m[2]) {
      if (bpp == 16) { m[0] = 0xF800; m[1] = 0x07E0; m[2] = 0x001F; }
      else { m[0] = 0xFF0000; m[1] = 0x00FF00; m[2] = 0x0000FF; }
    }
  }
  Bitmap dst;
  if (!ReadDibFormat(dc, bmi, DIB_RGB_COLORS, dst)) return 0;
  hd.biSizeImage = DWORD(((dst.width * bpp + 31) / 32) * 4 * dst.height);
  if (!bits) return b->height;
  int full = dst.height;
  if (start >= UINT(full)) return 0;
  int n = int(std::min<UINT>(lines, UINT(full) - start));
  dst.stride = ((dst.width * bpp + 31) / 32) * 4;
  dst.height = n;
  dst.bits = static_cast<Byte*>(bits);
  int w = std::min(dst.width, b->width);
  const bool fast = b->Is32() && dst.Is32();
  for (int i = 0; i < n; ++i) {
    // Scan line start + i of the DIB, as a row of the bitmap from the top.
    int scan = int(start) + i;
    int by = dst.topDown ? scan : full - 1 - scan;
    int row = dst.topDown ? i : n - 1 - i;  // row in the caller's buffer, from the top of the buffer
    if (by < 0 || by >= b->height) continue;
    if (fast) {
      std::memcpy(dst.Row(row), b->Row(by), size_t(w) * 4);
      continue;
    }
    for (int x = 0; x < w; ++x) dst.WriteNative(x, row, dst.PixToNative(b->NativeToPix(b->ReadNative(x, by))));
  }
  return n;
}

int SetDIBits(HDC h, HBITMAP hbm, UINT start, UINT lines, const void* bits, const BITMAPINFO* bmi, UINT usage) {
  DC* dc = DCOf(h);
  Bitmap* b = BitmapOf(hbm);
  if (!b || !bmi || lines == 0) return 0;
  Bitmap src;
  int full = bmi->bmiHeader.biHeight < 0 ? -bmi->bmiHeader.biHeight : bmi->bmiHeader.biHeight;
  if (start >= UINT(full)) return 0;
  int n = int(std::min<UINT>(lines, UINT(full) - start));
  if (!WrapDib(dc, bmi, usage, bits, n, src)) return 0;
  int w = std::min(src.width, b->width);
  const bool fast = b->Is32() && src.Is32();
  for (int i = 0; i < n; ++i) {
    int scan = int(start) + i;
    int by = src.topDown ? scan : full - 1 - scan;
    int row = src.topDown ? i : n - 1 - i;
    if (by < 0 || by >= b->height) continue;
    if (fast) {
      std::memcpy(b->Row(by), src.Row(row), size_t(w) * 4);
      continue;
    }
    for (int x = 0; x < w; ++x) b->WriteNative(x, by, b->PixToNative(src.NativeToPix(src.ReadNative(x, row))));
  }
  return n;
}
