// Drawing the vector objects over the view's composed layers.
#include <algorithm>
#include <cmath>

#include "image/model/viewsupport/IEGeometry.h"
#include "image/view/IEViewRound.h"
#include "image/view/IEVLineEndShape.h"
#include "image/view/IEVObjectGeometry.h"
#include "image/view/TIETextControl.h"
#include "image/view/TIEVObjectStore.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/forms/Bitmap.h"
#include "platform/forms/Canvas.h"
#include "platform/gdi/Gdi.h"
#include "platform/rtl/Numbers.h"

namespace {

// AND-s every pixel of the rectangle with the colour (a highlighter).
void AndFillRect(TIEBitmap& Target, Integer x1, Integer y1, Integer x2, Integer y2, TColor Color) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  // Both corners are inclusive, so the upper limit is the last column and row. A rectangle wholly
  // outside ends with x1 > x2 or y1 > y2, and its loops do nothing.
  x1 = std::max(x1, 0), y1 = std::max(y1, 0);
  x2 = std::min(x2, Target.GetWidth() - 1), y2 = std::min(y2, Target.GetHeight() - 1);
  const Byte r = Color & 0xFF, g = (Color >> 8) & 0xFF, b = (Color >> 16) & 0xFF;
  for (Integer y = y1; y <= y2; ++y) {
    Byte* row = Target.GetScanline(y);
    if (Target.GetPixelFormat() == ie24RGB) {
      // Rows are stored blue, green, red. A yellow of r = 255, g = 255, b = 0 keeps red and green
      // and clears blue, so dark text under the highlighter stays readable.
      for (Integer x = x1; x <= x2; ++x) row[x * 3] &= b, row[x * 3 + 1] &= g, row[x * 3 + 2] &= r;
    } else if (Target.GetBitCount() == 8) {
      // An 8-bit target is the alpha channel in the buffered pass. The colour is then a grey with
      // equal parts, so any one of them is the opacity to store.
      for (Integer x = x1; x <= x2; ++x) row[x] = r;
    }
  }
}
}  // namespace

// Factor is applied after the screen mapping, so a doubled intermediate image gets exact multiples
// of the screen positions. With ToScreen off, X is taken as a pixel of the target itself.
Integer TIEVObjectStore::MapX(Integer X, bool ToScreen, Integer Factor) {
  return (ToScreen ? ObjectsBmp2ScrX(X) : X) * Factor;
}

Integer TIEVObjectStore::MapY(Integer Y, bool ToScreen, Integer Factor) {
  return (ToScreen ? ObjectsBmp2ScrY(Y) : Y) * Factor;
}

// With ZoomObjectsWidth on, the smaller zoom counts and the result is at least 1. A pen of 3 at
// zooms 0.5 and 0.8 gives 1.5, rounded up to 2; at 0.1 it gives 0.3, raised to 1.
Integer TIEVObjectStore::ZoomedPenWidth(const TIEVObjRecord& Rec, double ZoomX, double ZoomY) const {
  if (!ZoomObjectsWidth) return Rec.PenWidth;
  return static_cast<Integer>(std::ceil(std::max(std::min(ZoomX, ZoomY) * Rec.PenWidth, 1.0)));
}

// Draws the objects in FDrawOrder, later ones over earlier ones, then the grips. Grips come last
// and go straight to the target, so no object covers them and no opacity applies to them.
void TIEVObjectStore::DrawObjectsOverlay(TIEBitmap& Target) {
  FDrawnCount = 0;
  // The platform bitmap and its canvas are taken once per pass: each taking syncs the image's rows.
  FPassTarget = &Target;
  FPassBitmap = Target.GetTBitmap();
  FPassCanvas = Target.GetCanvas();
  try {
    if (FBuffered && !FDrawOrder.empty()) {
      DrawObjectsBuffered(Target);
    } else {
      for (hobj h : FDrawOrder) DrawObject(FObjects[h], h, false, 1, nullptr, true, true, Target);
    }
    DrawSelectionGrips(*FPassCanvas);
    if (ObjectsEditingPolyline()) DrawPolylinePointDots(*FPassCanvas);
  } catch (...) {
    // DrawObject uses the cached canvas only while its target is FPassTarget. Clearing this on
    // both ways out keeps a later call from using a canvas kept from this pass.
    FPassTarget = nullptr;
    throw;
  }
  FPassTarget = nullptr;
}

