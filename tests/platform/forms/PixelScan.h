#pragma once
// Finds where a colour (or any dark ink) was painted inside a rectangle of a top-level window.
#include <functional>

#include "platform/host/HeadlessHost.h"

struct TPixelBox {
  int Left = 1 << 30, Top = 1 << 30, Right = -1, Bottom = -1;  // Right and Bottom inclusive
  int Count = 0;
  bool Empty() const { return Count == 0; }
  int CenterX2() const { return Left + Right; }  // twice the centre, to stay in integers
  int CenterY2() const { return Top + Bottom; }
};

inline TPixelBox FindPixels(const THeadlessHost& host, HWND wnd, RECT area, const std::function<bool(COLORREF)>& Match) {
  TPixelBox box;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) {
      if (!Match(host.Pixel(wnd, x, y))) continue;
      ++box.Count;
      if (x < box.Left) box.Left = x;
      if (x > box.Right) box.Right = x;
      if (y < box.Top) box.Top = y;
      if (y > box.Bottom) box.Bottom = y;
    }
  return box;
}

inline std::function<bool(COLORREF)> IsColor(COLORREF c) {
  return [c](COLORREF p) { return p == c; };
}
// Text ink: every channel dark.
inline bool IsInk(COLORREF p) { return GetRValue(p) < 0x40 && GetGValue(p) < 0x40 && GetBValue(p) < 0x40; }
