#pragma once
// The diagonal sizing cursors, drawn by the host itself: the X cursor font has no diagonal double
// arrow, and SDL's stand-ins (the corner shapes) point away from the corner being dragged.
#include <cstdint>
#include <vector>

struct TCursorBits {
  int Width = 0, Height = 0;
  int HotX = 0, HotY = 0;
  // Rows of Width / 8 bytes, most significant bit first: Data 1 is black, Mask 1 is drawn (a drawn
  // pixel with Data 0 is white).
  std::vector<std::uint8_t> Data, Mask;
};

// The double arrow from the top-left to the bottom-right corner (`nwse`), or from the top-right to
// the bottom-left.
TCursorBits DiagonalSizingCursor(bool nwse);
