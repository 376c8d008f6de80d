// Drawing one bar: shadow, blend, the thirteen shapes flat and in 3-D, gradient, bevel and tick
// lines; which bar lies under a point; and where a bar's mark goes.
#include <algorithm>
#include <cmath>

#include "chart/chart/AxisPanel.h"
#include "chart/series/BarSeries.h"
#include "chart/axes/ChartAxis.h"
#include "chart/base/PlotHitTests.h"
#include "chart/series/SeriesMarks.h"

namespace {

// Shapes that fill their rectangle in 3-D as well as flat. The cylinder and slant cube are left
// out although their flat form is a rectangle, so they get neither the smooth shadow nor tick
// lines.
bool IsBoxStyle(TBarStyle S) { return S == bsRectangle || S == bsRectGradient || S == bsBevel; }

// In this view the callers can treat a projected face as an upright rectangle; in other 3-D views
// they project the four corners and use a polygon.
bool Orthogonal3D(TCustomAxisPanel* Chart) {
  return Chart->GetView3D() && Chart->View3DOptions()->GetOrthogonal();
}

// A relative gradient can run past either end of the colour range, and a bare cast to Byte would
// wrap: 260 would become 4 instead of 255.
Byte ClampChannel(int V) { return Byte(std::clamp(V, 0, 255)); }

}  // namespace

void TCustomBarSeries::ApplyBarPen(int Index) {
  if (!FParentChart) return;
  TCanvas3D* c = FParentChart->Canvas3D();
  // The setting is subtracted from 255, so an FDarkPen of 200 passes 55 to DarkenColor. Index -1
  // stands for no point, whose colour could not be looked up, so it falls through to the other
  // pens.
  if (FDarkPen > 0 && Index != -1)
    c->ApplyPenColor(FPen.get(), DarkenColor(PointColor(Index), 255 - FDarkPen));
  else if (FPenColorOverride != clNone)
    c->ApplyPenColor(FPen.get(), FPenColorOverride);
  else
    c->ApplyPen(FPen.get());
}

// Needs an attached chart, which supplies both the canvas and the back colour used when the brush
// colour is clDefault.
void TCustomBarSeries::ApplyBarPenBrush(TColor Colour, int Index) {
  ApplyBarPen(Index);
  const TColor back = FBrush->GetColor() == clDefault ? FParentChart->GetColor() : FBrush->GetColor();
  FParentChart->SetCanvasBrush(Colour, FBrush.get(), back);
}

// Works out the bounds once, draws the shadow with temporarily changed bounds and colours,
// restores them, then draws the bar over it.
void TCustomBarSeries::DrawPoint(int ValueIndex) {
  if (!FParentChart) return;
  CurrentBarColor = PointColor(ValueIndex);
  if (CurrentBarColor == clNone) return;
  CalcBarBounds(ValueIndex);
  if (FShadow->GetVisible() && FShadow->GetSize() != 0) {
    const TRect bar = CurrentBarRect;
    TRect& r = CurrentBarRect;
    CurrentBarColor = FShadow->GetColor();
    FPenColorOverride = FShadow->GetColor();
    const int h = FShadow->GetHorizSize(), v = FShadow->GetVertSize();
    r.left += h;
    r.right += h;
    // Only the top edge moves, so the shadow keeps the bar's foot: with a vertical offset of 5, a
    // bar from 20 to 100 gets a shadow from 25 to 100.
    if (r.top < r.bottom) r.top += v;
    else r.bottom -= v;
    TCanvas3D* c = FParentChart->Canvas3D();
    if (FShadow->GetSmooth() && IsBoxStyle(BarStyleOf(ValueIndex))) {
      // The shadow places its shape by its own offsets: hand it the shape it moves onto r.
      const TRect shape{r.left - h, r.top - v, r.right - h, r.bottom - v};
      if (!FParentChart->GetView3D()) {
        FShadow->Draw(c, shape);
      } else if (Orthogonal3D(FParentChart)) {
        FShadow->Draw(c, c->ProjectRect(shape, EndZ));
      } else {
        TPoint corners[4];
        c->ProjectCorners(shape, StartZ, corners);
        FShadow->DrawPolygon(c, TPointArray(corners, corners + 4));
      }
    } else {
      // Other shapes, and shadows that are not smooth, are made by drawing the whole bar again in
      // the shadow's colour, which keeps the outline of a cone or an arrow.
      DrawBarBlended(ValueIndex, FShadow->GetTransparency());
    }
    // All three must be reset before the real bar is drawn; otherwise it would appear at the
    // shadow's place, in the shadow's colour or with its outline.
    CurrentBarRect = bar;
    CurrentBarColor = PointColor(ValueIndex);
    FPenColorOverride = clNone;
  }
  DrawBarBlended(ValueIndex, FSeriesTransparency);
}

