#pragma once
// Walks over the pixels of a filter's rectangle (inclusive bounds) through its row table: one row
// pointer per row, then plain pointer steps.
#include <algorithm>

#include "chart/canvas/PlotFilters.h"

inline Byte ClampByte(int V) { return Byte(std::clamp(V, 0, 255)); }

template <class F>
void ForEachPixel(const TRGBArray& Lines, const TRect& R, F&& Fn) {
  for (int y = R.top; y <= R.bottom; ++y) {
    TPlotRGB* p = Lines[size_t(y)] + R.left;
    for (int x = R.left; x <= R.right; ++x) Fn(*p++);
  }
}

// Every byte of the rectangle, blue, green and red alike.
template <class F>
void ForEachChannel(const TRGBArray& Lines, const TRect& R, F&& Fn) {
  const int n = 3 * (R.right - R.left + 1);
  for (int y = R.top; y <= R.bottom; ++y) {
    Byte* p = reinterpret_cast<Byte*>(Lines[size_t(y)] + R.left);
    for (int i = 0; i < n; ++i) p[i] = Fn(p[i]);
  }
}

// A 256-entry table applied to every byte of the rectangle.
inline void MapChannels(const TRGBArray& Lines, const TRect& R, const Byte (&Table)[256]) {
  ForEachChannel(Lines, R, [&](Byte C) { return Table[C]; });
}

// A new 24-bit bitmap of W x H (white).
inline void NewFilterBitmap(TBitmap& B, int W, int H) {
  B.SetPixelFormat(pf24bit);
  B.SetSize(W, H);
}

// Src's pixels into Dst with Src's top-left corner at (X, Y), cut to Dst; both 24-bit.
inline void CopyPixels(TBitmap& Src, TBitmap& Dst, int X, int Y) {
  const int x0 = std::max(0, X), x1 = std::min(Dst.Width(), X + Src.Width());
  const int y0 = std::max(0, Y), y1 = std::min(Dst.Height(), Y + Src.Height());
  for (int y = y0; y < y1 && x0 < x1; ++y)
    std::copy_n(static_cast<const Byte*>(Src.ScanLine(y - Y)) + 3 * (x0 - X), 3 * (x1 - x0),
                static_cast<Byte*>(Dst.ScanLine(y)) + 3 * x0);
}
