#include "XCursorShape.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <algorithm>

namespace {

// How many pixels the image's ink runs unbroken from the hot spot in the direction (DX, DY).
int Reach(const XFixesCursorImage& AImage, int DX, int DY) {
  int k = 0;
  for (;; ++k) {
    const int x = AImage.xhot + (k + 1) * DX, y = AImage.yhot + (k + 1) * DY;
    if (x < 0 || y < 0 || x >= AImage.width || y >= AImage.height) break;
    if ((AImage.pixels[y * AImage.width + x] >> 24) < 0x80) break;
  }
  return k;
}

}  // namespace

std::string XCursorShape(const std::string& ADisplay) {
  Display* d = XOpenDisplay(ADisplay.c_str());
  if (d == nullptr) return "none";
  int event = 0, error = 0;
  XFixesCursorImage* img = XFixesQueryExtension(d, &event, &error) ? XFixesGetCursorImage(d) : nullptr;
  std::string shape = "none";
  if (img != nullptr) {
    // A double arrow's shaft runs through the hot spot both ways; an arrow's tip is the hot spot.
    const struct {
      const char* Name;
      int DX, DY;
    } kAxes[] = {{"we", 1, 0}, {"ns", 0, 1}, {"nwse", 1, 1}, {"nesw", 1, -1}};
    int best = 0;
    shape = "arrow";
    for (const auto& a : kAxes) {
      const int both = std::min(Reach(*img, a.DX, a.DY), Reach(*img, -a.DX, -a.DY));
      if (both >= 4 && both > best) best = both, shape = a.Name;
    }
    XFree(img);
  }
  XCloseDisplay(d);
  return shape;
}
