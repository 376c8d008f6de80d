#pragma once
// The shapes the clip-region effects reveal the to-image through. Each builder returns a new region
// that the caller deletes; a shape the platform refuses comes back as an empty region, so a missing
// region never leaves a draw unclipped.
#include "platform/forms/Graphics.h"
#include "platform/gdi/GdiTypes.h"

// Bars 5 pixels thick every 10 pixels grown to the extents X (across) and Y (down). Kinds: 0 none,
// 1 from the far edge, 2 from the near edge, 3 alternate bars from both edges, 4 near edge first then
// far edge, 5 far edge first then near edge. A bar within Snap of the full side jumps to it.
HRGN BarsRegion(Integer X, Integer Y, Integer W, Integer H, Integer Snap, Integer KindH, Integer KindV);
// Overlapping strips 5 pixels apart with a random ragged front. Kinds: 0 none, 1 from the far edge,
// 2 from the near edge, 3 outward from the centre line, 4 inward from both edges.
HRGN ShredRegion(Integer X, Integer Y, Integer W, Integer H, Integer KindH, Integer KindV);
// A solid band with random square specks ahead of its front. Kinds: 0 none, 1 from the far edge,
// any other from the near edge.
HRGN SpeckleRegion(Integer X, Integer Y, Integer W, Integer H, Integer KindH, Integer KindV);
HRGN TriangleRegion(Integer x0, Integer y0, Integer x1, Integer y1, Integer x2, Integer y2);
// A fan of N points on the circle of Radius about (X, Y) from angle A0 towards A1, with the centre.
HRGN SectorRegion(Integer X, Integer Y, Integer Radius, Extended A0, Extended A1, Integer N);
// Turns Points[0..HighIndex] about (CX, CY); a positive angle turns clockwise on the screen.
void RotatePoints(TPoint* Points, Integer HighIndex, Integer CX, Integer CY, Extended Angle);

// Joins many small regions. The result is the plain union; the parts are merged pairwise, so a
// region of some thousands of rectangles costs what a few of its copies do, not thousands.
class TRegionJoin {
 public:
  TRegionJoin() = default;
  TRegionJoin(const TRegionJoin&) = delete;
  TRegionJoin& operator=(const TRegionJoin&) = delete;
  ~TRegionJoin();
  // Takes ownership of Region (nil is ignored).
  void Add(HRGN Region);
  void AddRect(Integer Left, Integer Top, Integer Right, Integer Bottom);
  // The union (empty when nothing was added); the caller deletes it.
  HRGN Take();

 private:
  std::vector<HRGN> FParts;
};