void TCustomBarSeries::DrawBarBlended(int Index, TPlotTransparency Transparency) {
  TCanvas3D* c = FParentChart->Canvas3D();
  TPlotBlend* blend = nullptr;
  if (Transparency > 0) {
    // The blended area has to enclose all that DrawBar paints. In 3-D that takes in the front and
    // back faces, which project to different places.
    TRect bounds = CurrentBarRect;
    if (FParentChart->GetView3D()) {
      TRect a = c->ProjectRect(CurrentBarRect, StartZ), b = c->ProjectRect(CurrentBarRect, EndZ);
      // A reversed rectangle counts as empty to UnionRect, which would then leave that face out of
      // the bounds.
      for (TRect* x : {&a, &b}) {
        if (x->left > x->right) std::swap(x->left, x->right);
        if (x->top > x->bottom) std::swap(x->top, x->bottom);
      }
      UnionRect(&bounds, &a, &b);
    }
    blend = c->BeginBlending(bounds, Transparency);
  }
  const TRect& r = CurrentBarRect;
  // Sorting the ends means a bar with top 180 and bottom 100 arrives as 100 and 180, so the shapes
  // need not handle both directions.
  DrawBar(Index, std::min(r.top, r.bottom), std::max(r.top, r.bottom));
  if (blend) c->EndBlending(blend);
}

void TCustomBarSeries::DrawBarRectangle(TColor Colour, int Left, int Top, int Right, int Bottom) {
  TCanvas3D* c = FParentChart->Canvas3D();
  if (c->Brush->GetStyle() == bsSolid) {
    const TColor fill = c->Brush->GetColor();
    // A bar without width or height has no inside to fill, so a line in the fill colour keeps it
    // visible. A clear pen would hide that line and is made solid first.
    if (Right == Left || Bottom == Top) {
      if (c->Pen->GetStyle() == psClear) c->Pen->SetStyle(psSolid);
      c->Pen->SetColor(fill);
      c->Line(Left, Top, Right, Bottom);
    } else if (Right - Left < c->Pen->GetWidth() || Bottom - Top < c->Pen->GetWidth()) {
      c->Pen->SetStyle(psSolid);
      c->Pen->SetColor(fill);
      c->Brush->SetStyle(bsClear);
    }
  }
  c->Rectangle(Left, Top, Right, Bottom);
}

void TCustomBarSeries::SetBarGradientColors(int Index) {
  // Without the relative option each bar runs from the shared start colour to its own colour,
  // whatever its value.
  if (!FGradient->GetRelative()) {
    FGradient->SetEndColor(CurrentBarColor);
    return;
  }
  TChartValueList* y = YValues();
  const double base = FUseYOrigin ? FYOrigin : y->MinValue();
  const double range = y->MaxValue() - base;
  // With nothing to relate to, the bar keeps its own colour.
  if (range == 0) {
    FGradient->SetEndColor(CurrentBarColor);
    return;
  }
  // With base 0, maximum 50 and value 25, f is 0.5, so a channel going from 0 to 200 ends at 100.
  // A value of -25 gives -100, which is clamped to 0.
  const double f = (y->Value(Index) - base) / range;
  // System colours have to become real RGB values before their channels can be split.
  const COLORREF s = ColorToRGB(FGradient->GetStartColor()), b = ColorToRGB(CurrentBarColor);
  auto channel = [&](Byte S, Byte B) { return ClampChannel(S + rnd(f * (int(B) - int(S)))); };
  FGradient->SetEndColor(TColor(RGB(channel(GetRValue(s), GetRValue(b)), channel(GetGValue(s), GetGValue(b)),
                                    channel(GetBValue(s), GetBValue(b)))));
}

