// What the view shows while the mouse creates an object.
#include <algorithm>

#include "image/view/IEVObjectGeometry.h"
#include "image/view/TIEVObjectStore.h"
#include "platform/forms/Canvas.h"

namespace {
// pmNot inverts whatever lies under the pen, so the same shape drawn again at the same place
// restores the pixels. The clear brush keeps boxes and ellipses from filling their inside. Callers
// put back only the pen mode; width, pen style and brush stay as set here.
void InvertingPen(TCanvas& C) {
  C.Pen()->SetMode(pmNot);
  C.Pen()->SetWidth(1);
  C.Pen()->SetStyle(psSolid);
  C.Brush()->SetStyle(bsClear);
}
}  // namespace

void TIEVObjectStore::DrawXorLine(TCanvas& C, Integer X1, Integer Y1, Integer X2, Integer Y2) {
  InvertingPen(C);
  C.MoveTo(X1, Y1);
  C.LineTo(X2, Y2);
  C.Pen()->SetMode(pmCopy);
}

void TIEVObjectStore::DrawXorBox(TCanvas& C, Integer X1, Integer Y1, Integer X2, Integer Y2) {
  InvertingPen(C);
  // A drag may run in any direction, so the corners are sorted first. The platform leaves out the
  // right and bottom edge, hence the + 1: a drag from (10,5) to (4,9) draws Rectangle(4,5,11,10).
  C.Rectangle(std::min(X1, X2), std::min(Y1, Y2), std::max(X1, X2) + 1, std::max(Y1, Y2) + 1);
  C.Pen()->SetMode(pmCopy);
}

void TIEVObjectStore::DrawXorEllipse(TCanvas& C, Integer X1, Integer Y1, Integer X2, Integer Y2) {
  InvertingPen(C);
  C.Ellipse(std::min(X1, X2), std::min(Y1, Y2), std::max(X1, X2) + 1, std::max(Y1, Y2) + 1);
  C.Pen()->SetMode(pmCopy);
}

void TIEVObjectStore::DrawRulerRubberBand(TCanvas& C, Integer X1, Integer Y1, Integer X2, Integer Y2) {
  TIEVObjRecord r;
  r.Kind = iekRULER;
  r.Font = FTemplate.Font;
  r.RulerType = FTemplate.RulerType;
  r.PenWidth = FTemplate.PenWidth;
  r.PenColor = FTemplate.PenColor;
  r.MeasureUnit = FTemplate.MeasureUnit;
  DrawRuler(r, C, X1, Y1, X2, Y2, std::min(ObjectsZoomX(), ObjectsZoomY()));
}

void TIEVObjectStore::DrawAngleRubberBand(TCanvas& C, const std::array<TPoint, 3>& Points, TPoint MouseBitmap) {
  TIEVObjRecord r;
  r.Kind = iekANGLE;
  r.Font = FTemplate.Font;
  r.PenWidth = FTemplate.PenWidth;
  r.PenColor = FTemplate.PenColor;
  r.AnglePoints = Points;
  const Integer placed = CountAnglePoints(Points);
  // The count of placed points is also the index of the next one: with one placed, the mouse
  // stands in for Points[1]. With three placed the mouse is ignored.
  if (placed < 3) r.AnglePoints[placed] = MouseBitmap;
  DrawAngle(r, C, true, 1, std::min(ObjectsZoomX(), ObjectsZoomY()));
}
