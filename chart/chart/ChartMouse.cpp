// The chart under the mouse: what a point hits, clicks handed to the chart's and the series'
// events, the zoom rectangle and its undo, panning the axes by dragging, and the wheel scrolling the
// vertical axes.
#include "chart/chart/Chart.h"
#include "chart/series/ChartSeries.h"
#include "chart/series/SeriesMarks.h"

// Turns mouse input into hits, click events and changes of the axis ranges. MouseDown asks
// FindClickedPart what lies under the point, offers the hit to the matching handler and, for parts
// other than the legend, starts a zoom or pan if nobody took it. MouseMove then carries the drag
// on and MouseUp ends it. MouseCancelled carries the handlers' answers, and while it is set
// MouseMove does no more than its base class. Zooming, panning and the wheel call
// SaveScalesForUndo before they touch an axis, so that UndoZoom can bring the earlier view back.
bool WheelScrolls = true;
TShiftState PanKeys;
// Each step of an animated zoom covers one part in this many of the way still left, so it must not
// be zero.
double ZoomStepDivisor = 3.0;

namespace {

// Extra keys in Shift do no harm, since only those in Keys are compared. An empty Keys is held by
// any state.
bool Holds(TShiftState Shift, TShiftState Keys) { return (Shift * Keys) == Keys; }

// Counts the right and bottom edges as inside, which the usual Windows rectangle test does not.
bool InsideWithEdges(const TRect& R, int X, int Y) {
  return X >= R.left && X <= R.right && Y >= R.top && Y <= R.bottom;
}

}  // namespace

// The first hit wins, so the order of the tests is the order of precedence: legend at a custom
// position, series, axes and their titles, legend at its automatic position, chart titles, plot
// rectangle. With OnlyClickable a series that nobody listens to is passed over, and the click
// reaches what comes after it. Part stays pkNone when nothing is hit.
TChartClickedPart TCustomChart::FindClickedPart(TPoint P, bool OnlyClickable) {
  TChartClickedPart part;
  TChartLegend* legend = Legend();
  auto legendItem = [&](bool Custom) {
    if (!legend->GetVisible() || legend->GetCustomPosition() != Custom) return false;
    part.ValueIndex = legend->Clicked(P.x, P.y);
    if (part.ValueIndex == -1) return false;
    part.Part = pkLegend;
    return true;
  };
  if (legendItem(true)) return part;
  // Runs from the last series to the first, so where two overlap the later one takes the hit.
  for (int i = SeriesCount() - 1; i >= 0; --i) {
    TChartSeries* s = SeriesAt(i);
    if (!s->GetActive() || (OnlyClickable && !s->HasClickEvents() && !OnClickSeries)) continue;
    part.ValueIndex = s->PointAtPixel(P.x, P.y);
    if (part.ValueIndex != -1) {
      part.Part = pkSeries;
    } else if (s->Marks()->GetVisible()) {
      // Marks are tried only when the series itself was missed, so a point wins over a mark of the
      // same series covering it.
      part.ValueIndex = s->Marks()->MarkAtPixel(P.x, P.y);
      if (part.ValueIndex != -1) part.Part = pkSeriesMark;
    }
    if (part.Part != pkNone) {
      part.Series = s;
      return part;
    }
  }
  for (int i = 0; i < FAxesList->Count(); ++i) {
    TChartAxis* a = (*FAxesList)[i];
    if (a->AxisClicked(P.x, P.y)) part.Part = pkAxis;
    else if (a->Title->GetVisible() && !a->Title->GetCaption().empty() && a->Title->TitleClicked(P.x, P.y))
      part.Part = pkAxisTitle;
    if (part.Part != pkNone) {
      part.Axis = a;
      return part;
    }
  }
  if (legendItem(false)) return part;
  const std::pair<TChartTitle*, TChartPartKind> titles[] = {
      {Title(), pkTitle}, {SubTitle(), pkSubTitle}, {Foot(), pkFoot}, {SubFoot(), pkSubFoot}};
  for (const auto& [title, kind] : titles)
    if (title->TitleClicked(P.x, P.y)) {
      part.Part = kind;
      return part;
    }
  // Without an active series the empty plot counts as no hit at all, and MouseDown then starts no
  // zoom or pan there.
  if (InsideWithEdges(PlotRect, P.x, P.y) && ActiveSeriesCount() > 0) part.Part = pkChartRect;
  return part;
}

void TCustomChart::BackgroundClicked(TMouseButton Button, TShiftState Shift, int X, int Y, bool& Handled) {
  if (!OnClickBackground) return;
  // Set before the call, so a handler that does nothing counts as having taken the click. It must
  // clear MouseCancelled to let a zoom or pan start. Without a handler, Handled keeps the value it
  // came with.
  MouseCancelled = true;
  OnClickBackground(this, Button, Shift, X, Y);
  Handled = MouseCancelled;
}