// Draws one object into Target and records in DrawnBox and DrawnPenWidth the area it touched,
// which the buffered drawing reads to know what to blend. False means nothing was drawn, and the
// buffered caller then skips the object. The buffered pass may call this twice for one object, the
// second time with DrawingAlpha set and the alpha channel as Target.
bool TIEVObjectStore::DrawObject(TIEVObjRecord& o, hobj h, bool DrawingAlpha, Integer Factor, TIEBitmap* AlphaTarget,
                                 bool ToScreen, bool Clip, TIEBitmap& Target) {
  if (ObjectsDrawingOff) return false;
  double zx = ToScreen ? ObjectsZoomX() : 1, zy = ToScreen ? ObjectsZoomY() : 1;
  if (Factor > 1) zx *= Factor, zy *= Factor;
  Integer x1 = MapX(o.X1, ToScreen, Factor), y1 = MapY(o.Y1, ToScreen, Factor);
  Integer x2 = MapX(o.X2, ToScreen, Factor), y2 = MapY(o.Y2, ToScreen, Factor);
  // Position of the pixel after the last one. Enlarged, one image pixel covers several target
  // pixels: with ToScreen off, Factor 2 and X2 = 9, x2 is 18 but x2p - 1 is 19, the true right
  // edge of the picture.
  const Integer x2p = MapX(o.X2 + 1, ToScreen, Factor), y2p = MapY(o.Y2 + 1, ToScreen, Factor);
  // This writes to the record itself, so the width stays 1 after the drawing.
  if (o.Highlight) o.PenWidth = 1;
  const Integer w = ZoomedPenWidth(o, zx, zy);
  if (o.Kind == iekBITMAP) {
    if (zx != 1) x2 = x2p - 1;
    if (zy != 1) y2 = y2p - 1;
  }
  const bool pass = &Target == FPassTarget;
  TCanvas& c = pass ? *FPassCanvas : *Target.GetCanvas();
  TBitmap* platform = pass ? FPassBitmap : Target.GetTBitmap();
  c.Pen()->SetColor(o.PenColor);
  c.Pen()->SetStyle(o.PenStyle);
  c.Pen()->SetWidth(w);
  c.Pen()->SetMode(pmCopy);
  // An inverted box, so that the first point included sets both corners. It is reset before the
  // visibility test, so a hidden object keeps no area from an earlier drawing.
  o.DrawnBox = TRect{2000000000, 2000000000, -2000000000, -2000000000};
  o.DrawnPenWidth = w;
  if (!(o.Style & ievsVisible)) return false;
  TRect area = ObjectsScreenArea();
  if (ToScreen && Factor > 1) {
    // The corners were multiplied by Factor, so the screen area must be too, or the test below
    // would drop objects in the right and lower part.
    area = TRect{area.left * Factor, area.top * Factor, area.right * Factor, area.bottom * Factor};
  }
  if (!ToScreen) area = TRect{0, 0, Target.GetWidth() - 1, Target.GetHeight() - 1};
  if (Clip && !IEBoxesIntersect(x1, y1, x2, y2, area.left, area.top, area.right, area.bottom)) return false;
  const TRect destRect{x1, y1, x2, y2};
  bool handled = false;
  if (OnBeforeDrawObject) {
    OnBeforeDrawObject(ObjectsSender(), h, platform, destRect, DrawingAlpha, handled);
    // What the handler draws is unknown here, so the object's own box is counted as touched, even
    // if the handler takes over the drawing.
    IERectIncludePoint(o.DrawnBox, x1, y1);
    IERectIncludePoint(o.DrawnBox, x2, y2);
  }
  if (!handled) {
    c.Brush()->SetColor(o.BrushColor);
    c.Brush()->SetStyle(o.BrushStyle);
    switch (o.Kind) {
      case iekLINE:
      case iekLINELABEL: {
        // Above one pixel a geometric pen gives the line round ends. It is always solid, so
        // PenStyle shows only at width 1.
        if (w > 1) {
          LOGBRUSH lb;
          lb.lbStyle = BS_SOLID;
          lb.lbColor = static_cast<COLORREF>(o.PenColor);
          c.Pen()->SetHandle(ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_ROUND | PS_JOIN_ROUND, w, &lb, 0, nullptr));
        }
        // A polygon of two points runs there and back, so the last pixel is painted too; a plain
        // GDI polyline leaves it out.
        c.Polygon({TPoint{x1, y1}, TPoint{x2, y2}});
        // The end shapes are filled in the line's colour, not in the object's brush.
        c.Brush()->SetColor(o.PenColor);
        c.Brush()->SetStyle(bsSolid);
        const Integer sw = IENear(o.ShapeWidth * zx), sl = IENear(o.ShapeHeight * zy);
        DrawLineEndShape(c, x1, y1, x2, y2, o.BeginShape, sw, sl, o.DrawnBox);
        // The ends are swapped, so each shape is drawn from its own end by the same rule.
        DrawLineEndShape(c, x2, y2, x1, y1, o.EndShape, sw, sl, o.DrawnBox);
        if (o.Kind == iekLINELABEL) DrawLabel(o, c, x1, y1, x2, y2, zy);
        break;
      }
      case iekBOX:
        if (o.Highlight) {
          AndFillRect(Target, x1, y1, x2, y2, o.BrushColor);
        } else {
          // GDI leaves out the right and bottom edge, hence the + 1: for x1 = 10 and x2 = 19 the
          // outline covers columns 10 to 19.
          c.Rectangle(x1, y1, x2 + 1, y2 + 1);
        }
        break;
      case iekELLIPSE: c.Ellipse(x1, y1, x2 + 1, y2 + 1); break;
      case iekARC: {
        const double rx = (x2 - x1) / 2.0, ry = (y2 - y1) / 2.0;
        // The angles are in radians and y grows downwards. In a box from 0 to 100, an angle of 0
        // gives the point (100, 50) and pi / 2 gives (50, 100), the bottom.
        c.Arc(x1, y1, x2 + 1, y2 + 1, x1 + IENear(rx + std::cos(o.ArcStart) * rx), y1 + IENear(ry + std::sin(o.ArcStart) * ry),
              x1 + IENear(rx + std::cos(o.ArcEnd) * rx), y1 + IENear(ry + std::sin(o.ArcEnd) * ry));
        break;
      }
      case iekBITMAP: DrawObjectBitmap(o, Target, AlphaTarget, c, x1, y1, x2, y2, w); break;
      case iekTEXT: DrawText(o, h, c, x1, y1, x2, y2, zy); break;
      case iekMEMO:
        if (o.MemoHasBitmap) {
          // In the alpha pass a memo without a picture draws its crossed placeholder again, now in
          // the opacity grey.
          if (!DrawingAlpha || !HasPicture(o)) {
            DrawObjectBitmap(o, Target, AlphaTarget, c, x1, y1, x2, y2, w);
          } else {
            // The alpha pass marks the picture's place in the opacity grey; without it the picture
            // would show only under the text.
            c.Brush()->SetColor(o.PenColor);
            c.Brush()->SetStyle(bsSolid);
            c.FillRect(TRect{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1});
            c.Brush()->SetColor(o.BrushColor);
            c.Brush()->SetStyle(o.BrushStyle);
          }
        }
        // The memo being edited in place is drawn by its editor.
        if (h != ObjectsEditedObject() || h < 0) IEVDrawMemo(o, c, x1, y1, zy, DrawingAlpha);
        break;
      case iekRULER: DrawRuler(o, c, x1, y1, x2, y2, std::min(zx, zy)); break;
      case iekPOLYLINE: {
        const TRect& b = o.PolyBox;
        // A polyline whose points all coincide has no extent to scale to the object's box, so
        // nothing is drawn.
        if ((b.left != b.right || b.top != b.bottom) && o.PolyCount() > 0) {
          if (static_cast<Integer>(o.ScreenPoints.size()) != o.PolyCount()) o.ScreenPoints.resize(o.PolyCount());
          double sx, sy;
          PolylineScale(o, sx, sy);
          for (Integer i = 0; i < o.PolyCount(); ++i) {
            const TPoint m = PolylinePointAt(o, i, sx, sy);
            o.ScreenPoints[i] = TPoint{MapX(m.x, ToScreen, Factor), MapY(m.y, ToScreen, Factor)};
          }
          if (o.PolyClosed && o.BrushStyle == bsClear && w == 1 && o.PenStyle == psSolid) {
            // An unfilled outline of a one-pixel pen: the same pixels as the polygon's, closed by
            // repeating the first point, without the polygon's fill scan.
            o.ScreenPoints.push_back(o.ScreenPoints.front());
            c.Polyline(o.ScreenPoints);
            // The list must hold exactly PolyCount points again, one for each point of the object.
            o.ScreenPoints.pop_back();
          } else if (o.PolyClosed) {
            c.Polygon(o.ScreenPoints);
          } else {
            c.Polyline(o.ScreenPoints);
          }
          // DrawPolylinePointDots reads these points in plain screen pixels, so the doubling is
          // undone: 202 goes back to 101.
          if (Factor != 1)
            for (auto& p : o.ScreenPoints) p.x /= Factor, p.y /= Factor;
        }
        break;
      }
      case iekANGLE: DrawAngle(o, c, ToScreen, Factor, std::min(zx, zy)); break;
      case iekEXTENDED:
        if (o.Attached) o.Attached->Draw(platform, x1, zx, zy, DrawingAlpha, y2, x2, y1);
        break;
      default: break;
    }
    if (o.Kind != iekNONE) ++FDrawnCount;
    // Rulers and angles add their own extent while drawing, since their ticks, texts and arcs
    // reach beyond the two corners.
    if (o.Kind != iekRULER && o.Kind != iekANGLE) {
      IERectIncludePoint(o.DrawnBox, x1, y1);
      IERectIncludePoint(o.DrawnBox, x2, y2);
    }
  }
  // Runs after a handled drawing too, and the handler can tell from the last argument.
  if (OnAfterDrawObject) OnAfterDrawObject(ObjectsSender(), h, platform, destRect, DrawingAlpha, handled);
  return true;
}

