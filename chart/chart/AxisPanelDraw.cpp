// The axis panel's picture: the fixed drawing order, Z orders and depth, the room and ranges of the
// axes, the series drawn in depth order, and the chart's clip box.
#include <algorithm>

#include "chart/chart/AxisPanel.h"
#include "chart/series/ChartSeries.h"
#include "chart/series/SeriesMarks.h"

// Makes one picture in two phases: positions and ranges are worked out first, then walls, axes,
// series and texts are painted over one another. DrawPicture holds the order and calls the steps,
// which pass results on through fields: CalcZOrders sets HighestZOrder, the depth sizes multiply
// by it, and the clip box and projection read ChartDepth. CalcAxesRect shrinks PlotRect and
// ApplyAxisMargins then adjusts the ranges inside it, so neither can move earlier.
void TCustomAxisPanel::DrawContents(const TRect& Rect) {
  // Setters used while drawing (LabelStep writes Increment) must not invalidate the window; the
  // flag comes back however the drawing ends, or one failed draw would freeze the chart.
  const bool repaint = RepaintOnChange;
  RepaintOnChange = false;
  try {
    DrawPicture(Rect);
  } catch (...) {
    RepaintOnChange = repaint;
    throw;
  }
  RepaintOnChange = repaint;
}

void TCustomAxisPanel::DrawPicture(const TRect& Rect) {
  TCanvas3D* c = Canvas3D();
  CalcRotationInverted();
  if (!c->FullRotation()) DrawPanelBackground(Rect);
  BroadcastToolStage(ctsBeforeDraw);
  FireBeforeDrawChart();
  for (int i = 0; i < SeriesCount(); ++i)
    if (SeriesAt(i)->GetActive()) SeriesAt(i)->BeforeChartDraw();
  if (!c->FullRotation()) DrawTextElements(true);
  CalcZOrders();
  CalcDepthArea();
  const TRect r0 = PlotRect;
  CalcAxesRect();
  for (int i = 0; i < SeriesCount(); ++i)
    if (SeriesAt(i)->GetActive()) SeriesAt(i)->CalcDepthPositions();
  ApplyAxisMargins();
  c->CalcProjectionCentre(ChartDepth, PanelBounds);
  if (c->FullRotation()) {
    const TRect r = PlotRect;
    // PlotRect goes back to its size without axis room for these two calls and is restored
    // afterwards, so what they do to it does not reach the walls, axes and series.
    PlotRect = r0;
    DrawPanelBackground(Rect);
    DrawTextElements(true);
    PlotRect = r;
  }
  DrawWalls();
  if (AxisBehind) {
    BroadcastToolStage(ctsBeforeDrawAxes);
    DrawAxes();
  }
  BroadcastToolStage(ctsBeforeDrawSeries);
  DoBeforeDrawSeries();
  DrawAllSeries();
  BroadcastToolStage(ctsAfterDrawSeries);
  if (!AxisBehind) {
    BroadcastToolStage(ctsBeforeDrawAxes);
    DrawAxes();
  }
  DrawTextElements(false);
  if (FZoom->Dragging) DrawZoomRectangle();
  BroadcastToolStage(ctsAfterDraw);
  c->ResetState();
  DoAfterDraw();
}

void TCustomAxisPanel::DoAfterDraw() {
  if (OnAfterDraw) OnAfterDraw(this);
}
void TCustomAxisPanel::DoBeforeDrawAxes() {
  if (OnBeforeDrawAxes) OnBeforeDrawAxes(this);
}
void TCustomAxisPanel::FireBeforeDrawChart() {
  if (OnBeforeDrawChart) OnBeforeDrawChart(this);
}
void TCustomAxisPanel::DoBeforeDrawSeries() {
  if (OnBeforeDrawSeries) OnBeforeDrawSeries(this);
}

void TCustomAxisPanel::CalcRotationInverted() {
  TView3DOptions* o = View3DOptions();
  RotationInverted = GetView3D() && (o->GetOrthogonal() ? o->GetOrthoAngle() > 90 : o->GetRotation() < 180);
}

