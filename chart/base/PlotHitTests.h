#pragma once
// Hit tests for polygons, triangles and ellipses, and the corners of a turned rectangle; used by
// bars, axis titles, shapes and marks.
#include <array>

#include "platform/forms/Graphics.h"

// Crossing rule over Points[0 .. High]; boundary points get no special treatment.
bool PolygonContains(TPoint P, const TPoint* Points, int High);
// The triangle (X0, Y0), ((X0 + X1) div 2, Y1), (X1, Y0).
bool TriangleContains(TPoint P, int X0, int X1, int Y0, int Y1);
bool EllipseContains(TPoint P, int Left, int Top, int Right, int Bottom);
// Corners (Left, Top), (Right, Top), (Right, Bottom), (Left, Bottom) turned by Angle degrees
// counter-clockwise on the screen about the rectangle's centre.
std::array<TPoint, 4> RotatedCorners(const TRect& R, int Angle);