// A record can name a slot that is empty, so the range and the pointer are both tested. Callers
// rely on this before they dereference the slot.
bool TIEVObjectStore::HasPicture(const TIEVObjRecord& Rec) const {
  return Rec.BitmapIndex >= 0 && Rec.BitmapIndex < static_cast<Integer>(FBitmaps.size()) &&
         FBitmaps[Rec.BitmapIndex].Bitmap;
}

void TIEVObjectStore::DrawObjectBitmap(TIEVObjRecord& o, TIEBitmap& Target, TIEBitmap* AlphaTarget, TCanvas& c,
                                       Integer x1, Integer y1, Integer x2, Integer y2, Integer w) {
  if (!HasPicture(o)) {
    // No bitmap: a crossed placeholder.
    c.Polyline({TPoint{x1, y1}, TPoint{x2, y2}});
    c.Polyline({TPoint{x2, y1}, TPoint{x1, y2}});
    // The outline is drawn over the cross, so a filled brush would wipe the cross out.
    c.Brush()->SetStyle(bsClear);
    c.Rectangle(x1, y1, x2 + 1, y2 + 1);
    return;
  }
  TIEBitmap& bitmap = *FBitmaps[o.BitmapIndex].Bitmap;
  // Corners may come in any order, but the widths and heights below need x2 >= x1 and y2 >= y1.
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (AlphaTarget) {
    // Buffered: the picture's own colours, its opacity into the alpha channel; the intermediate
    // image is blended onto the view once, afterwards.
    bitmap.StretchRectTo(Target, x1, y1, x2 - x1 + 1, y2 - y1 + 1, 0, 0, bitmap.GetWidth(), bitmap.GetHeight(), rfNone,
                         static_cast<Byte>(std::clamp(o.Opacity, 0, 255)));
  } else {
    bitmap.RenderToTIEBitmap(Target, x1, y1, x2 - x1 + 1, y2 - y1 + 1, 0, 0, bitmap.GetWidth(), bitmap.GetHeight(),
                             true, o.Opacity);
  }
  // The frame lies inside the box, drawn over the picture as four filled bars. For x1 = 10, x2 =
  // 29 and w = 3, the left bar covers 10 to 12 and the right one 27 to 29.
  if (o.BitmapFrame && w > 0) {
    c.Brush()->SetColor(o.PenColor);
    c.Brush()->SetStyle(bsSolid);
    const Integer cw = Target.GetWidth(), ch = Target.GetHeight();
    TIEBitmap* alpha = AlphaTarget ? AlphaTarget->GetAlphaChannel() : nullptr;
    auto fill = [&](Integer l, Integer t, Integer r, Integer b) {
      c.FillRect(TRect{std::max(l, 0), std::max(t, 0), std::min(r, cw), std::min(b, ch)});
      // A picture object gets no second alpha pass, so its frame must write its own opacity here.
      // The alpha fill takes inclusive corners, while the canvas leaves out the right and bottom,
      // hence the - 1.
      if (alpha) alpha->FillRect(l, t, r - 1, b - 1, 255);
    };
    fill(x1, y1, x2 + 1, y1 + w);
    fill(x1, y2 + 1 - w, x2 + 1, y2 + 1);
    fill(x1, y1, x1 + w, y2 + 1);
    fill(x2 + 1 - w, y1, x2 + 1, y2 + 1);
  }
}

