/*
 * Builds an 8 by 8 checkerboard brush from two system colours on the first call and returns that
 * same handle from then on, so callers must not delete it.
 */
#include "platform/ui/ScrollTrackBrush.h"

HBRUSH ScrollTrackBrush() {
  static HBRUSH brush = [] {
    BITMAPINFO bmi{};
    bmi.bmiHeader.biWidth = 8;
    bmi.bmiHeader.biHeight = -8;
    bmi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    // COLORREF keeps red in the low byte, the pixels in bits 16 to 23: 0x0000FF becomes 0xFF0000.
    auto px = [](COLORREF c) { return (Cardinal(GetRValue(c)) << 16) | (Cardinal(GetGValue(c)) << 8) | GetBValue(c); };
    auto* p = static_cast<Cardinal*>(bits);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) p[y * 8 + x] = ((x + y) & 1) ? px(GetSysColor(COLOR_3DFACE)) : px(GetSysColor(COLOR_3DHILIGHT));
    HBRUSH b = CreatePatternBrush(bmp);
    DeleteObject(bmp);
    return b;
  }();
  return brush;
}
