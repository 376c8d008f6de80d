// The chart's walls: their look and defaults, and drawing the back, side and bottom walls.
#include <cmath>

#include "chart/chart/Chart.h"
#include "chart/canvas/PlotBlend.h"
#include "platform/rtl/PropInfo.h"

// Holds the look of the chart's walls and draws them. DrawWalls paints those behind the series,
// and DrawTextElements later paints those in front, both choosing by the projected direction of
// each side. Drawing a wall follows one path: set pen and brush, work out its extent, open a blend
// if it is partly transparent, draw gradient, body and picture, and close the blend with
// EndWallBlend. CalcDepthArea takes the room for the depth and the wall thickness out of PlotRect.
DEFINE_METACLASS(TCustomChartWall)
DEFINE_METACLASS(TChartWall)
DEFINE_METACLASS(TChartBackWall)
DEFINE_METACLASS(TChartLeftWall)
DEFINE_METACLASS(TChartBottomWall)
DEFINE_METACLASS(TChartRightWall)
DEFINE_METACLASS(TChartWalls)

BEGIN_PUBLISHED_TABLE(TChartWall)
  Prop("AutoHide", &Self::GetAutoHide, &Self::SetAutoHide).Default(false),
  Prop("Brush", &Self::Brush, &Self::SetBrush),
  Prop("Color", &Self::GetColor, &Self::SetColor).WithIdents(ColorIdents()).Stored(&Self::IsColorStored),
  Prop("Dark3D", &Self::GetDark3D, &Self::SetDark3D).Default(true),
  Prop("EndPosition", &Self::GetEndPosition, &Self::SetEndPosition).Default(100),
  Prop("Gradient", &Self::Gradient, &Self::SetGradient),
  Prop("Pen", &Self::Pen, &Self::SetPen),
  Prop("Size", &Self::GetSize, &Self::SetSize).Default(0),
  Prop("StartPosition", &Self::GetStartPosition, &Self::SetStartPosition).Default(0),
  Prop("Transparency", &Self::GetTransparency, &Self::SetTransparency).Default(0),
  Prop("Transparent", &Self::GetTransparent, &Self::SetTransparent).Stored(&Self::IsTransparentStored),
  Prop("Visible", &Self::GetVisible, &Self::SetVisible).Stored(&Self::IsVisibleStored),
END_PUBLISHED_TABLE

TCustomChartWall::TCustomChartWall(TCustomPlotPanel* Chart) : TPlotCustomShape(Chart) { SetColorAndDefault(clDefault); }

// Changes the colour and its default as a pair, so a wall still in its starting colour counts as
// unaltered. The constructors of the single walls use it to replace the clDefault set by the base
// constructor.
void TCustomChartWall::SetColorAndDefault(TColor Value) {
  FColor = Value;
  DefaultColor = Value;
}

// This setter and the four below go through FParent without a test, so they need a wall that
// belongs to a chart.
void TCustomChartWall::SetAutoHide(bool Value) { FParent->SetBooleanValue(FAutoHide, Value); }
void TCustomChartWall::SetDark3D(bool Value) { FParent->SetBooleanValue(FDark3D, Value); }
void TCustomChartWall::SetEndPosition(int Value) { FParent->SetIntegerValue(FEndPosition, Value); }
void TCustomChartWall::SetSize(int Value) { FParent->SetIntegerValue(FSize, Value); }
void TCustomChartWall::SetStartPosition(int Value) { FParent->SetIntegerValue(FStartPosition, Value); }

// A clear brush or one with an image gives no plain colour to darken, so Dark3D has no effect with
// them.
bool TCustomChartWall::ShadeSides() { return FBrush->GetStyle() != bsClear && !FBrush->ImageIfAny() && FDark3D; }
// The gradient may not exist yet, and asking this way does not create it.
bool TCustomChartWall::WallHasGradient() { return FGradient && FGradient->GetVisible(); }

void TCustomChartWall::Assign(TPersistent* Source) {
  if (auto* w = dynamic_cast<TCustomChartWall*>(Source)) {
    // Stored directly rather than through the setters, so copying also works for a wall without a
    // chart.
    FAutoHide = w->FAutoHide;
    FDark3D = w->FDark3D;
    FEndPosition = w->FEndPosition;
    FSize = w->FSize;
    FStartPosition = w->FStartPosition;
  }
  TPlotCustomShape::Assign(Source);
}