// ---------------------------------------------------------------- grips

void TIEVObjectStore::SetGripImage(TPicture* Value) {
  FGripImage->Assign(Value);
  // An empty picture keeps the present GripSize. Otherwise it is half the longer side, so 16 x 12
  // gives 8.
  if (FGripImage->Graphic() != nullptr && !FGripImage->Graphic()->Empty())
    GripSize = std::max(FGripImage->Width(), FGripImage->Height()) / 2;
}

// Draws one grip centred on X, Y: the grip picture if there is one, else a square for Shape 0 and
// a diamond for other values. Shape stands between the two coordinates in the call.
void TIEVObjectStore::DrawGrip(TCanvas& c, Integer X, Integer Shape, Integer Y) {
  if (TGraphic* g = FGripImage->Graphic(); g != nullptr && !g->Empty()) {
    // A picture read into the property directly (a form description) sizes the grip here.
    GripSize = std::max(g->Width(), g->Height()) / 2;
    c.Draw(X - g->Width() / 2, Y - g->Height() / 2, g);
    return;
  }
  c.Pen()->SetColor(GripPenColor);
  c.Pen()->SetStyle(psSolid);
  c.Pen()->SetMode(pmCopy);
  c.Pen()->SetWidth(1);
  c.Brush()->SetColor(GripBrushColor);
  c.Brush()->SetStyle(bsSolid);
  if (Shape == 0) {
    c.Rectangle(X - GripSize, Y - GripSize, X + GripSize, Y + GripSize);
  } else {
    c.Polygon({TPoint{X, Y - GripSize}, TPoint{X + GripSize, Y}, TPoint{X, Y + GripSize}, TPoint{X - GripSize, Y}});
  }
}

