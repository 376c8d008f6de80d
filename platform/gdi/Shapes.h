#pragma once
// Pixel sets of the closed shapes, in any coordinates: ellipses and round rectangles inscribed in
// [left, right) x [top, bottom), sectors and half planes for arcs, and one-pixel outlines.
#include <climits>
#include <vector>

#include "platform/gdi/Region.h"

namespace gdi {

// Pixels whose centres lie inside the ellipse that touches the four sides of the rectangle area.
// Rows outside [rowMin, rowMax) may be left out.
Region EllipseRegion(int left, int top, int right, int bottom, int rowMin = INT_MIN, int rowMax = INT_MAX);
// Width and height are those of the ellipse that rounds the corners.
Region RoundRectRegion(int left, int top, int right, int bottom, int width, int height, int rowMin = INT_MIN,
                       int rowMax = INT_MAX);
// Pixels of r with a 4-neighbour outside r.
Region OutlineOf(const Region& r);
// Pixel centres (integer points) inside the sector of angles [a0, a0 + sweep] (radians,
// counterclockwise on screen) around (cx, cy).
Region SectorRegion(double cx, double cy, double a0, double sweep, double radius, int rowMin = INT_MIN,
                    int rowMax = INT_MAX);
// Pixels on the left of the directed line from p to q (screen orientation), within radius of p.
Region HalfPlaneRegion(double px, double py, double qx, double qy, bool left, double radius,
                       int rowMin = INT_MIN, int rowMax = INT_MAX);
// Pixels that the one-pixel line steps through (all points, last points excluded per segment);
// with a limit, only those that can fall inside it.
Region LinePixels(const std::vector<POINT>& pts, bool closed, const RECT* limit = nullptr);

}  // namespace gdi