TChartBackWall::TChartBackWall(TCustomPlotPanel* Chart) : TChartWall(Chart) {
  SetColorAndDefault(clSilver);
  FTransparent = true;
  TransparentDefault = true;
  // The base constructor must have made the shadow by now. As with the colour, each value is set
  // along with its default.
  FShadow->SetVisible(false);
  FShadow->StoredDefaultVisible = false;
  FShadow->SetColor(clGray);
  FShadow->StoredDefaultColor = clGray;
}
TChartLeftWall::TChartLeftWall(TCustomPlotPanel* Chart) : TChartWall(Chart) { SetColorAndDefault(TColor(0x80FFFF)); }
TChartBottomWall::TChartBottomWall(TCustomPlotPanel* Chart) : TChartWall(Chart) { SetColorAndDefault(clWhite); }
TChartRightWall::TChartRightWall(TCustomPlotPanel* Chart) : TChartWall(Chart) {
  SetColorAndDefault(clSilver);
  // The right wall is the only one that starts hidden.
  FVisible = false;
  DefaultVisible = false;
}

// The four walls belong to this object, while the chart is only pointed to.
TChartWalls::TChartWalls(TCustomPlotPanel* AChart)
    : Back(std::make_unique<TChartBackWall>(AChart)),
      Bottom(std::make_unique<TChartBottomWall>(AChart)),
      Left(std::make_unique<TChartLeftWall>(AChart)),
      Right(std::make_unique<TChartRightWall>(AChart)),
      Chart(AChart) {}

TChartWalls::~TChartWalls() = default;

void TChartWalls::Assign(TPersistent* Source) {
  auto* w = dynamic_cast<TChartWalls*>(Source);
  if (!w) {
    TPersistent::Assign(Source);
    return;
  }
  // Copies the settings into the existing walls, so pointers to them stay good and each keeps its
  // own chart.
  Back->Assign(w->Back.get());
  Bottom->Assign(w->Bottom.get());
  Left->Assign(w->Left.get());
  Right->Assign(w->Right.get());
}

// ---- drawing ----

bool TCustomChart::WallVisible3D(TCustomChartWall* Wall) {
  // Used for walls in front of the series, where AutoHide counts as hidden. DrawWalls asks only
  // GetVisible, so such a wall disappears only while it would cover the series.
  return View3DWalls && Wall->GetVisible() && !Wall->GetAutoHide();
}

// Gives the thickness by which neighbouring walls must reach further to close the corner. It is 0
// without 3D walls or when the wall is hidden, and any axis other than left, bottom and right
// stands for the back wall.
int TCustomChart::WallSizeOfAxis(TChartAxis* Axis) {
  if (!GetView3D() || !View3DWalls) return 0;
  TCustomChartWall* wall = Axis == LeftAxis     ? static_cast<TCustomChartWall*>(LeftWall())
                           : Axis == BottomAxis ? static_cast<TCustomChartWall*>(BottomWall())
                           : Axis == RightAxis  ? static_cast<TCustomChartWall*>(RightWall())
                                                : static_cast<TCustomChartWall*>(BackWall());
  return wall->GetVisible() ? wall->GetSize() : 0;
}

void TCustomChart::SetWallPenBrush(TCustomChartWall* Wall) {
  TCanvas3D* c = Canvas3D();
  c->ApplyPenColor(Wall->Pen(), Wall->Pen()->GetColor());
  // The clear brush leaves just the outline, drawn with the pen set above.
  if (Wall->GetTransparent()) c->Brush->SetStyle(bsClear);
  else SetCanvasBrush(Wall->GetColor(), Wall->Brush(), Wall->Brush()->GetColor());
}

void TCustomChart::WallVerticalRange(TCustomChartWall* Wall, int& Top, int& Bottom) {
  // Reaches down past the plot by the thickness of the bottom wall, so that no gap shows at the
  // corner.
  Bottom = PlotRect.bottom + WallSizeOfAxis(BottomAxis);
  if (Wall->GetEndPosition() != 100)
    Bottom -= rnd((100 - Wall->GetEndPosition()) * (Bottom - PlotRect.top) * 0.01);
  Top = PlotRect.top;
  // Both positions are percentages counted from the top. For a plot from 100 to 300 without bottom
  // wall thickness, a start of 25 and an end of 75 give 150 to 250.
  if (Wall->GetStartPosition() != 0) Top = PlotRect.top + rnd(Wall->GetStartPosition() * (PlotRect.bottom - PlotRect.top) * 0.01);
}

