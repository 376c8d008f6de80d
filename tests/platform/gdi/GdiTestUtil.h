#pragma once
// A small 32-bit top-down surface with a memory DC, read back as text pictures: '.' white,
// '#' black, 'r' red, 'g' green, 'b' blue, '?' anything else.
#include <string>

#include "platform/gdi/Gdi.h"

struct Canvas {
  HDC dc = nullptr;
  HBITMAP bmp = nullptr;
  HGDIOBJ old = nullptr;
  DWORD* bits = nullptr;
  int w = 0, h = 0;

  Canvas(int width, int height, COLORREF fill = RGB(255, 255, 255)) : w(width), h(height) {
    BITMAPINFO bi{};
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biBitCount = 32;
    void* p = nullptr;
    dc = CreateCompatibleDC(nullptr);
    bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &p, nullptr, 0);
    bits = static_cast<DWORD*>(p);
    old = SelectObject(dc, bmp);
    Fill(fill);
  }
  ~Canvas() {
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  void Fill(COLORREF c) {
    DWORD v = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    for (int i = 0; i < w * h; ++i) bits[i] = v;
  }
  // The pixel as a COLORREF, read straight from memory.
  COLORREF At(int x, int y) const {
    DWORD v = bits[y * w + x];
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
  }
  void Put(int x, int y, COLORREF c) { bits[y * w + x] = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }
  std::string Picture() const {
    std::string s;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        switch (At(x, y)) {
          case RGB(255, 255, 255): s += '.'; break;
          case RGB(0, 0, 0): s += '#'; break;
          case RGB(255, 0, 0): s += 'r'; break;
          case RGB(0, 255, 0): s += 'g'; break;
          case RGB(0, 0, 255): s += 'b'; break;
          default: s += '?'; break;
        }
      }
      s += '\n';
    }
    return s;
  }
  int Count(COLORREF c) const {
    int n = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) n += At(x, y) == c;
    return n;
  }
};

// Joins picture rows written one per string literal line.
inline std::string Rows(std::initializer_list<const char*> rows) {
  std::string s;
  for (const char* r : rows) {
    s += r;
    s += '\n';
  }
  return s;
}
