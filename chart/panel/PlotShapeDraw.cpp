// Drawing the framed box of chart text elements: shadow, fill (picture, gradient or brush),
// outline, bevel, and the blend of a see-through box.
#include <algorithm>
#include <array>

#include "chart/canvas/PlotBlend.h"
#include "chart/base/PlotHitTests.h"
#include "chart/panel/PlotPanelExtended.h"

// Paints a framed box in layers: shadow, then fill, then outline, then bevel, with later layers
// covering earlier ones. A shape that is transparent or has no panel draws nothing. Fill is chosen
// in the order picture, gradient, brush. When the box is see-through, everything is drawn between
// BeginBlending and EndBlending, so the whole box is blended as one.
void TPlotCustomShape::Draw() { DrawInRect(ShapeBounds, 0, 0); }

void TPlotCustomShape::DrawInRect(const TRect& Rect, int Angle, int Z) {
  if (FTransparent || !FParent) return;
  TCanvas3D* c = FParent->Canvas3D();
  std::array<TPoint, 4> turned{};
  TRect bounds = Rect;
  // A turned box is drawn as a polygon of four corners, while bounds becomes the upright rectangle
  // around them, used for the blend area and the shadow.
  if (Angle != 0) {
    turned = RotatedCorners(Rect, Angle);
    bounds = PolygonRect(turned.data(), 4);
  }
  const TPointArray corners(turned.begin(), turned.end());
  auto outline = [&](const TRect& R) {
    if (Angle != 0) {
      TPointArray moved = corners;
      // The turned corners are shifted by the distance between R and Rect, so the same lambda
      // draws both the box and its offset shadow.
      for (auto& p : moved) p = TPoint{p.x + (R.left - Rect.left), p.y + (R.top - Rect.top)};
      c->PolygonWithZ(moved, Z);
    } else if (c->FullRotation()) {
      if (FShapeStyle == fosEllipse) c->EllipseRectWithZ(R, Z);
      else c->RectangleWithZ(R, Z);
    } else if (FShapeStyle == fosRectangle) {
      c->Rectangle(R.left, R.top, R.right, R.bottom);
    } else if (FShapeStyle == fosEllipse) {
      c->Ellipse(R.left, R.top, R.right, R.bottom);
    } else {
      c->RoundRect(R.left, R.top, R.right, R.bottom, FRoundSize, FRoundSize);
    }
  };
  TPlotBlend* blend = FTransparency != 0 ? c->BeginBlending(bounds, FTransparency) : nullptr;
  if (FShadow && FShadow->GetVisible() && FShadow->GetSize() != 0 && FBrush->GetStyle() != bsClear) {
    const bool turn = !c->FullRotation();
    if (turn) c->DisableRotation();
    if (FShapeStyle == fosEllipse) FShadow->DrawEllipse(c, bounds, Z);
    else FShadow->Draw(c, bounds, Z, FShapeStyle == fosRoundRectangle ? FRoundSize : 0);
    if (turn) c->EnableRotation();
    if (FTransparency != 0) {
      int h = FShadow->GetHorizSize(), v = FShadow->GetVertSize();
      // A visible pen widens the offset: shadow size 3 with a pen of width 1 gives 4.
      if (std::max(h, v) > 0 && FPen->GetVisible()) {
        h += FPen->GetWidth();
        v += FPen->GetWidth();
      }
      c->Pen->SetStyle(psClear);
      c->Brush->SetStyle(bsSolid);
      c->Brush->SetColor(FShadow->GetColor());
      const TRect moved{Rect.left + h, Rect.top + v, Rect.right + h, Rect.bottom + v};
      TPlotBlend* second =
          FShadow->GetTransparency() != 0 ? c->BeginBlending(moved, FShadow->GetTransparency()) : nullptr;
      outline(moved);
      if (second) c->EndBlending(second);
    }
  }
  if (FPicture && FPicture->Graphic()) {
    if (FShapeStyle == fosEllipse) c->ClipEllipse(Rect);
    else if (FShapeStyle == fosRoundRectangle) c->ClipRoundRectangle(Rect, FRoundSize);
    DrawBackPicture(FPicture.get(), FParent, Rect, 0);
    if (FShapeStyle != fosRectangle) c->RemoveClip();
    // The outline call below also fills with the current brush; clearing it keeps the picture
    // visible.
    c->Brush->SetStyle(bsClear);
  } else if (FGradient && FGradient->GetVisible()) {
    if (Angle != 0) FGradient->DrawPolygon(c, corners);
    else FGradient->Draw(c, Rect, FShapeStyle == fosRoundRectangle ? FRoundSize : 0);
    c->Brush->SetStyle(bsClear);
  } else {
    c->ApplyBrush(FBrush.get(), FColor, FBrush->GetColor());
  }
  c->ApplyPenColor(FPen.get(), FPen->GetColor());
  outline(Rect);
  // The bevel is drawn from an upright rectangle, so a turned box gets none.
  if (Angle == 0) {
    TRect r = Rect;
    DrawPanelBevel(c, FBevel, r, FBevelWidth, 0);
  }
  if (blend) {
    TBackImage* picture = Picture();
    // Filters without a graphic are applied to the blend's bitmap, so this must happen before
    // EndBlending.
    if (picture->FiltersIfAny() && picture->FiltersIfAny()->Count() > 0 && !picture->Graphic() && blend->Bitmap)
      picture->FiltersIfAny()->ApplyAll(blend->Bitmap.get());
    c->EndBlending(blend);
  }
}