// Projects the plot rectangle at depth Z and judges by the turning direction of three corners,
// which fix the side of the plane that is seen. With full rotation the answer is false for every
// Z.
bool TCustomAxisPanel::PlaneFacesViewer(int Z) {
  TCanvas3D* c = Canvas3D();
  if (c->FullRotation()) return false;
  TPoint p[4];
  c->ProjectCorners(PlotRect, Z, p);
  return !IsBackFace(p[0], p[1], p[2]);
}

void TCustomAxisPanel::CalcZOrders() {
  HighestZOrder = 0;
  const bool useZ = UseZOrder && GetView3D();
  if (useZ) {
    HighestZOrder = -1;
    for (int i = 0; i < SeriesCount(); ++i)
      if (SeriesAt(i)->GetActive()) SeriesAt(i)->CalcZOrder();
  }
  // A second loop, because HighestZOrder is final only after every active series has had its
  // CalcZOrder. The numbers are turned round: with a highest order of 2, order 0 gets AutoZ 2 and
  // order 2 gets 0. On an inverted depth axis AutoZ is not written here.
  if (!DepthAxis->Inverted)
    for (int i = 0; i < SeriesCount(); ++i) {
      TChartSeries* s = SeriesAt(i);
      if (s->GetActive()) s->AutoZ = useZ ? HighestZOrder - s->EffectiveZOrder() : 0;
    }
}

void TCustomAxisPanel::CalcDepthSizes() {
  if (!GetView3D()) {
    SeriesDepth = SeriesDepthY = ChartDepth = ChartDepthY = 0;
    return;
  }
  double p = FChart3DPercent * 0.001;
  if (!View3DOptions()->GetOrthogonal()) p *= 2;
  SeriesDepth = rnd(PlotWidth * p);
  const double ratio = View3DOptions()->CalcOrthoRatio();
  // A ratio above 1 shortens the depth so that the vertical part does not outgrow the size first
  // worked out: 12 with ratio 2 becomes 6 deep and 12 high.
  if (ratio > 1) SeriesDepth = rnd(SeriesDepth / ratio);
  SeriesDepthY = rnd(SeriesDepth * ratio);
  const int slots = UseZOrder ? std::max(1, HighestZOrder + 1) : 1;
  ChartDepth = SeriesDepth * slots;
  ChartDepthY = SeriesDepthY * slots;
}

// The first active series that decides wins: one that uses no axes hides the axis, one placed on
// it shows it. If all active series are on other axes it is hidden; with no active series it is
// shown, so an empty chart keeps its axes.
bool TCustomAxisPanel::AxisComputedVisible(TChartAxis* Axis) {
  if (!AxisVisible || !Axis->Visible) return false;
  if (Axis->DepthAxis) return GetView3D();
  bool anyActive = false;
  for (int i = 0; i < SeriesCount(); ++i) {
    TChartSeries* s = SeriesAt(i);
    if (!s->GetActive()) continue;
    anyActive = true;
    if (!s->UsesAxes()) return false;
    if (s->IsOnAxis(Axis)) return true;
  }
  return !anyActive;
}

void TCustomAxisPanel::SetAxesPositions() {
  for (int i = 0; i < FAxesList->Count(); ++i) (*FAxesList)[i]->PlacePixels();
}

void TCustomAxisPanel::CalcAxesRect() {
  for (int i = 0; i < FAxesList->Count(); ++i) {
    TChartAxis* a = (*FAxesList)[i];
    a->IsVisible = AxisComputedVisible(a);
    a->UpdateRange();
  }
  SetAxesPositions();
  TRect r = PlotRect;
  for (int i = 0; i < FAxesList->Count(); ++i) {
    TChartAxis* a = (*FAxesList)[i];
    if (a->IsVisible) {
      // The axis works on a copy and only the overlap is kept, so it can shrink the rectangle but
      // not widen it: 10 to 400 against 40 to 420 gives 40 to 400. If nothing overlaps, its
      // request is dropped.
      TRect copy = r;
      a->ReserveRoom(copy, i < 5);
      TRect both;
      if (IntersectRect(&both, &copy, &r)) r = both;
    } else if (FAxesList->OnHiddenAxisRoom) {
      const int room = FAxesList->OnHiddenAxisRoom(a);
      if (a->Horizontal) {
        if (a->OtherSide) r.top += room;
        else r.bottom -= room;
      } else if (a->OtherSide) {
        r.right -= room;
      } else {
        r.left += room;
      }
    }
  }
  if (!CustomPlotRect) PlotRect = r;
  UpdatePlotSize();
  SetAxesPositions();
}

