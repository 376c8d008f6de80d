#pragma once
// Fonts made for tests and the box of the pixels that are not the background.
#include <cstring>

#include "GdiTestUtil.h"

inline HFONT MakeFont(const char* face, int height, int weight = FW_NORMAL, int escapement = 0, BYTE italic = 0,
                      BYTE quality = ANTIALIASED_QUALITY) {
  LOGFONTA lf;
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.lfEscapement = lf.lfOrientation = escapement;
  lf.lfItalic = italic;
  lf.lfQuality = quality;
  std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return CreateFontIndirectA(&lf);
}

// A font selected into a DC for the life of a scope.
struct ScopedFont {
  HDC dc;
  HFONT font;
  HGDIOBJ old;
  ScopedFont(HDC d, HFONT f) : dc(d), font(f), old(SelectObject(d, f)) {}
  ~ScopedFont() {
    SelectObject(dc, old);
    DeleteObject(font);
  }
};

// The smallest rectangle holding every pixel that differs from bg (right and bottom excluded);
// all zero when there is none.
inline RECT InkBox(const Canvas& c, COLORREF bg = RGB(255, 255, 255)) {
  RECT r{c.w, c.h, 0, 0};
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x)
      if (c.At(x, y) != bg) {
        r.left = std::min<LONG>(r.left, x), r.top = std::min<LONG>(r.top, y);
        r.right = std::max<LONG>(r.right, x + 1), r.bottom = std::max<LONG>(r.bottom, y + 1);
      }
  if (r.right == 0) r = RECT{};
  return r;
}

inline bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline std::ostream& operator<<(std::ostream& o, const RECT& r) {
  return o << "{" << r.left << "," << r.top << "," << r.right << "," << r.bottom << "}";
}