void TCustomChart::DrawBackWall() {
  TChartBackWall* wall = BackWall();
  TCanvas3D* c = Canvas3D();
  SetWallPenBrush(wall);
  int top, bottom;
  WallVerticalRange(wall, top, bottom);
  TRect r{PlotRect.left, top, PlotRect.right, bottom};
  TPlotBlend* blend = nullptr;
  const bool orthogonal = View3DOptions()->GetOrthogonal();
  if (!GetView3D()) {
    // Windows rectangles leave out their right and bottom edges, so one pixel is added. The bottom
    // gets it only when the wall runs the full height.
    ++r.right;
    if (wall->GetEndPosition() == 100) ++r.bottom;
    // The blend must be opened before anything of the wall is painted, since it covers what is
    // drawn from here until EndWallBlend.
    if (wall->GetTransparency() > 0) blend = c->BeginBlending(c->ProjectedBounds(r, ChartDepth), wall->GetTransparency());
    if (wall->Shadow() && wall->Shadow()->GetVisible() && wall->Shadow()->GetSize() != 0) wall->Shadow()->Draw(c, r);
    if (wall->WallHasGradient() && !wall->GetTransparent()) {
      wall->Gradient()->Draw(c, r);
      // The rectangle below would otherwise fill over the gradient.
      c->Brush->SetStyle(bsClear);
    }
    c->Rectangle(r.left, r.top, r.right, r.bottom);
  } else if (View3DWalls) {
    int s = wall->GetSize();
    // The thickness points away from the series, so it changes sign with the depth.
    if (ChartDepth < 0) s = -s;
    // A wall with thickness also covers the end of the left wall, closing the corner between them.
    if (wall->GetSize() > 0) r.left -= WallSizeOfAxis(LeftAxis);
    if (wall->GetTransparency() > 0) blend = c->BeginBlending(c->ProjectedBounds(r, ChartDepth), wall->GetTransparency());
    if (wall->Shadow() && wall->Shadow()->GetVisible() && wall->Shadow()->GetSize() != 0) {
      // In the orthogonal view the projected wall is still an upright rectangle. In other views it
      // is a general four-sided shape and has to be drawn as a polygon.
      if (orthogonal) {
        wall->Shadow()->Draw(c, c->ProjectRect(r, ChartDepth));
      } else {
        TPoint p[4];
        c->ProjectCorners(r, ChartDepth, p);
        wall->Shadow()->DrawPolygon(c, TPointArray(p, p + 4));
      }
    }
    if (!wall->GetTransparent() && wall->WallHasGradient()) {
      if (orthogonal) {
        wall->Gradient()->Draw(c, c->ProjectRect(r, ChartDepth));
      } else {
        TPoint p[4];
        c->ProjectCorners(r, ChartDepth, p);
        wall->Gradient()->DrawPolygon(c, TPointArray(p, p + 4));
      }
      if (!c->FullRotation()) c->Brush->SetStyle(bsClear);
    }
    // Set again because the shadow and gradient were drawn since, and the outline should not
    // depend on the pen they leave.
    c->ApplyPenColor(wall->Pen(), wall->Pen()->GetColor());
    if (wall->GetSize() < 1) c->RectangleWithZ(r, ChartDepth);
    else c->BoxRect(r, ChartDepth, ChartDepth + s, wall->ShadeSides());
  }
  // The wall's own picture takes precedence over the chart's back image.
  if (wall->PictureIfAny() && wall->PictureIfAny()->Graphic()) {
    DrawBackPicture(wall->PictureIfAny(), this, r, ChartDepth);
  } else if (HasBackImage() && BackImageIfAny()->GetInside()) {
    TRect inside = r;
    // Moves the image off the left and top lines of the outline.
    if (wall->Pen()->GetVisible()) OffsetRect(&inside, 1, 1);
    DrawBackImage(inside, ChartDepth);
  }
  EndWallBlend(wall, blend);
}