// The right and lower limits are excluded, as in the square DrawGrip paints. With GripSize 4 and X
// = 100, columns 96 to 103 hit.
bool TIEVObjectStore::IsPointOnGrip(Integer PX, Integer PY, Integer X, Integer Y) const {
  return PX >= X - GripSize && PX < X + GripSize && PY >= Y - GripSize && PY < Y + GripSize;
}

// An angle has a grip on each of its points and nothing else. The other kinds get their two
// corners, and those that are not lines or rulers also get the remaining corners and the middles
// of the sides.
void TIEVObjectStore::DrawObjectGrips(TCanvas& c, TIEVObjRecord& o) {
  if (o.Kind == iekANGLE) {
    for (Integer i = 0; i < CountAnglePoints(o.AnglePoints); ++i)
      DrawGrip(c, MapX(o.AnglePoints[i].x, true, 1), 0, MapY(o.AnglePoints[i].y, true, 1));
    return;
  }
  const Integer x1 = MapX(o.X1, true, 1), y1 = MapY(o.Y1, true, 1), x2 = MapX(o.X2, true, 1), y2 = MapY(o.Y2, true, 1);
  DrawGrip(c, x1, 0, y1);
  DrawGrip(c, x2, 0, y2);
  if (o.Kind != iekLINE && o.Kind != iekRULER && o.Kind != iekLINELABEL) {
    const Integer mx = x1 + (x2 - x1) / 2, my = y1 + (y2 - y1) / 2;
    DrawGrip(c, x2, 0, y1);
    DrawGrip(c, x1, 0, y2);
    DrawGrip(c, mx, 0, y1);
    DrawGrip(c, mx, 0, y2);
    DrawGrip(c, x1, 0, my);
    DrawGrip(c, x2, 0, my);
  }
  if (CenterGrip) DrawGrip(c, x1 + (x2 - x1) / 2, 1, y1 + (y2 - y1) / 2);
}

void TIEVObjectStore::DrawSelectionGrips(TCanvas& c) {
  const TRect area = ObjectsScreenArea();
  for (hobj h : FSelected) {
    TIEVObjRecord* o = GetObjRecord(h);
    // A selected handle may have no record, and an object may be selected without being
    // selectable; neither shows grips.
    if (!o || !(o->Style & ievsSelectable)) continue;
    const Integer x1 = MapX(o->X1, true, 1), y1 = MapY(o->Y1, true, 1), x2 = MapX(o->X2, true, 1),
                  y2 = MapY(o->Y2, true, 1);
    if (IEBoxesIntersect(x1, y1, x2, y2, area.left, area.top, area.right, area.bottom)) DrawObjectGrips(c, *o);
  }
}

// Works only with a single selected polyline. It uses the ScreenPoints that DrawObject filled, so
// it has to run after the objects are drawn.
void TIEVObjectStore::DrawPolylinePointDots(TCanvas& c) {
  if (FSelected.size() != 1) return;
  TIEVObjRecord* o = GetObjRecord(FSelected[0]);
  if (!o || o->Kind != iekPOLYLINE) return;
  c.Brush()->SetColor(clRed);
  c.Brush()->SetStyle(bsSolid);
  c.Pen()->SetColor(clBlack);
  c.Pen()->SetStyle(psSolid);
  c.Pen()->SetMode(pmCopy);
  c.Pen()->SetWidth(1);
  for (const auto& p : o->ScreenPoints) c.Ellipse(p.x - 3, p.y - 3, p.x + 3, p.y + 3);
}