// Zoom and pan are tested separately and may both start if they share a button and keys; MouseMove
// then serves the zoom first.
void TCustomChart::BeginZoomOrPan(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (!AnySeriesUsesAxes()) return;
  bool started = false;
  TPlotZoom* zoom = Zoom();
  if (zoom->Allow && Button == zoom->MouseButton && Holds(Shift, zoom->KeyShift)) {
    // A zoom in one direction spans the whole plot in the other. With a plot from 50 to 450
    // across, a vertical zoom gets an anchor X of 50 and a corner X of 450, wherever the mouse is.
    if (zoom->Direction == tzdVertical) X = PlotRect.left;
    else if (zoom->Direction == tzdHorizontal) Y = PlotRect.top;
    zoom->StartAt(X, Y);
    if (zoom->Direction == tzdVertical) zoom->CornerX = PlotRect.right;
    else if (zoom->Direction == tzdHorizontal) zoom->CornerY = PlotRect.bottom;
    Invalidate();  // the next paint shows the rectangle
    started = true;
  }
  if (GetAllowPanning() != pmNone && Button == ScrollMouseButton && Holds(Shift, PanKeys)) {
    Panning()->StartAt(X, Y);
    started = true;
  }
  if (started) SetCursor(SavedCursor);
}

void TCustomChart::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomAxisPanel::MouseDown(Button, Shift, X, Y);
  // A second button pressed during a drag is ignored here. If the base class cancelled the click,
  // the flag stays set and holds MouseMove back until MouseUp clears it.
  if (MouseCancelled || Zoom()->Dragging || Panning()->Dragging) return;
  MouseCancelled = false;
  const TChartClickedPart part = FindClickedPart(TPoint{X, Y}, true);
  bool handled = false;
  switch (part.Part) {
    case pkLegend:
      // A toggled check box counts as handled, but an OnClickLegend handler has the last word, as
      // its answer replaces this one.
      handled = Legend()->ToggleCheckBox(part.ValueIndex);
      if (OnClickLegend) {
        MouseCancelled = true;
        OnClickLegend(this, Button, Shift, X, Y);
        handled = MouseCancelled;
      }
      break;
    case pkAxis:
      if (OnClickAxis) {
        MouseCancelled = true;
        OnClickAxis(this, part.Axis, Button, Shift, X, Y);
        handled = MouseCancelled;
      }
      if (!handled) BeginZoomOrPan(Button, Shift, X, Y);
      break;
    case pkSeries: {
      // The series' own event works the other way round from the chart's events: the flag starts
      // false, so its handler must set it to stop a zoom or pan.
      MouseCancelled = false;
      TChartSeries* s = part.Series;
      // A double click goes to OnDblClick alone; OnClick is not a fallback when that is
      // unassigned.
      const TSeriesClick& click = Shift.Contains(ssDouble) ? s->OnDblClick : s->OnClick;
      if (click) click(s, part.ValueIndex, Button, Shift, X, Y);
      handled = MouseCancelled;
      if (OnClickSeries) {
        // The chart's handler runs after the series' own and its answer replaces the earlier one.
        MouseCancelled = true;
        OnClickSeries(this, s, part.ValueIndex, Button, Shift, X, Y);
        handled = MouseCancelled;
      }
      if (!handled) BeginZoomOrPan(Button, Shift, X, Y);
      break;
    }
    case pkTitle:
    case pkFoot:
    case pkSubTitle:
    case pkSubFoot:
      if (OnClickTitle) {
        TChartTitle* title = part.Part == pkTitle       ? Title()
                             : part.Part == pkSubTitle ? SubTitle()
                             : part.Part == pkFoot     ? Foot()
                                                       : SubFoot();
        MouseCancelled = true;
        OnClickTitle(this, title, Button, Shift, X, Y);
        handled = MouseCancelled;
      }
      if (!handled) BeginZoomOrPan(Button, Shift, X, Y);
      break;
    case pkChartRect:
      BackgroundClicked(Button, Shift, X, Y, handled);
      if (!handled) BeginZoomOrPan(Button, Shift, X, Y);
      break;
    default: break;
  }
  if (!handled) BackgroundClicked(Button, Shift, X, Y, handled);
  // A flag left set by a handler would make MouseMove ignore the drag that may just have begun.
  MouseCancelled = false;
}

