// The operations the 3-D interface implements over its virtual ones.
#include "chart/canvas/Canvas3D.h"

DEFINE_METACLASS(TCanvas3D)

void TCanvas3D::AssignSettings(TCanvas3D* Source) {
  SetMonochrome(Source->GetMonochrome());
  // Copies the pointer, not the options, so both canvases then share one options object.
  View3DOptions = Source->View3DOptions;
}

void TCanvas3D::HorizLine3D(int Left, int Right, int Y, int Z) {
  MoveTo3D(Left, Y, Z);
  LineTo3D(Right, Y, Z);
}

void TCanvas3D::VertLine3D(int X, int Top, int Bottom, int Z) {
  MoveTo3D(X, Top, Z);
  LineTo3D(X, Bottom, Z);
}

void TCanvas3D::ZLine3D(int X, int Y, int Z0, int Z1) {
  MoveTo3D(X, Y, Z0);
  LineTo3D(X, Y, Z1);
}

// Calls nest: only the outermost one enters flat mode, and it does so while the count is still 0.
void TCanvas3D::DisableRotation() {
  if (RotationDisabled == 0) EnterFlat();
  ++RotationDisabled;
}

// Must pair with an earlier DisableRotation; only the call that brings the count back to 0 leaves
// flat mode.
void TCanvas3D::EnableRotation() {
  --RotationDisabled;
  if (RotationDisabled == 0) LeaveFlat();
}

void TCanvas3D::LineWithZ(int X0, int Y0, int X1, int Y1, int Z) {
  MoveTo3D(X0, Y0, Z);
  LineTo3D(X1, Y1, Z);
}

// Projects first and then uses the plain 2-D pen, so a line may join points of different depths,
// as ZLine3D does.
void TCanvas3D::MoveTo3D(int X, int Y, int Z) { MoveToPoint(ProjectPoint(X, Y, Z)); }
void TCanvas3D::LineTo3D(int X, int Y, int Z) { LineToPoint(ProjectPoint(X, Y, Z)); }

void TCanvas3D::PolygonWithZ(const TPointArray& Points, int Z) { Polygon(ProjectPoints(Points, Z)); }
void TCanvas3D::PolylineWithZ(const TPointArray& Points, int Z) { Polyline(ProjectPoints(Points, Z)); }

TPointArray TCanvas3D::ProjectPoints(const TPointArray& Points, int Z) {
  TPointArray out(Points.size());
  for (size_t i = 0; i < Points.size(); ++i) out[i] = ProjectPoint(Points[i].x, Points[i].y, Z);
  return out;
}

// Projects just two opposite corners, so the result matches the drawn shape only while the sides
// stay parallel to the screen axes. Nothing reorders the edges either, so left may exceed right.
TRect TCanvas3D::ProjectRect(const TRect& R, int Z) {
  TPoint a = ProjectPoint(R.left, R.top, Z), b = ProjectPoint(R.right, R.bottom, Z);
  return TRect{a.x, a.y, b.x, b.y};
}

// The corners run round the outline from top left through top right, so they can be used directly
// as a polygon.
void TCanvas3D::ProjectCorners(const TRect& R, int Z, TPoint (&Corners)[4]) {
  Corners[0] = ProjectPoint(R.left, R.top, Z);
  Corners[1] = ProjectPoint(R.right, R.top, Z);
  Corners[2] = ProjectPoint(R.right, R.bottom, Z);
  Corners[3] = ProjectPoint(R.left, R.bottom, Z);
}

// Takes all four corners into account, so it also covers a rectangle that projects to a slanted
// shape.
TRect TCanvas3D::ProjectedBounds(const TRect& R, int Z) {
  TPoint c[4];
  ProjectCorners(R, Z, c);
  return PolygonRect(c, 4);
}