void TCustomAxisPanel::ApplyAxisMargins() {
  for (int i = 0; i < FAxesList->Count(); ++i) {
    TChartAxis* a = (*FAxesList)[i];
    int m0 = 0, m1 = 0;  // left/top and right/bottom
    for (int k = 0; k < SeriesCount(); ++k) {
      TChartSeries* s = SeriesAt(k);
      if (!s->GetActive() || !s->IsOnAxis(a)) continue;
      int first = 0, second = 0;
      if (a->Horizontal) {
        s->GetHorizMargins(first, second);
        // Series margins count only at automatic ends, so a fixed minimum or maximum is not
        // shifted by them. The largest wish of all series is taken, not the sum.
        if (a->Automatic || a->AutomaticMinimum) m0 = std::max(m0, first);
        if (a->Automatic || a->AutomaticMaximum) m1 = std::max(m1, second);
      } else {
        s->GetVertMargins(first, second);
        if (a->Automatic || a->AutomaticMaximum) m0 = std::max(m0, first);
        if (a->Automatic || a->AutomaticMinimum) m1 = std::max(m1, second);
      }
    }
    const bool offsets = a->MinimumOffset != 0 || a->MaximumOffset != 0;
    if (offsets) {
      // Horizontal: minimum on the left; vertical: minimum at the bottom; inverted exchanges them.
      const bool minFirst = a->Horizontal != a->Inverted;
      // Offsets are added to the series margins and apply to fixed ends too: a series margin of 8
      // and an offset of 5 give 13.
      m0 += minFirst ? a->MinimumOffset : a->MaximumOffset;
      m1 += minFirst ? a->MaximumOffset : a->MinimumOffset;
    }
    if (m0 != 0 || m1 != 0) {
      if (a->Horizontal) a->AdjustForMargins(m0, 0, m1, 0);
      else a->AdjustForMargins(0, m0, 0, m1);
    }
    a->RoundEnds();
    if (offsets) a->LabelsRoom();
  }
}

void TCustomAxisPanel::DrawAxes() {
  if (!AxisVisible) return;
  TCanvas3D* c = Canvas3D();
  c->BeginEntity("axes");
  DoBeforeDrawAxes();
  const bool bottomByWalls = PlaneFacesViewer(0);
  for (int i = 0; i < FAxesList->Count(); ++i) {
    TChartAxis* a = (*FAxesList)[i];
    if (!a->IsVisible) continue;
    if (a == BottomAxis && bottomByWalls) continue;
    a->DrawAxis(true);
  }
  c->EndEntity();
}

// ---- series ----

void TCustomAxisPanel::ClipToChart() {
  FChartClipped = ClipAllowed();
  if (!FChartClipped) return;
  TRect r = PlotRect;
  // The lower edge of a rectangle is not part of it; one pixel more keeps points lying exactly on
  // the bottom line from being cut.
  ++r.bottom;
  Canvas3D()->ClipBox(r, 0, ChartDepth);
}

void TCustomAxisPanel::UnclipChart() {
  if (FChartClipped) Canvas3D()->RemoveClip();
  FChartClipped = false;
}

void TCustomAxisPanel::DrawSeriesMarks(TChartSeries* S) {
  if (S->PointCount() == 0 || !S->Marks()->GetVisible()) return;
  const bool clip = S->Marks()->GetClip();
  if (clip) ClipToChart();
  S->DrawVisibleMarks();
  if (clip) UnclipChart();
}

