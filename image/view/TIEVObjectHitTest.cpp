// Finding the object under a point, and simplifying polylines.
#include "image/model/viewsupport/IEGeometry.h"
#include "image/view/IEVObjectGeometry.h"
#include "image/view/TIEVObjectStore.h"

hobj TIEVObjectStore::FindObjectAt(Integer X, Integer Y, bool OnlySelectable, double& Distance) {
  const TRect v = ObjectsVisibleArea();
  double best = 2147483647.0;
  hobj result = IEV_NONE;
  for (auto it = FDrawOrder.rbegin(); it != FDrawOrder.rend(); ++it) {
    const TIEVObjRecord& r = FObjects[*it];
    if (!(r.Style & ievsVisible)) continue;
    if (OnlySelectable && !(r.Style & ievsSelectable)) continue;
    if (!IEBoxesIntersect(r.X1, r.Y1, r.X2, r.Y2, v.left, v.top, v.right, v.bottom)) continue;
    const double d = DistanceToObject(r, X, Y, BoxInside);
    // Strictly smaller: on equal distances the upper object stays.
    if (d < best) {
      best = d;
      result = *it;
    }
  }
  Distance = best;
  if (MaxSelectionDistance >= 0 && result != IEV_NONE && best > MaxSelectionDistance * ObjectsBitmapPerScreen())
    return IEV_NONE;
  return result;
}

void TIEVObjectStore::SimplifyPolyline(hobj h, Integer MaxPoints) {
  TIEVObjRecord& rec = ObjRecord(h);
  if (rec.Kind == iekPOLYLINE && !rec.PolyPoints.empty()) {
    double t = 0.1;
    while (true) {
      double sx, sy;
      PolylineScale(rec, sx, sy);
      std::vector<TPoint> mapped(rec.PolyPoints.size());
      for (Integer i = 0; i < rec.PolyCount(); ++i) mapped[i] = PolylinePointAt(rec, i, sx, sy);
      SetObjPolylinePoints(h, SimplifyPoints(mapped, t));
      t += 0.1;
      // Two points are as far as the filter goes: a smaller MaxPoints would loop for ever.
      if (rec.PolyCount() <= MaxPoints || rec.PolyCount() <= 2) break;
    }
  }
  ObjectsRepaint();
}
