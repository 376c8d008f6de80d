#pragma once
// An image view on a private X server against its own back buffer, and the mouse driven there.
#include <array>
#include <string>
#include <vector>

#include "image/model/bitmap/IEBitmap.h"
#include "image/view/TIEImageView.h"
#include "support/Tools.h"
#include "support/Xvfb.h"
#include "support/XInput.h"

// How many client pixels of the view differ between the screen and the view's back buffer; -1 when
// the screen could not be read.
inline int ViewScreenDifferences(const std::string& Display, TIEImageView* V) {
  const TPoint origin = V->ClientToScreen(TPoint{0, 0});
  const Integer w = V->ClientWidth(), h = V->ClientHeight();
  const std::vector<unsigned char> shot = XScreenRGB(Display, origin.x, origin.y, w, h);
  if (shot.empty()) return -1;
  int diff = 0;
  for (Integer y = 0; y < h; ++y)
    for (Integer x = 0; x < w; ++x) {
      const TIERGBTriple p = V->BackBuffer()->GetPixel24(x, y);
      const unsigned char* s = &shot[(static_cast<std::size_t>(y) * w + x) * 3];
      diff += s[0] != p.rgbtRed || s[1] != p.rgbtGreen || s[2] != p.rgbtBlue;
    }
  return diff;
}

// The view's client area as the X server shows it: red, green, blue per pixel.
struct TViewShot {
  std::vector<unsigned char> Rgb;
  Integer Width = 0;
  TViewShot(const std::string& Display, TIEImageView* V) : Width(V->ClientWidth()) {
    const TPoint origin = V->ClientToScreen(TPoint{0, 0});
    Rgb = XScreenRGB(Display, origin.x, origin.y, V->ClientWidth(), V->ClientHeight());
  }
  std::array<int, 3> At(Integer X, Integer Y) const {
    const unsigned char* p = &Rgb[(static_cast<std::size_t>(Y) * Width + X) * 3];
    return {p[0], p[1], p[2]};
  }
};

// The window layer has taken in the X pointer's move to a client point of the view.
inline bool PointerIsAt(TIEImageView* V, Integer X, Integer Y) {
  const TPoint p = V->ClientToScreen(TPoint{X, Y});
  POINT c;
  return GetCursorPos(&c) && c.x == p.x && c.y == p.y;
}

// The window layer has taken in the press of the left button (and not yet its release).
inline bool LeftButtonHeld() { return GetKeyState(VK_LBUTTON) < 0; }

// The X pointer moved to a client point of the view (xdotool's own events).
inline bool PointerTo(TIEImageView* V, Integer X, Integer Y) {
  const TPoint p = V->ClientToScreen(TPoint{X, Y});
  return XDoTool("mousemove " + std::to_string(p.x) + " " + std::to_string(p.y));
}
