#pragma once
// A set of pixels kept as horizontal bands: each band covers rows [Top, Bottom) and holds sorted,
// disjoint, non-touching spans [x1, x2). Bands are sorted, disjoint, never empty, and two touching
// bands never have the same spans, so equal pixel sets have equal representations.
#include <climits>
#include <vector>

#include "platform/gdi/GdiTypes.h"

namespace gdi {

class Region {
 public:
  struct Band {
    int Top = 0, Bottom = 0;
    std::vector<int> Xs;  // x1, x2, x1, x2 ...
    bool operator==(const Band&) const = default;
  };

  Region() = default;
  static Region FromRect(int left, int top, int right, int bottom);
  // Rows[i] holds the spans (pairs, in any order, possibly overlapping) of row top + i.
  static Region FromRows(int top, std::vector<std::vector<int>>& rows);

  static Region Combine(const Region& a, const Region& b, int mode);
  Region operator&(const Region& o) const { return Combine(*this, o, RGN_AND); }
  Region operator|(const Region& o) const { return Combine(*this, o, RGN_OR); }
  Region operator-(const Region& o) const { return Combine(*this, o, RGN_DIFF); }
  Region operator^(const Region& o) const { return Combine(*this, o, RGN_XOR); }
  bool operator==(const Region& o) const { return FBands == o.FBands; }

  void Offset(int dx, int dy);
  bool Empty() const { return FBands.empty(); }
  bool Contains(int x, int y) const;
  bool IntersectsRect(int left, int top, int right, int bottom) const;
  RECT Box() const;
  int Complexity() const;  // NULLREGION, SIMPLEREGION or COMPLEXREGION
  bool IsRect() const { return FBands.size() == 1 && FBands[0].Xs.size() == 2; }
  const std::vector<Band>& Bands() const { return FBands; }

 private:
  void AppendBand(int top, int bottom, std::vector<int>&& xs);
  std::vector<Band> FBands;
};

// Fills Rows with the spans of the polygons' interiors by the top-left rule: a pixel (x, y) is in
// when the point (x, y) is inside, or on a left or top edge. Points are in 1/16 pixel units, the
// counts list the polygons; winding selects the nonzero rule instead of even-odd.
struct FixedPoint {
  long long x = 0, y = 0;
};
constexpr int kSub = 16;
// Rows outside [rowMin, rowMax) are left out (drawing limits them to the clip box).
Region ScanPolygons(const std::vector<FixedPoint>& points, const std::vector<int>& counts, bool winding,
                    int rowMin = INT_MIN, int rowMax = INT_MAX);
Region ScanPolygons(const POINT* points, const int* counts, int polygons, bool winding, int rowMin = INT_MIN,
                    int rowMax = INT_MAX);

}  // namespace gdi
