#include "platform/host/SizingCursors.h"

#include <cstdlib>

namespace {

constexpr int kSize = 32;
constexpr int kArrow = 15;  // the arrow's square, centred on the hot spot
constexpr int kHead = 6;    // how far each head reaches along its two edges

// Black: a head at each end (a right triangle whose right angle is the tip) and the shaft between
// them, in the arrow's own square from the top-left to the bottom-right.
bool Black(int x, int y) {
  if (x < 0 || y < 0 || x >= kArrow || y >= kArrow) return false;
  const int far = kArrow - 1;
  return x + y <= kHead || (far - x) + (far - y) <= kHead || std::abs(x - y) <= 1;
}

}  // namespace

TCursorBits DiagonalSizingCursor(bool nwse) {
  TCursorBits c;
  c.Width = c.Height = kSize;
  c.HotX = c.HotY = kSize / 2 - 1;
  const int origin = c.HotX - kArrow / 2;
  const int row = kSize / 8;
  c.Data.assign(static_cast<std::size_t>(row) * kSize, 0);
  c.Mask.assign(c.Data.size(), 0);
  auto black = [&](int x, int y) {
    const int ax = x - origin, ay = y - origin;
    return Black(nwse ? ax : kArrow - 1 - ax, ay);
  };
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      // A white outline one pixel wide keeps the shape visible on dark ground.
      bool near = false;
      for (int dy = -1; dy <= 1 && !near; ++dy)
        for (int dx = -1; dx <= 1 && !near; ++dx) near = black(x + dx, y + dy);
      if (!near) continue;
      const auto bit = static_cast<std::uint8_t>(0x80 >> (x % 8));
      const std::size_t at = static_cast<std::size_t>(y) * row + x / 8;
      c.Mask[at] |= bit;
      if (black(x, y)) c.Data[at] |= bit;
    }
  return c;
}