void TCustomChart::MouseMove(TShiftState Shift, int X, int Y) {
  TCustomAxisPanel::MouseMove(Shift, X, Y);
  if (MouseCancelled) return;
  TPlotZoom* zoom = Zoom();
  TZoomPanning* pan = Panning();
  if (zoom->Dragging) {
    // Keeps the edge that BeginZoomOrPan fixed, so only the free direction follows the mouse.
    if (zoom->Direction == tzdVertical) X = PlotRect.right;
    else if (zoom->Direction == tzdHorizontal) Y = PlotRect.bottom;
    if (X != zoom->CornerX || Y != zoom->CornerY) {
      zoom->CornerX = X;
      zoom->CornerY = Y;
      Invalidate();  // the paint draws the rectangle at its new place
    }
  } else if (pan->Dragging) {
    if (!InsideWithEdges(PlotRect, X, Y)) {
      // Leaving the plot ends the pan for good; coming back needs a new press. A zoom drag has no
      // such limit.
      pan->Dragging = false;
      return;
    }
    // Returns before the scales are saved, so a press without a move does not use up the saved
    // view.
    if (X == pan->CornerX && Y == pan->CornerY) return;
    SaveScalesForUndo();
    // Each step pans by the mouse's move since the step before.
    const bool horizontal = PanAxes(true, X, pan->CornerX);
    const bool vertical = PanAxes(false, Y, pan->CornerY);
    // The next step measures from here. Keeping the starting point instead would add the whole
    // distance again at every move.
    pan->CornerX = X;
    pan->CornerY = Y;
    if (horizontal || vertical) {
      if (OnScroll) OnScroll(this);
      Invalidate();
    }
  } else if (!CheckMouseSeries(X, Y)) {
    SetCursor(SavedCursor);
  }
}

// Pans the axes of one direction and tells whether that direction was allowed and the mouse had
// moved along it. Depth axes stay where they are.
bool TCustomChart::PanAxes(bool Horizontal, int New, int Old) {
  if (New == Old) return false;
  const TPanningMode mode = GetAllowPanning();
  if (mode != pmBoth && mode != (Horizontal ? pmHorizontal : pmVertical)) return false;
  for (int i = 0; i < FAxesList->Count(); ++i) {
    TChartAxis* a = (*FAxesList)[i];
    if (a->Horizontal == Horizontal && !a->DepthAxis) ScrollAxisByPixels(a, Old, New);
  }
  return true;
}

void TCustomChart::ScrollAxisByPixels(TChartAxis* Axis, int Old, int New) {
  // Old minus new makes the content follow the mouse. On a linear axis showing 0 to 100 over 200
  // pixels, a drag 20 pixels towards the higher values gives d = -10 and the range -10 to 90.
  const double d = Axis->PixelToValue(Old) - Axis->PixelToValue(New);
  double newMin = Axis->Minimum + d, newMax = Axis->Maximum + d;
  bool allow = true;
  if (OnAllowScroll) OnAllowScroll(Axis, newMin, newMax, allow);
  if (allow) Axis->SetRange(newMin, newMax);
}

void TCustomChart::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  MouseCancelled = false;
  TCustomAxisPanel::MouseUp(Button, Shift, X, Y);
  TPlotZoom* zoom = Zoom();
  // Only the button that starts a zoom can finish it.
  if (zoom->Dragging && Button == zoom->MouseButton) {
    zoom->Dragging = false;
    Canvas3D()->Pen->SetMode(pmCopy);
    if (zoom->Direction != tzdVertical) zoom->CornerX = X;
    if (zoom->Direction != tzdHorizontal) zoom->CornerY = Y;
    // The drag must be longer than MinimumPixels in each free direction, and a fixed direction
    // passes unasked. With a minimum of 16, a drag of 16 pixels does nothing and one of 17 counts.
    const bool wide = zoom->Direction == tzdVertical || std::abs(zoom->CornerX - zoom->AnchorX) > zoom->MinimumPixels;
    const bool tall = zoom->Direction == tzdHorizontal || std::abs(zoom->CornerY - zoom->AnchorY) > zoom->MinimumPixels;
    if (wide && tall) {
      // Forward means downwards for a vertical zoom and rightwards for the others. Dragging from X
      // 300 back to 100 therefore undoes the zoom, unless UpLeftZooms lets every direction zoom.
      const bool forward =
          zoom->Direction == tzdVertical ? zoom->AnchorY < zoom->CornerY : zoom->AnchorX < zoom->CornerX;
      if (zoom->UpLeftZooms || forward) ZoomToRectangle();
      else UndoZoom();
    }
    Invalidate();  // the rectangle goes with the next paint
  }
  // Unlike the zoom, a pan ends when any button is released.
  Panning()->Dragging = false;
}

