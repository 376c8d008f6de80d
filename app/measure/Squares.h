#pragma once
// The per-kernel pixel counts of a measurement, one entry per recorded kernel in the order found.
#include <vector>

#include "platform/rtl/Types.h"

struct TSquare {
  Cardinal Total = 0;   // counted kernel pixels (red or yellow)
  Cardinal Bright = 0;  // of them yellow: at or above the recognition threshold
};
using TSquares = std::vector<TSquare>;