void TCustomBarSeries::DrawGradientBar(int Index, const TRect& R) {
  // The end colour follows each bar; nothing else needs to know of the change.
  TNotifyEvent changed = std::move(FGradient->OnChange);
  // A moved-from handler may still hold its target, so it is cleared explicitly. It is put back at
  // the end, so an early return in between would lose it.
  FGradient->OnChange = nullptr;
  SetBarGradientColors(Index);
  TCanvas3D* c = FParentChart->Canvas3D();
  // The fill is drawn after the outline and is inset by the pen's width so as not to cover it; a
  // hidden pen needs no inset.
  const int pw = FPen->GetVisible() ? FPen->GetWidth() : 0;
  if (FParentChart->GetView3D() && !Orthogonal3D(FParentChart)) {
    TPoint p[4];
    c->ProjectCorners(R, StartZ, p);
    // The signs follow the corners from top left to top right, bottom right and bottom left,
    // moving each one inwards.
    const int dx[4] = {pw, -pw, -pw, pw}, dy[4] = {pw, pw, -pw, -pw};
    for (int i = 0; i < 4; ++i) p[i] = TPoint{p[i].x + dx[i], p[i].y + dy[i]};
    FGradient->DrawPolygon(c, TPointArray(p, p + 4));
  } else if (FParentChart->GetView3D()) {
    // Right and bottom go one pixel further than in the flat case: for edges 10 and 50 and a pen
    // of 1, this spans 11 to 50, the flat one 11 to 49.
    FGradient->Draw(c, c->ProjectRect(TRect{R.left + 1, R.top + 1, R.right + 1 - pw, R.bottom + 1 - pw}, StartZ));
  } else {
    FGradient->Draw(c, TRect{R.left + 1, R.top + 1, R.right - pw, R.bottom - pw});
  }
  FGradient->OnChange = std::move(changed);
}

void TCustomBarSeries::DrawBarBevel() {
  const bool is3D = FParentChart->GetView3D();
  // BevelFrame takes an upright rectangle, which the front face is not sure to be in a freely
  // rotated view, so no bevel is drawn there.
  if (is3D && !Orthogonal3D(FParentChart)) return;
  TCanvas3D* c = FParentChart->Canvas3D();
  TRect r = CurrentBarRect;
  if (FPen->GetVisible()) {
    const int w = FPen->GetWidth();
    // Moves the bevel inside the outline, which would otherwise be painted over.
    r = TRect{r.left + w, r.top + w, r.right - w, r.bottom - w};
    if (is3D) ++r.right, ++r.bottom;
  }
  if (is3D) r = c->ProjectRect(r, StartZ);
  c->BevelFrame(r, BrightenColor(CurrentBarColor, DarkSideAmount), DarkenColor(CurrentBarColor, DarkTopAmount),
                FBevelSize);
}

void TCustomBarSeries::DrawTickLines(int StartPos, int EndPos, TBarStyle Style) {
  TChartAxis* v = GetVertAxisObject();
  if (!FTickLines->GetVisible() || !v) return;
  FParentChart->Canvas3D()->ApplyPen(FTickLines.get());
  for (int p : v->TickPixels)
    if (StartPos < p && p < EndPos) DrawTickLine(p, Style);
}

// ---- TBarSeries -------------------------------------------------------------------------------