void TCustomChart::ZoomToRectangle() {
  TPlotZoom* zoom = Zoom();
  // ZoomValues reads the anchor as the left top and the corner as the right bottom, so a drag made
  // the other way has to be put in order first.
  zoom->OrderCorners();
  ZoomValues();
}

void TCustomChart::ZoomValues() {
  SaveScalesForUndo();
  TPlotZoom* zoom = Zoom();
  // Top and bottom share the horizontal targets, left and right the vertical ones, each axis taken
  // at its own pixels.
  struct TTarget {
    TChartAxis* Axis;
    double Min, Max;
  };
  auto target = [&](TChartAxis* Axis, bool Horizontal) {
    // Pixels grow downwards, so a vertical axis takes its minimum from the lower edge. With 0 at
    // pixel 300 and 100 at pixel 100, a rectangle from 150 to 250 gives 25 to 75.
    const int a = Horizontal ? zoom->AnchorX : zoom->CornerY, b = Horizontal ? zoom->CornerX : zoom->AnchorY;
    return TTarget{Axis, Axis->PixelToValue(a), Axis->PixelToValue(b)};
  };
  // All four targets are worked out before any range changes, because PixelToValue depends on the
  // range the axis has at that moment.
  TTarget targets[] = {target(LeftAxis, false), target(RightAxis, false), target(TopAxis, true),
                       target(BottomAxis, true)};
  if (zoom->Animated) {
    // Runs one time less than AnimatedSteps, as the exact ranges set after the loop are the last
    // step.
    for (int step = 1; step < zoom->AnimatedSteps; ++step) {
      for (TTarget& t : targets) {
        const double lo = std::min(t.Min, t.Max), hi = std::max(t.Min, t.Max);
        // With a divisor of 3, a minimum going from 0 to 90 passes through 30, 50 and 63.3. The
        // steps get shorter and do not arrive, so the final SetRange is needed.
        t.Axis->SetRange(t.Axis->Minimum + (lo - t.Axis->Minimum) / ZoomStepDivisor,
                         t.Axis->Maximum + (hi - t.Axis->Maximum) / ZoomStepDivisor);
      }
      Repaint();
    }
  }
  for (const TTarget& t : targets) t.Axis->SetRange(t.Min, t.Max);
  ZoomApplied = true;
  if (OnZoom) OnZoom(this);
}

// ScalesRestorable is true while no view is saved. After the first save it is false, and later
// zooms and pans leave the saved view alone, so one UndoZoom goes back past all of them.
void TCustomChart::SaveScalesForUndo() {
  if (!ScalesRestorable) return;  // the view before the first zoom or pan is the one to keep
  StoreAxisScales();
  ScalesRestorable = false;
}

void TCustomChart::UndoZoom() {
  if (!ScalesRestorable) {
    RecallAxisScales();
    // Lets the next zoom or pan save a view again.
    ScalesRestorable = true;
  }
  TCustomAxisPanel::UndoZoom();
}

bool TCustomChart::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
  const bool handled = TCustomAxisPanel::DoMouseWheelDown(Shift, MousePos);
  // The axes scroll whatever the base class answered, and the caller gets the base class's answer
  // alone.
  if (WheelScrolls && (GetAllowPanning() == pmVertical || GetAllowPanning() == pmBoth)) ScrollVertical(true);
  return handled;
}

bool TCustomChart::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
  const bool handled = TCustomAxisPanel::DoMouseWheelUp(Shift, MousePos);
  if (WheelScrolls && (GetAllowPanning() == pmVertical || GetAllowPanning() == pmBoth)) ScrollVertical(false);
  return handled;
}

// A wheel click pans the vertical axes: like a drag pan it saves the view for UndoZoom before the
// first axis moves, and reports itself through OnScroll once some axis has moved.
void TCustomChart::ScrollVertical(bool Down) {
  bool scrolled = false;
  for (int i = 0; i < FAxesList->Count(); ++i) {
    TChartAxis* a = (*FAxesList)[i];
    if (a->Horizontal) continue;
    // One click moves the view by 3 percent of the visible range: 0 to 200 becomes 6 to 206
    // downwards and -6 to 194 upwards.
    double d = (a->Maximum - a->Minimum) * 3 * 0.01;
    if (!Down) d = -d;
    double newMin = a->Minimum + d, newMax = a->Maximum + d;
    bool allow = true;
    if (OnAllowScroll) OnAllowScroll(a, newMin, newMax, allow);
    if (!allow) continue;
    // Reached only for an axis that may scroll, so a click refused for every axis saves nothing.
    // From the second axis on the call has no effect.
    SaveScalesForUndo();
    a->ShiftRange(d, false);
    scrolled = true;
  }
  if (scrolled && OnScroll) OnScroll(this);
}