// A flat chart or a series with a depth slot of its own is drawn series by series. Series sharing
// a slot are drawn together, point index by point index, since they lie at the same depth and
// would otherwise cover each other in the wrong places.
void TCustomAxisPanel::DrawOneSeries(TChartSeries* S) {
  TCanvas3D* c = Canvas3D();
  if (!GetView3D() || !S->SharesZOrder()) {
    S->CalcVisibleRange();
    if (S->FirstVisible == -1) return;
    c->BeginEntity(S->NameOrDefault());
    S->DoBeforeDrawValues();
    const bool clip = S->UsesAxes() && ClipPoints;
    if (clip) ClipToChart();
    S->DrawVisibleValues();
    if (clip) UnclipChart();
    DrawSeriesMarks(S);
    S->DoAfterDrawValues();
    c->EndEntity();
    return;
  }
  if (!S->IsFirstInZOrder()) return;
  const int start = FSeriesList->IndexOf(S);
  std::vector<TChartSeries*> group;
  for (int i = start; i < SeriesCount(); ++i) {
    TChartSeries* s = SeriesAt(i);
    if (s->GetActive() && s->EffectiveZOrder() == S->EffectiveZOrder()) group.push_back(s);
  }
  int first = -1, last = -1;
  bool clipped = false;
  for (TChartSeries* s : group) {
    s->CalcVisibleRange();
    if (s->FirstVisible != -1) {
      first = std::max(first, s->FirstVisible);
      last = std::max(last, s->LastVisible);
    }
    s->DoBeforeDrawValues();
    // The group is clipped once, because the single UnclipChart after the points takes away one
    // clip.
    if (ClipPoints && !clipped) {
      ClipToChart();
      clipped = true;
    }
  }
  auto drawIndex = [&](int I) {
    std::vector<TChartSeries*> with;
    for (TChartSeries* s : group)
      if (I < s->PointCount()) with.push_back(s);
    if (I < S->PointCount() && !S->SeriesInListOrder(I)) std::reverse(with.begin(), with.end());
    for (TChartSeries* s : with) s->DrawPoint(I);
  };
  if (first != -1) {
    if (S->PointsInAxisOrder())
      for (int i = first; i <= last; ++i) drawIndex(i);
    else
      for (int i = last; i >= first; --i) drawIndex(i);
  }
  UnclipChart();
  // Marks wait until all points of the group are drawn, or a later series would paint over them.
  for (TChartSeries* s : group)
    if (s->FirstVisible != -1) {
      DrawSeriesMarks(s);
      s->DoAfterDrawValues();
    }
}

void TCustomAxisPanel::DrawAllSeries() {
  std::vector<TChartSeries*> active;
  for (int i = 0; i < SeriesCount(); ++i)
    if (SeriesAt(i)->GetActive()) active.push_back(SeriesAt(i));
  // Turning the order keeps far series from being painted over near ones when the depth axis or
  // the view is reversed; both together cancel out. Only this copy of the list is reversed. A
  // shared slot is drawn when its first series comes up.
  if (DepthAxis->Inverted != PlaneFacesViewer(ChartDepth)) std::reverse(active.begin(), active.end());
  for (TChartSeries* s : active) DrawOneSeries(s);
}

// ---- text measures ----

int TCustomAxisPanel::WidestLineWidth(const AnsiString& Text, int& Lines) {
  TCanvas3D* c = Canvas3D();
  int widest = 0;
  Lines = 0;
  size_t start = 0;
  // The loop runs one step past the end, so the last line is closed like the others; an empty text
  // therefore counts as one line.
  for (size_t i = 0; i <= Text.size(); ++i)
    if (i == Text.size() || Text[i] == '\r') {
      widest = std::max(widest, c->TextWidth(Text.substr(start, i - start)));
      ++Lines;
      start = i + 1;
    }
  return widest;
}

int TCustomAxisPanel::MaxLabelWidth() {
  int widest = 0, lines = 0;
  for (int i = 0; i < SeriesCount(); ++i) {
    TChartSeries* s = SeriesAt(i);
    for (int k = 0; k < s->LabelCount(); ++k) widest = std::max(widest, WidestLineWidth(s->Label(k), lines));
  }
  return widest;
}

int TCustomAxisPanel::MaxMarksWidth() {
  // The widest shown mark of the active series; a point whose mark is hidden still labels the axis
  // with its text, which then gets only the room of the shown ones.
  int widest = 0;
  for (int i = 0; i < SeriesCount(); ++i)
    if (SeriesAt(i)->GetActive()) widest = std::max(widest, SeriesAt(i)->WidestMark());
  return widest;
}