void TBarSeries::DrawBar(int Index, int StartPos, int EndPos) {
  // Repeated for each bar, because the rectangle and tick-line steps leave the canvas pen and
  // brush changed.
  ApplyBarPenBrush(CurrentBarColor, Index);
  const TBarStyle style = BarStyleOf(Index);
  TCanvas3D* c = FParentChart->Canvas3D();
  const bool is3D = FParentChart->GetView3D();
  const TRect& r = CurrentBarRect;
  const int cx = (r.left + r.right) / 2;
  auto arrow = [&](int From, int To) {
    const int w = r.right - r.left;
    c->Arrow(true, TPoint{cx, From}, TPoint{cx, To}, w, w / 2, MiddleZ, 50);
  };
  // Flat form of pyramids and cones. Their inverted versions swap base and apex, as the 3-D calls
  // swap StartPos and EndPos.
  auto triangle = [&](int Base, int Apex) {
    c->Polygon(TPointArray{TPoint{r.left, Base}, TPoint{cx, Apex}, TPoint{r.right, Base}});
  };
  switch (style) {
    case bsRectangle:
    case bsRectGradient:
    case bsBevel:
      if (is3D) c->Box(r.left, r.right, StartPos, EndPos, StartZ, EndZ, FDark3D);
      else DrawBarRectangle(CurrentBarColor, r.left, r.top, r.right, r.bottom);
      break;
    case bsPyramid:
      if (is3D) c->Pyramid(true, r.left, StartPos, r.right, EndPos, StartZ, EndZ, FDark3D);
      else triangle(EndPos, StartPos);
      break;
    case bsInvPyramid:
      if (is3D) c->Pyramid(true, r.left, EndPos, r.right, StartPos, StartZ, EndZ, FDark3D);
      else triangle(StartPos, EndPos);
      break;
    case bsCilinder:
      if (is3D) c->Cylinder(true, r.left, r.top, r.right, r.bottom, StartZ, EndZ, FDark3D);
      else DrawBarRectangle(CurrentBarColor, r.left, r.top, r.right, r.bottom);
      break;
    case bsEllipse:
      if (is3D) c->EllipseWithZ(r.left, r.top, r.right, r.bottom, MiddleZ);
      else c->EllipseRect(r);
      break;
    case bsArrow: arrow(EndPos, StartPos); break;
    case bsCone:
      if (is3D) c->Cone(true, r.left, StartPos, r.right, EndPos, StartZ, EndZ, FDark3D, FConeApexPercent);
      else triangle(EndPos, StartPos);
      break;
    case bsSlantCube:
      if (is3D) {
        // CylinderSides outlives this call, so the old value is put back; otherwise later
        // cylinders would be drawn with four sides too.
        const int old = CylinderSides;
        CylinderSides = 4;
        c->Cylinder(true, r.left, r.top, r.right, r.bottom, StartZ, EndZ, FDark3D);
        CylinderSides = old;
      } else {
        DrawBarRectangle(CurrentBarColor, r.left, r.top, r.right, r.bottom);
        // The middle line stands for the edge between two faces and tells the flat slant cube from
        // a plain rectangle.
        c->VertLine(cx, r.top, r.bottom);
      }
      break;
    case bsDiamond: {
      const int m = (StartPos + EndPos) / 2;
      const TPointArray p{TPoint{cx, StartPos}, TPoint{r.right, m}, TPoint{cx, EndPos}, TPoint{r.left, m}};
      if (is3D) c->PolygonWithZ(p, MiddleZ);
      else c->Polygon(p);
      break;
    }
    case bsInvArrow: arrow(StartPos, EndPos); break;
    case bsInvCone:
      if (is3D) c->Cone(true, r.left, EndPos, r.right, StartPos, StartZ, EndZ, FDark3D, FConeApexPercent);
      else triangle(StartPos, EndPos);
      break;
  }
  // Gradient and bevel go over the finished box, and the tick lines come last so that neither
  // covers them.
  if (style == bsRectGradient) DrawGradientBar(Index, TRect{r.left, StartPos, r.right, EndPos});
  else if (style == bsBevel) DrawBarBevel();
  DrawTickLines(StartPos, EndPos, style);
}

void TBarSeries::DrawTickLine(int Pos, TBarStyle Style) {
  TCanvas3D* c = FParentChart->Canvas3D();
  const TRect& r = CurrentBarRect;
  if (Style == bsArrow) {
    // Covers the middle half of the bar's width: with left 10 and right 50, w is 40 and the line
    // runs from 20 to 40.
    const int w = r.right - r.left;
    c->HorizLine3D(r.left + w / 4, r.right - w / 4, Pos, MiddleZ);
    return;
  }
  // The remaining shapes get no line, since their sides do not generally lie at the left and right
  // edges at each height.
  if (!IsBoxStyle(Style)) return;
  c->HorizLine3D(r.left, r.right, Pos, StartZ);
  if (!FParentChart->GetView3D()) return;
  // Tells from the turning direction of three projected corners which way a side faces. Both sides
  // list their corners in the same order but face opposite ways, so the right one shows when the
  // test is false and the left one when it is true.
  auto backFace = [&](int X) {
    const TPoint p[3] = {c->ProjectPoint(X, r.bottom, StartZ), c->ProjectPoint(X, r.bottom, EndZ),
                         c->ProjectPoint(X, r.top, EndZ)};
    return IsBackFace(p);
  };
  if (!backFace(r.right)) c->ZLine3D(r.right, Pos, StartZ, EndZ);
  else if (backFace(r.left)) c->ZLine3D(r.left, Pos, StartZ, EndZ);
}