TPlotBlend* TCustomChart::BeginWallBlend(TCustomChartWall* Wall, int X, int Top, int Bottom) {
  // Nothing to do for a clear wall, or for a solid one without a gradient. A null result does not
  // mean that nothing was drawn: a solid wall's gradient is painted here too.
  if (Wall->GetTransparent() || (Wall->GetTransparency() == 0 && !Wall->WallHasGradient())) return nullptr;
  TCanvas3D* c = Canvas3D();
  // The corners go round the wall in order; swapping two would make the polygon cross itself.
  const TPointArray p{c->ProjectPoint(X, Top, 0), c->ProjectPoint(X, Top, ChartDepth),
                      c->ProjectPoint(X, Bottom, ChartDepth), c->ProjectPoint(X, Bottom, 0)};
  TPlotBlend* blend = Wall->GetTransparency() > 0 ? c->BeginBlending(PointsBoundingRect(p), Wall->GetTransparency()) : nullptr;
  if (Wall->WallHasGradient()) {
    Wall->Gradient()->DrawPolygon(c, p);
    c->Brush->SetStyle(bsClear);
  }
  return blend;
}

void TCustomChart::EndWallBlend(TCustomChartWall* Wall, TPlotBlend* Blend) {
  // Callers pass on whatever they got, so null means that no blend was opened.
  if (!Blend) return;
  TBackImage* picture = Wall->PictureIfAny();
  // The picture's filters work on the blended wall itself only when there is no graphic for them
  // to act on.
  if (picture && picture->FiltersIfAny() && picture->FiltersIfAny()->Count() > 0 && !picture->Graphic() &&
      Blend->Bitmap)
    picture->FiltersIfAny()->ApplyAll(Blend->Bitmap.get());
  Canvas3D()->EndBlending(Blend);
}

// A wall without thickness is a flat plane at X reaching back to Z1. Otherwise the box arguments
// give its sides and depth, and Z1 is not used.
void TCustomChart::DrawSideWall(TCustomChartWall* Wall, int X, int Z1, int BoxLeft, int BoxRight, int BoxZ1) {
  TCanvas3D* c = Canvas3D();
  SetWallPenBrush(Wall);
  int top, bottom;
  WallVerticalRange(Wall, top, bottom);
  TPlotBlend* blend = BeginWallBlend(Wall, X, top, bottom);
  if (Wall->GetSize() <= 0) c->VertPlane(X, top, bottom, 0, Z1);
  else c->Box(BoxLeft, BoxRight, top, bottom, 0, BoxZ1, Wall->ShadeSides());
  // The picture is stretched over the inner face and needs a TPlotCanvas3D; on other canvases it
  // is left out.
  if (Wall->PictureIfAny() && Wall->PictureIfAny()->Graphic())
    if (auto* gdi = dynamic_cast<TPlotCanvas3D*>(c))
      gdi->StretchDraw3D(TRect{0, top, ChartDepth, bottom}, Wall->PictureIfAny()->Filtered(), 0, X);
  EndWallBlend(Wall, blend);
}

void TCustomChart::DrawLeftWall() {
  if (!View3DWalls) return;
  const int x = PlotRect.left, size = LeftWall()->GetSize();
  // The box grows outwards from the plot: with the left edge at 50 and a size of 5 it fills 45 to
  // 50.
  DrawSideWall(LeftWall(), x, ChartDepth, x - size, x, ChartDepth);
}

void TCustomChart::DrawRightWall() {
  if (!RightWall()->GetVisible() || !AnySeriesUsesAxes() || !GetView3D() || !View3DWalls) return;
  const int x = PlotRect.right, size = RightWall()->GetSize();
  const int back = BackWall()->GetVisible() ? BackWall()->GetSize() : 0;
  // A thick right wall runs on past the depth of the chart to cover the end of the back wall.
  DrawSideWall(RightWall(), x, ChartDepth + 1, x, x + size, ChartDepth + back);
}

