#pragma once
// The boxes of the marks a series has placed so far in a drawing, found by where they lie: each new
// mark asks which of them its box meets, and a bar series places tens of thousands.
#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/forms/Graphics.h"

class TMarkBoxIndex {
 public:
  // Empty, for the marks from From on.
  void Reset(int From);
  int From() const { return FFrom; }
  // The marks before this one are in.
  int To() const { return FTo; }
  void SetTo(int To) { FTo = To; }
  void Add(const TRect& Box);
  // Calls Meet once with each box kept that shares pixels with Box.
  template <class F>
  void ForEachMeeting(const TRect& Box, F&& Meet) const;

 private:
  static constexpr int kCellShift = 6;  // cells of 64 x 64 pixels
  // Boxes over more cells than this are kept apart and looked at by every question.
  static constexpr std::int64_t kMostCells = 4096;
  static bool Meets(const TRect& A, const TRect& B) {
    return std::max(A.left, B.left) < std::min(A.right, B.right) && std::max(A.top, B.top) < std::min(A.bottom, B.bottom);
  }
  static std::int64_t CellKey(int X, int Y) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(static_cast<std::uint32_t>(X)) << 32 | static_cast<std::uint32_t>(Y));
  }
  int FFrom = 0, FTo = 0;
  std::unordered_map<std::int64_t, std::vector<TRect>> FCells;
  std::vector<TRect> FLarge;
};

template <class F>
void TMarkBoxIndex::ForEachMeeting(const TRect& Box, F&& Meet) const {
  for (const TRect& r : FLarge)
    if (Meets(Box, r)) Meet(r);
  if (Box.right <= Box.left || Box.bottom <= Box.top) return;
  // A box in several cells counts in the one where its common part with Box begins.
  auto look = [&](int cx, int cy, const std::vector<TRect>& boxes) {
    for (const TRect& r : boxes)
      if (Meets(Box, r) && std::max(Box.left, r.left) >> kCellShift == cx && std::max(Box.top, r.top) >> kCellShift == cy)
        Meet(r);
  };
  const int x0 = Box.left >> kCellShift, x1 = (Box.right - 1) >> kCellShift;
  const int y0 = Box.top >> kCellShift, y1 = (Box.bottom - 1) >> kCellShift;
  if ((std::int64_t{x1} - x0 + 1) * (std::int64_t{y1} - y0 + 1) > static_cast<std::int64_t>(FCells.size())) {
    for (const auto& [key, boxes] : FCells)
      look(static_cast<std::int32_t>(key >> 32), static_cast<std::int32_t>(static_cast<std::uint32_t>(key)), boxes);
    return;
  }
  for (int cy = y0; cy <= y1; ++cy)
    for (int cx = x0; cx <= x1; ++cx)
      if (const auto cell = FCells.find(CellKey(cx, cy)); cell != FCells.end()) look(cx, cy, cell->second);
}