bool TBarSeries::PointInBar(int Index, TPoint Point) {
  if (!FParentChart) return false;
  TCanvas3D* c = FParentChart->Canvas3D();
  const bool is3D = FParentChart->GetView3D();
  // Bounds are worked out afresh, since CurrentBarRect belongs to whichever bar was drawn last.
  const int left = ScreenX(Index), right = left + BarSize;
  if (!is3D && (Point.x < left || Point.x > right)) return false;
  TChartAxis* v = GetVertAxisObject();
  int top = ScreenY(Index), bottom = BarOriginPos(Index, v ? v->EndPixel : 0);
  // A bar that runs down from its origin has its value at the larger pixel; after the swap the
  // tests can rely on top not exceeding bottom.
  if (top > bottom) std::swap(top, bottom);
  const TBarStyle style = BarStyleOf(Index);
  if (style == bsPyramid || style == bsCone || style == bsInvPyramid || style == bsInvCone) {
    const bool inverted = style == bsInvPyramid || style == bsInvCone;
    const int base = inverted ? top : bottom, apex = inverted ? bottom : top;
    if (!is3D) return TriangleContains(Point, left, right, base, apex);
    // In 3-D the base corners lie on the front plane and the apex halfway into the depth, so the
    // projected triangle is tested against the original screen point.
    const TPoint p[3] = {c->ProjectPoint(left, base, StartZ), c->ProjectPoint((left + right) / 2, apex, MiddleZ),
                         c->ProjectPoint(right, base, StartZ)};
    return PolygonContains(Point, p, 2);
  }
  if (is3D) {
    // Maps the pixel back to the front plane, so the tests below can use unprojected bar
    // coordinates. This is why the left and right check was put off in 3-D. Point is a copy, so
    // the caller's stays unchanged.
    c->InverseProject(Point.x, Point.y, StartZ);
    if (Point.x < left || Point.x > right) return false;
  }
  if (style == bsEllipse) return EllipseContains(Point, left, top, right, bottom);
  // The horizontal check is already done in either view, so only the height remains. Arrows and
  // diamonds are hit anywhere in their surrounding rectangle.
  return top <= Point.y && Point.y <= bottom;
}

void TBarSeries::DrawMark(int ValueIndex, const AnsiString& Text, TSeriesMarkPosition& Position) {
  const int h = BarSize / 2;
  TMarksCallout* callout = FMarks->Callout();
  const int distance = callout->GetDistance();
  int l = callout->GetLength() + distance;
  TChartAxis* v = GetVertAxisObject();
  if (BarOriginPos(ValueIndex, v ? v->EndPixel : 0) < Position.ArrowStart.y) {
    // A bar that goes down has its mark below it.
    Position.ArrowStart.y += distance;
    // The negative sign turns the later subtraction into a move down that includes the mark's own
    // height: length 8, distance 2 and height 20 give -30, while a rising bar gives 10 and moves
    // up.
    l = -l - Position.Height;
  } else {
    Position.ArrowStart.y -= distance;
  }
  // Half the bar's width takes the mark and both arrow ends from the left edge to the middle: a
  // BarSize of 30 moves them 15 to the right.
  Position.TopLeft.x += h;
  Position.TopLeft.y -= l;
  Position.ArrowEnd.x += h;
  Position.ArrowEnd.y -= l;
  Position.ArrowStart.x += h;
  // Has to follow the shifts above, so that overlaps are judged by where the mark will really
  // stand, and precede the inherited call that draws it.
  if (FAutoMarkPosition) FMarks->AvoidOverlap(FirstVisible, ValueIndex, Position);
  TCustomBarSeries::DrawMark(ValueIndex, Text, Position);
}
