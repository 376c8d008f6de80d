#pragma once
// Geometry routines the views and the vector objects share: line snapping, box and point tests,
// distances and angles, font styles of a LOGFONT.
#include "image/model/core/IETypes.h"
#include "platform/forms/Graphics.h"

// Moves the second point so that the line is vertical, horizontal or at 45 degrees.
void IESnapLineAngle(Integer X1, Integer Y1, Integer& X2, Integer& Y2);
// The box of (X1, Y1)-(X2, Y2) in any order overlaps the ordered box; touching edges count.
bool IEBoxesIntersect(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer BX1, Integer BY1, Integer BX2,
                      Integer BY2);
bool IEPtInBox(Integer X, Integer Y, Integer X1, Integer Y1, Integer X2, Integer Y2);
bool IEPtInBoxUnordered(Integer X, Integer Y, Integer X1, Integer Y1, Integer X2, Integer Y2);
void IERectIncludePoint(TRect& Rect, Integer X, Integer Y);
// The squares are 32-bit integers (they wrap as the callers have always had them).
double IEDistance(Integer X1, Integer Y1, Integer X2, Integer Y2);
// To the infinite line through the two points.
double IEDistPointLine(Integer PX, Integer PY, Integer X1, Integer Y1, Integer X2, Integer Y2);
// To the segment; 1,000,000 for an end point more than 45,000 away on either axis.
double IEDistPointSegment(Integer PX, Integer PY, Integer X1, Integer Y1, Integer X2, Integer Y2);
// Smallest distance to the polyline mapped to the screen as ((x - Origin) x Zoom + Offset), rounded;
// 1,000,000 for fewer than two points.
double IEDistPointPolyline(Integer PX, Integer PY, const TPoint* Points, Integer Count, Integer OriginX,
                           Integer OriginY, Integer OffsetX, Integer OffsetY, double ZoomX, double ZoomY);
Extended IEArcTan2(Extended Y, Extended X);
// ArcTan2(sqrt(1 - X^2), X); 1 and -1 both give 0.
Extended IEArcCos(Extended X);
// Angle between P1->P2 and P2->P3; 0 for a zero length or a quotient beyond 1 in magnitude.
double IEAngleBetween(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3);
TFontStyles IELogFontStyles(const LOGFONTA* Font);
