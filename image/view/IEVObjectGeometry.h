#pragma once
// Geometry of the vector objects: distances for hit tests, the mapping of polyline points into the
// object's rectangle, polyline simplification, angles and the measured length and area of a
// polygon selection.
#include <vector>

#include "image/view/IEVObjectRecord.h"

// Distance from a point to the ellipse inscribed in (X1, Y1)-(X2, Y2), sampled as a polygon;
// Filled: 0 inside (to the spokes from the centre).
double IEDistPointEllipse(Integer PX, Integer PY, Integer X1, Integer Y1, Integer X2, Integer Y2, bool Filled);
// Bitmap pixels; 0 on (or, for filled kinds, in) the object; -1 for kind 0 and unknown kinds.
// BoxInside: a box counts as filled whatever its brush.
double DistanceToObject(const TIEVObjRecord& Rec, Integer X, Integer Y, bool BoxInside = false);
void PolylineScale(const TIEVObjRecord& Rec, double& ScaleX, double& ScaleY);
// Point i of the polyline mapped into the object's rectangle.
TPoint PolylinePointAt(const TIEVObjRecord& Rec, Integer Index, double ScaleX, double ScaleY);
void NormalizePolyline(TIEVObjRecord& Rec);
// Radial filter, then Douglas-Peucker with tolerance T (squared distances compared).
std::vector<TPoint> SimplifyPoints(const std::vector<TPoint>& Src, double T);

double AngleAtVertex(TPoint P0, TPoint P1, TPoint P2);
Integer TurnDirection(TPoint P0, TPoint P1, TPoint P2);
Integer CountAnglePoints(const std::array<TPoint, 3>& Points);
void AngleBox(const std::array<TPoint, 3>& Points, TRect& Rect);
double LineDirection(Integer X1, Integer Y1, Integer X2, Integer Y2);

// The view's polygon selection as the measuring values read it: points with X = 0xFFFFF
// separating sub-polygons, whether the user is still drawing it, and the mouse in bitmap pixels.
struct TIEVPolygonSelection {
  const TPoint* Points = nullptr;
  Integer Count = 0;
  bool Drawing = false;
  bool LiveSegment = true;
  TPoint Mouse{};
  // Set pixels of a 1-bit selection mask (used by the area without a polygon); 0 for none.
  Int64 MaskPixels = 0;
};
constexpr LONG IEV_POLY_SEPARATOR = 0xFFFFF;
double SelectionLength(const TIEVPolygonSelection& Sel, double FactorX, double FactorY);
double SelectionArea(const TIEVPolygonSelection& Sel, double FactorX, double FactorY);
