#pragma once
// Whether a private X server shows a top-level window of ours as the window painted it: for a window
// that opens by itself somewhere (a menu, a list), read back from the screen through import. For
// test programs that link platform/ui.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/ui/HostInput.h"
#include "platform/ui/WinUser.h"
#include "support/Xvfb.h"

// Every pixel of the screen where AWnd lies is the one the window painted there.
inline bool WindowShownOnScreen(const std::string& ADisplay, HWND AWnd) {
  RECT r{};
  TSurfaceView view;
  if (!GetWindowRect(AWnd, &r) || !HostGetSurface(AWnd, view)) return false;
  const int w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0 || view.Width < w || view.Height < h) return false;
  const std::vector<unsigned char> shot = XScreenRGB(ADisplay, r.left, r.top, w, h);
  if (shot.size() != static_cast<std::size_t>(w) * h * 3) return false;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Cardinal p = view.Pixels[y * view.Stride + x];
      const unsigned char* s = &shot[(static_cast<std::size_t>(y) * w + x) * 3];
      if (s[0] != ((p >> 16) & 0xFF) || s[1] != ((p >> 8) & 0xFF) || s[2] != (p & 0xFF)) return false;
    }
  return true;
}