void TCustomChart::DrawBottomWall() {
  TChartBottomWall* wall = BottomWall();
  TCanvas3D* c = Canvas3D();
  SetWallPenBrush(wall);
  const int y = PlotRect.bottom + (c->FullRotation() ? 1 : 0);
  // For this wall the positions run along the depth, not the height. With a depth of 40, a start
  // of 25 and an end of 75 give 10 to 30.
  const int z0 = wall->GetStartPosition() == 0 ? 0 : rnd(wall->GetStartPosition() * ChartDepth * 0.01);
  const int z1 = wall->GetEndPosition() == 100 ? ChartDepth
                                                : ChartDepth - rnd((100 - wall->GetEndPosition()) * ChartDepth * 0.01);
  int left = PlotRect.left;
  // An AutoHide left wall on the viewer's side is not drawn, so the floor reaches out to fill the
  // place of its thickness.
  if (LeftWall()->GetVisible() && LeftWall()->GetAutoHide() && LeftSideVisible()) left -= WallSizeOfAxis(LeftAxis);
  TPlotBlend* blend = nullptr;
  if (!wall->GetTransparent()) {
    const TPointArray p{c->ProjectPoint(left, PlotRect.bottom, z0), c->ProjectPoint(PlotRect.right, PlotRect.bottom, z0),
                        c->ProjectPoint(PlotRect.right, PlotRect.bottom, z1), c->ProjectPoint(left, PlotRect.bottom, z1)};
    if (wall->GetTransparency() > 0) blend = c->BeginBlending(PointsBoundingRect(p), wall->GetTransparency());
    if (wall->WallHasGradient()) {
      wall->Gradient()->DrawPolygon(c, p);
      c->Brush->SetStyle(bsClear);
    }
  }
  if (wall->GetSize() < 1) c->HorizPlane(left, y, PlotRect.right, z0, z1);
  else c->Box(left, PlotRect.right, y, y + wall->GetSize(), z0, z1, wall->ShadeSides());
  if (wall->PictureIfAny() && wall->PictureIfAny()->Graphic())
    if (auto* gdi = dynamic_cast<TPlotCanvas3D*>(c))
      gdi->StretchDraw3D(TRect{left, z0, PlotRect.right, z1}, wall->PictureIfAny()->Filtered(), 1, y);
  EndWallBlend(wall, blend);
}

// Looks at the turning direction of three projected corners of the side plane at X. With full
// rotation the answer is fixed at true, which makes the right side count as not visible and the
// left as visible.
bool TCustomChart::SideHidden(int X) {
  TCanvas3D* c = Canvas3D();
  if (c->FullRotation()) return true;
  const int bottom = PlotRect.bottom + WallSizeOfAxis(BottomAxis);
  const int depth = BackWall()->GetSize() + ChartDepth;
  return IsBackFace(c->ProjectPoint(X, PlotRect.top, 0), c->ProjectPoint(X, bottom, 0), c->ProjectPoint(X, bottom, depth));
}

// The same corner order is seen from outside on one side of the chart and from inside on the
// other, which is why only one of these two methods negates the answer.
bool TCustomChart::RightSideVisible() { return !SideHidden(PlotRect.right); }
bool TCustomChart::LeftSideVisible() { return SideHidden(PlotRect.left); }

void TCustomChart::DrawWalls() {
  if (!AnySeriesUsesAxes()) return;
  const bool walls3D = GetView3D() && View3DWalls;
  if (walls3D && RightWall()->GetVisible() && !RightSideVisible()) DrawRightWall();
  // The back wall is drawn in the flat view as well, so this test comes before the return for
  // charts without 3D walls.
  if (View3DWalls && BackWall()->GetVisible() && !PlaneFacesViewer(ChartDepth)) DrawBackWall();
  if (!walls3D) return;
  if (LeftWall()->GetVisible() && !LeftSideVisible()) DrawLeftWall();
  if (BottomWall()->GetVisible()) DrawBottomWall();
  if (PlaneFacesViewer(0)) {
    if (TopAxis->IsVisible) TopAxis->DrawAxis(true);
    if (BottomAxis->IsVisible) BottomAxis->DrawAxis(true);
  }
}

void TCustomChart::CalcDepthArea() {
  // Must come first, as the sums below use the depths it works out.
  CalcDepthSizes();
  if (GetView3D() && View3DOptions()->GetOrthogonal() && !CustomPlotRect) {
    const int s = AnySeriesUsesAxes() ? BackWall()->GetSize() : 0;
    const int depth = std::abs(ChartDepth) + s;
    // Up to 90 degrees the depth leans to the right, beyond that to the left, and the room is
    // taken on that side. With a depth of 30, a back wall of 4 and a visible right wall of 5, the
    // right edge moves in by 34 + 6 = 40.
    if (View3DOptions()->GetOrthoAngle() <= 90) {
      PlotRect.right -= depth;
      if (RightWall()->GetVisible()) PlotRect.right -= RightWall()->GetSize() + 1;
    } else {
      PlotRect.left += depth;
      if (LeftWall()->GetVisible()) PlotRect.left += LeftWall()->GetSize() + 1;
    }
    PlotRect.top += s + std::abs(ChartDepthY);
  }
  UpdatePlotSize();
}
