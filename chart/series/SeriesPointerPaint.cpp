// Drawing a series pointer: its shadow, see-through blend, shape by style (flat or solid in 3-D)
// and gradient fill.
#include "chart/panel/PlotPanel.h"
#include "chart/series/ChartSeries.h"
#include "chart/series/SeriesPointer.h"

namespace {

// The sign of D turns the triangle. With Y 50, D 4 puts the base at 54 and the tip at 46, pointing
// up; D -4 puts the base at 46 and the tip at 54.
TPointArray TrianglePoints(int Left, int Right, int X, int Y, int D) {
  return {TPoint{Left, Y + D}, TPoint{Right, Y + D}, TPoint{X, Y - D}};
}

}  // namespace

void TSeriesPointer::ApplyPenBrush(TCanvas3D* Canvas, TColor Colour) {
  if (FPen->GetVisible()) {
    // A pen left at clDefault follows the point's colour; any other pen colour wins over it.
    Canvas->ApplyPenColor(FPen.get(), FPen->GetColor() == clDefault ? Colour : FPen->GetColor());
  } else {
    // A hidden pen must still be set on the canvas, or the outline would use whatever pen was
    // applied last.
    Canvas->Pen->SetStyle(psClear);
  }
  TColor BrushColour = FBrush->GetColor();
  // A default brush with a pattern takes the brush's back colour; only a solid one takes the
  // point's colour.
  if (BrushColour == clDefault) BrushColour = FBrush->GetStyle() != bsSolid ? FBrush->GetBackColor() : Colour;
  Canvas->ApplyBrush(FBrush.get(), BrushColour, Colour);
}

void TSeriesPointer::ApplyColors() {
  // The canvas comes from the parent, so without one there is nothing to prepare.
  if (!FParent) return;
  // A default brush is the series' colour, as the series draws its points; passed on as the colour
  // itself it would paint black.
  const TColor Colour = FBrush->GetColor() == clDefault && FSeries ? FSeries->SeriesColor() : FBrush->GetColor();
  ApplyPenBrush(FParent->Canvas3D(), Colour);
}

