#pragma once
// The progress figures of the measurement's passes: Part × 100 / Whole as a whole percent, cut
// toward zero or rounded with halves to the even neighbour, computed exactly in integers. A Whole
// of 0 (a pass over a single row or a window as high as the image) gives IfEmpty.
#include "platform/rtl/Types.h"

inline int PercentTrunc(Int64 Part, Int64 Whole, int IfEmpty) {
  return Whole == 0 ? IfEmpty : static_cast<int>(Part * 100 / Whole);
}

inline int PercentRound(Int64 Part, Int64 Whole, int IfEmpty) {
  if (Whole == 0) return IfEmpty;
  const Int64 n = Part * 100, q = n / Whole, r = n % Whole;  // Part and Whole are not negative
  if (2 * r > Whole || (2 * r == Whole && (q & 1))) return static_cast<int>(q + 1);
  return static_cast<int>(q);
}