void TSeriesPointer::PaintShape(TCanvas3D* Canvas, bool Is3D, TSeriesPointerStyle Style, TColor Colour, int X, int Y,
                                int H, int V) {
  const int Left = X - H, Right = X + H, Top = Y - V, Bottom = Y + V;
  const TRect Box{Left, Top, Right, Bottom};
  const int Z0 = StartZ(), Z1 = EndZ();
  // Both the view and the pointer must be 3-D for a body with depth. With Is3D alone the shape is
  // still projected, but flat at Z0.
  const bool Solid = Is3D && FDraw3D;
  // A canvas without view options counts as orthogonal.
  const bool Orthogonal = Canvas->View3DOptions ? Canvas->View3DOptions->GetOrthogonal() : true;

  // 1. The shadow of the shapes that have one.
  if (FShadow->GetVisible() && FShadow->GetSize() != 0 &&
      (Style == psRectangle || Style == psCircle || Style == psHexagon)) {
    // The shape in step 3 is drawn with the canvas's current brush and pen, so what the caller
    // prepared is kept here and put back after the shadow.
    const TColor OldColour = Canvas->Brush->GetColor();
    const TBrushStyle OldStyle = Canvas->Brush->GetStyle();
    const TPenStyle OldPen = Canvas->Pen->GetStyle();
    if (Style == psRectangle)
      FShadow->Draw(Canvas, Box, Z0);
    else if (Style == psCircle)
      FShadow->DrawEllipse(Canvas, Box, Z0);
    else
      FShadow->DrawPolygon(Canvas, Canvas->ProjectPoints({TPoint{X, Top}, TPoint{Right, Y - V / 2},
                                                          TPoint{Right, Y + V / 2}, TPoint{X, Bottom},
                                                          TPoint{Left, Y + V / 2}, TPoint{Left, Y - V / 2}},
                                                         Z0));
    Canvas->Brush->SetColor(OldColour);
    Canvas->Brush->SetStyle(OldStyle);
    Canvas->Pen->SetStyle(OldPen);
  }

  // 2. See-through: a blend over the box (widened by the depth of a solid orthogonal shape).
  TPlotBlend* Blend = nullptr;
  if (FTransparency > 0) {
    TRect R = Box;
    // Orthogonal depth shows as a shift right and up. With Z0 0 and Z1 10 the box grows by 10 on
    // the right and 10 at the top, so the blend also covers the side and top faces.
    if (Is3D && FDraw3D && Orthogonal) {
      R.right += Z1 - Z0;
      R.top -= Z1 - Z0;
    }
    // The blend opens after the shadow and closes after the gradient, so shape and gradient turn
    // see-through together and the shadow is left out of it.
    Blend = Canvas->BeginBlending(Is3D ? Canvas->ProjectedBounds(R, Z0) : R, FTransparency);
  }

  // 3. The shape.
  auto Flat = [&](const TPointArray& P) {
    if (Is3D)
      Canvas->PolygonWithZ(P, Z0);
    else
      Canvas->Polygon(P);
  };
  auto LineAt = [&](int X0, int Y0, int X1, int Y1) {
    if (Is3D)
      Canvas->LineWithZ(X0, Y0, X1, Y1, Z0);
    else
      Canvas->Line(X0, Y0, X1, Y1);
  };
  auto Cross = [&] {
    // The end point lies one past the box: with Y 50 and V 4 the line goes from 46 to 55. The
    // other cross lines do the same, and the diagonal that runs leftwards therefore ends at Left -
    // 1.
    LineAt(X, Top, X, Bottom + 1);
    LineAt(Left, Y, Right + 1, Y);
  };
  auto DiagCross = [&] {
    LineAt(Left, Top, Right + 1, Bottom + 1);
    LineAt(Right, Top, Left - 1, Bottom + 1);
  };
  const TPointArray Diamond{TPoint{Left, Y}, TPoint{X, Top}, TPoint{Right, Y}, TPoint{X, Bottom}};
  // The upright sides run from Y - V / 2 to Y + V / 2 in whole numbers, so V 5 gives 2 up and 2
  // down. The shadow in step 1 uses the same six points and has to change with them.
  const TPointArray Hexagon{TPoint{X, Top},    TPoint{Right, Y - V / 2}, TPoint{Right, Y + V / 2},
                            TPoint{X, Bottom}, TPoint{Left, Y + V / 2},  TPoint{Left, Y - V / 2}};
  switch (Style) {
    case psRectangle:
      if (Solid)
        Canvas->Box(Left, Right, Top, Bottom, Z0, Z1, FDark3D);
      else if (Is3D)
        Canvas->RectangleWithZ(Box, Z0);
      else
        Canvas->Rectangle(Left, Top, Right + 1, Bottom + 1);
      break;
    case psCircle:
      if (Solid && Canvas->FullRotation())
        Canvas->Sphere(X, Y, (Z0 + Z1) / 2, FHorizSize);
      else if (Is3D)
        Canvas->EllipseWithZ(Left, Top, Right, Bottom, Z0);
      else
        Canvas->Ellipse(Left, Top, Right, Bottom);
      break;
    case psTriangle:
    case psDownTriangle: {
      // A negative D swaps the two heights passed to the pyramid, which turns it upside down just
      // as it does in TrianglePoints.
      const int D = Style == psTriangle ? V : -V;
      if (Solid)
        Canvas->Pyramid(true, Left, Y - D, Right, Y + D, Z0, Z1, FDark3D);
      else
        Flat(TrianglePoints(Left, Right, X, Y, D));
      break;
    }
    case psCross: Cross(); break;
    case psDiagCross: DiagCross(); break;
    case psStar:
      Cross();
      DiagCross();
      break;
    case psDiamond: Flat(Diamond); break;
    case psSmallDot:
      // The dot is a single pixel in the brush colour; H, V and the pen play no part. In 3-D it
      // sits halfway between the front and back depth.
      if (Is3D)
        Canvas->SetPixel3D(X, Y, (Z0 + Z1) / 2, Canvas->Brush->GetColor());
      else
        Canvas->SetPixel(X, Y, Canvas->Brush->GetColor());
      break;
    case psNothing: break;
    case psLeftTriangle: Flat({TPoint{Left, Y}, TPoint{Right, Top}, TPoint{Right, Bottom}}); break;
    case psRightTriangle: Flat({TPoint{Right, Y}, TPoint{Left, Top}, TPoint{Left, Bottom}}); break;
    case psHexagon: Flat(Hexagon); break;
  }

  // 4. A visible gradient fills the shape, clipped to it.
  if (FGradient->GetVisible() && Style != psNothing && Style != psSmallDot) {
    TRect R = Box;
    // The fill stops short of the right and bottom edges by the pen width, to leave the outline
    // visible: with Right 104 and a pen of 1 it ends at 103.
    if (FPen->GetVisible()) {
      R.right -= FPen->GetWidth();
      R.bottom -= FPen->GetWidth();
    }
    const TColor OldEnd = FGradient->GetEndColor();
    bool Restore = false;
    // The end colour changes only for this fill: the chart must not repaint for it.
    TCustomPlotPanel* Chart = FParent;
    const bool OldRepaint = Chart ? Chart->RepaintOnChange : false;
    if (!FullGradient) {
      if (Chart) Chart->RepaintOnChange = false;
      FGradient->SetEndColor(Colour);
      Restore = true;
    }
    // Outside an orthogonal view the projected box need not be a rectangle, so its four corners
    // are filled as a polygon.
    if (Is3D && !Orthogonal && Style != psRectangle) {
      TPoint C[4];
      Canvas->ProjectCorners(R, Z0, C);
      FGradient->DrawPolygon(Canvas, {C[0], C[1], C[2], C[3]});
    } else {
      const TRect Bounds = Is3D ? Canvas->ProjectRect(R, Z0) : R;
      // The gradient is always spread over the whole box and the clip cuts the shape out of it.
      // The points are projected at the same depth as the box so that both match, and the clip is
      // removed before anything else is drawn.
      auto Clipped = [&](const TPointArray& P) {
        const TPointArray Q = Is3D ? Canvas->ProjectPoints(P, Z0) : P;
        Canvas->ClipPolygon(Q.data(), int(Q.size()));
        FGradient->Draw(Canvas, Bounds);
        Canvas->RemoveClip();
      };
      switch (Style) {
        case psCircle:
          Canvas->ClipEllipse(Bounds);
          FGradient->Draw(Canvas, Bounds);
          Canvas->RemoveClip();
          break;
        case psDiamond: Clipped(Diamond); break;
        case psTriangle: Clipped(TrianglePoints(Left, Right, X, Y, V)); break;
        case psDownTriangle: Clipped(TrianglePoints(Left, Right, X, Y, -V)); break;
        case psLeftTriangle: Clipped({TPoint{Left, Y}, TPoint{Right, Top}, TPoint{Right, Bottom}}); break;
        case psRightTriangle: Clipped({TPoint{Right, Y}, TPoint{Left, Top}, TPoint{Left, Bottom}}); break;
        case psHexagon: Clipped(Hexagon); break;
        default: FGradient->Draw(Canvas, Bounds); break;
      }
    }
    if (Restore) {
      // The end colour goes back while RepaintOnChange is still off; in the other order this
      // change could itself ask for a repaint.
      FGradient->SetEndColor(OldEnd);
      if (Chart) Chart->RepaintOnChange = OldRepaint;
    }
  }

  // 5.
  if (Blend) Canvas->EndBlending(Blend);
}
