// Axes as data: defaults, the range from the series or the user, pixel placement, value-to-pixel
// functions and the label increment.
#include <algorithm>
#include <cmath>

#include "chart/chart/AxisPanel.h"
#include "chart/axes/AxisSteps.h"
#include "chart/series/ChartSeries.h"
#include "chart/base/PlotConst.h"
#include "chart/base/PlotDateSteps.h"

// Works out where an axis runs on the chart, which values it spans and how a value becomes a
// pixel. UpdateRange refreshes the automatic ends from the chart, copies Minimum and Maximum to
// RangeMin and RangeMax and derives the scale factors, which the position functions read on each
// call. PlacePixels sets the pixel ends that feed the same factors, so a change on either side
// must be followed by UpdateScales. Label steps come from the measured text, the range and the
// pixel length.
DEFINE_METACLASS(TChartAxis)
DEFINE_METACLASS(TChartDepthAxis)
DEFINE_METACLASS(TChartCustomAxes)

namespace {
// Far-off values stay inside the graphics system's coordinate range.
double PixelLimit() { return IsNTPlatform ? 67108863.0 : 32767.0; }
int ClampedPixel(double P) {
  const double m = PixelLimit();
  return rnd(std::clamp(P, -m, m));
}
bool Reading(TCustomAxisPanel* Chart) {
  return Chart && Chart->ComponentState().Contains(TComponentStateFlag::csLoading);
}
}  // namespace

TChartCustomAxes::TChartCustomAxes(TCustomAxisPanel* Chart) : TOwnedCollection(Chart, TChartAxis::StaticClass()) {}

TChartAxis::TChartAxis(TCollection* Collection) : TCollectionItem(nullptr) {
  if (Collection) ParentChart = dynamic_cast<TCustomAxisPanel*>(Collection->GetOwner());
  // The count is taken before this axis adds itself at the end of the constructor, so the first
  // six axes stay outside the collection and the seventh is the first to join it.
  if (Collection && ParentChart && ParentChart->AxesList()->Count() >= 6) SetCollection(Collection);
  TCustomPlotPanel* panel = ParentChart;
  auto changed = [this](TObject*) { Repaint(); };
  SeriesList = std::make_unique<TCustomSeriesList>();
  ItemsList = std::make_unique<TAxisItems>(this);
  Axis = std::make_unique<TChartAxisPen>(changed);
  Grid = std::make_unique<TAxisGridPen>(changed);
  MinorGrid = std::make_unique<TChartHiddenPen>(changed);
  MinorTicks = std::make_unique<TDarkGrayPen>(changed);
  Ticks = std::make_unique<TDarkGrayPen>(changed);
  TicksInner = std::make_unique<TDarkGrayPen>(changed);
  Title = std::make_unique<TChartAxisTitle>(panel);
  SetPositionFunctions();
  if (ParentChart) ParentChart->AxesList()->Add(this);
}

// Series bound to this axis are first moved to the bottom or left axis, so none keeps a pointer to
// a freed axis.
TChartAxis::~TChartAxis() {
  if (ParentChart) {
    for (int i = 0; i < ParentChart->SeriesCount(); ++i) {
      TChartSeries* s = ParentChart->SeriesAt(i);
      if (s->CustomHorizAxis() == this) {
        s->SetCustomHorizAxis(nullptr);
        s->SetHorizAxis(aBottomAxis);
      }
      if (s->CustomVertAxis() == this) {
        s->SetCustomVertAxis(nullptr);
        s->SetVertAxis(aLeftAxis);
      }
    }
    // The chart clears its axes list while it frees it.
    if (ParentChart->AxesList()) ParentChart->AxesList()->Remove(this);
  }
}

void TChartAxis::Repaint() {
  if (ParentChart) ParentChart->Invalidate();
}

// ---- setters that check ----

void TChartAxis::SetAutomatic(bool Value) {
  SetBoolean(Automatic, Value);
  // While loading, only the flag itself is set, so that separate minimum and maximum flags already
  // read are not overwritten.
  if (!Reading(ParentChart)) {
    AutomaticMinimum = Value;
    AutomaticMaximum = Value;
  }
}

void TChartAxis::SetAutomaticMaximum(bool Value) {
  SetBoolean(AutomaticMaximum, Value);
  if (!Value) Automatic = false;
  else if (AutomaticMinimum) Automatic = true;
}

void TChartAxis::SetAutomaticMinimum(bool Value) {
  SetBoolean(AutomaticMinimum, Value);
  if (!Value) Automatic = false;
  else if (AutomaticMaximum) Automatic = true;
}

// The check is off while loading because the ends arrive one at a time: a stored range of 200 to
// 300 may set Minimum to 200 while Maximum is still 100.
void TChartAxis::SetMinimum(double Value) {
  if (!Reading(ParentChart) && Value > Maximum) throw AxisException(PlotMessage(PlotMsg::AxisMinMax));
  SetDouble(Minimum, Value);
}

void TChartAxis::SetMaximum(double Value) {
  if (!Reading(ParentChart) && Value < Minimum) throw AxisException(PlotMessage(PlotMsg::AxisMaxMin));
  SetDouble(Maximum, Value);
}

void TChartAxis::SetIncrement(double Value) {
  if (Value < 0) throw AxisException(PlotMessage(PlotMsg::AxisIncrement));
  SetDouble(Increment, Value);
}

void TChartAxis::SetLabelsSeparation(int Value) {
  if (Value < 0) throw AxisException(PlotMessage(PlotMsg::LabelsSeparation));
  SetInteger(LabelsSeparation, Value);
}

void TChartAxis::SetLogarithmicBase(double Value) {
  if (Value == 1 || Value <= 0) throw AxisException(PlotMessage(PlotMsg::AxisLogBase));
  SetDouble(LogarithmicBase, Value);
}

void TChartAxis::SetLogarithmic(bool Value) {
  if (Value && ParentChart) {
    if (ShowsDateTimes()) throw AxisException(PlotMessage(PlotMsg::AxisLogDateTime));
    UpdateRange();
    if (RangeMin < 0 || RangeMax < 0) throw AxisException(PlotMessage(PlotMsg::AxisLogNotPositive));
  }
  SetBoolean(Logarithmic, Value);
  SetPositionFunctions();
}

void TChartAxis::SetHorizontal(bool Value) {
  Horizontal = Value;
  SetPositionFunctions();
}

void TChartAxis::SetLabelsAngle(int Value) { SetInteger(LabelsAngle, Value % 360); }

void TChartAxis::SetInverted(bool Value) { SetBoolean(Inverted, Value); }

void TChartAxis::SetZPosition(double Value) { SetDouble(ZPosition, Value == 0 ? 0.01 : Value); }

void TChartAxis::SetBoolean(bool& Field, bool Value) {
  if (ParentChart) ParentChart->SetBooleanValue(Field, Value);
  else Field = Value;
}
void TChartAxis::SetInteger(int& Field, int Value) {
  if (ParentChart) ParentChart->SetIntegerValue(Field, Value);
  else Field = Value;
}
void TChartAxis::SetDouble(double& Field, double Value) {
  if (ParentChart) ParentChart->SetDoubleValue(Field, Value);
  else Field = Value;
}
void TChartAxis::SetString(AnsiString& Field, const AnsiString& Value) {
  if (ParentChart) ParentChart->SetStringValue(Field, Value);
  else Field = Value;
}

// Keeps both depth axes running the same way. The other one is set through the base method by
// name, so the call doesn't come back here.
void TChartDepthAxis::SetInverted(bool Value) {
  TChartAxis::SetInverted(Value);
  if (!ParentChart) return;
  for (TChartAxis* other : {static_cast<TChartAxis*>(ParentChart->DepthAxis), static_cast<TChartAxis*>(ParentChart->DepthTopAxis)})
    if (other && other != this && other->Inverted != Value) other->TChartAxis::SetInverted(Value);
}

TChartDepthAxis::TChartDepthAxis(TCollection* Collection) : TChartAxis(Collection) {
  Visible = false;
  DepthAxis = true;
  // The base constructor picked its position functions before DepthAxis was set, so they have to
  // be picked again.
  SetPositionFunctions();
}

// ---- range ----

void TChartAxis::SetRange(double A, double B) {
  // Writes the fields directly, past the order checks in SetMinimum and SetMaximum, so the ends
  // may come in either order: 5 and 2 give 2 to 5.
  Automatic = AutomaticMinimum = AutomaticMaximum = false;
  Minimum = std::min(A, B);
  Maximum = std::max(A, B);
  if (Maximum - Minimum < 1e-10) Maximum = Minimum + 1e-10;
  Repaint();
}

void TChartAxis::ShiftRange(double Offset, bool CheckLimits) {
  // With the check on, data must lie beyond the end the range moves towards: with Maximum 100, an
  // offset of 10 goes through if the data reach 120, but not if they stop at 100.
  if (CheckLimits && ParentChart) {
    if (Offset > 0) {
      if (!(ParentChart->AxisExtreme(this, false, Horizontal) > Maximum)) return;
    } else if (Offset == 0 || !(ParentChart->AxisExtreme(this, true, Horizontal) < Minimum)) {
      return;
    }
  }
  Automatic = AutomaticMinimum = AutomaticMaximum = false;
  Maximum += Offset;
  Minimum += Offset;
  Repaint();
}

void TChartAxis::UpdateRange() {
  if (ParentChart) {
    if (Automatic || AutomaticMaximum) Maximum = ParentChart->AxisExtreme(this, false, Horizontal);
    if (Automatic || AutomaticMinimum) Minimum = ParentChart->AxisExtreme(this, true, Horizontal);
  }
  RangeMax = Maximum;
  RangeMin = Minimum;
  UpdateScales();
  RoundEnds();
}

// A range of 0 to 100 on 400 pixels gives 4 pixels per unit. A zero span gets the factor 0 instead
// of a division by zero, and the position functions then answer CenterPixel.
void TChartAxis::UpdateScales() {
  RangeSize = RangeMax - RangeMin;
  ZeroRange = RangeSize == 0;
  PixelsPerUnit = ZeroRange ? 0 : PixelSize / RangeSize;
  if (Logarithmic) {
    LnMin = RangeMin > 0 ? std::log(RangeMin) : 0;
    LnMax = RangeMax > 0 ? std::log(RangeMax) : 0;
    LnRange = LnMax - LnMin;
    PixelsPerLn = LnRange == 0 ? 0 : PixelSize / LnRange;
  }
  if (ParentChart) {
    const int depth = DepthAxis ? ParentChart->PlotHeight : ParentChart->ChartDepth;
    ZPixel = rnd(ZPosition / 100 * depth);
  }
}

// Widens automatic ends to whole label steps: 3 to 97 with a step of 10 becomes 0 to 100. Minimum
// and Maximum keep their values, and ends set by the user are left alone. It needs the scales from
// UpdateScales, since LabelStep reads RangeSize.
void TChartAxis::RoundEnds() {
  if (PixelSize == 0 || ZeroRange) return;
  double step = 0;
  bool computed = false, moved = false;
  auto increment = [&] {
    if (!computed) step = LabelStep();
    computed = true;
    return step;
  };
  if (MaximumRound && (Automatic || AutomaticMaximum)) {
    if (const double i = increment(); i != 0) {
      RangeMax = i * std::ceil(RangeMax / i);
      moved = true;
    }
  }
  if (MinimumRound && (Automatic || AutomaticMinimum)) {
    if (const double i = increment(); i != 0) {
      RangeMin = i * std::floor(RangeMin / i);
      moved = true;
    }
  }
  if (moved) UpdateScales();
}

// Widens the value range so that the old one fits inside the margins. The pixel ends are pulled
// in, the values at the old ends s and e are read off in that state, and PlacePixels puts the ends
// back before the new range takes effect.
void TChartAxis::AdjustForMargins(int Left, int Top, int Right, int Bottom) {
  const int first = Horizontal ? Left : Top, second = Horizontal ? Right : Bottom;
  const int s = StartPixel, e = EndPixel;
  StartPixel += first;
  EndPixel -= second;
  PixelSize = EndPixel - StartPixel;
  const double a = PixelToValue(s), b = PixelToValue(e);
  PlacePixels();
  RangeMax = a;
  RangeMin = b;
  if (RangeMin > RangeMax) std::swap(RangeMin, RangeMax);
  UpdateScales();
}

// A plot that starts at pixel 50 and is 400 wide, with positions of 25 and 75 percent, gives the
// ends 150 and 350. Depth axes measure from 0 and not from the plot rectangle.
void TChartAxis::PlacePixels() {
  if (ParentChart) {
    if (DepthAxis) {
      StartPixel = rnd(StartPosition / 100 * ParentChart->ChartDepth);
      EndPixel = rnd(EndPosition / 100 * ParentChart->ChartDepth);
    } else if (Horizontal) {
      StartPixel = ParentChart->PlotRect.left + rnd(StartPosition / 100 * ParentChart->PlotWidth);
      EndPixel = ParentChart->PlotRect.left + rnd(EndPosition / 100 * ParentChart->PlotWidth);
    } else {
      StartPixel = ParentChart->PlotRect.top + rnd(StartPosition / 100 * ParentChart->PlotHeight);
      EndPixel = ParentChart->PlotRect.top + rnd(EndPosition / 100 * ParentChart->PlotHeight);
    }
  }
  UpdatePixelSize();
}

void TChartAxis::UpdatePixelSize() {
  PixelSize = EndPixel - StartPixel;
  CenterPixel = (StartPixel + EndPixel) / 2;
  UpdateScales();
}

int TChartAxis::DefaultAxisPosition(const TRect& Rect) {
  if (OtherSide) return Horizontal ? Rect.top : Rect.right;
  return Horizontal ? Rect.bottom : Rect.left;
}

// A positive offset moves the axis into the plot from either side, because OtherSide flips the
// sign. With a plot 200 high, 10 percent lifts a bottom axis from 300 to 280 and lowers a top axis
// by 20.
int TChartAxis::AxisOffsetFromPercent(double Position, const TRect& Rect) {
  if (PositionPercent == 0) return int(Position);
  int o = PositionUnits == muPixels
              ? rnd(PositionPercent)
              : rnd(PositionPercent / 100 * (Horizontal ? Rect.bottom - Rect.top : Rect.right - Rect.left));
  if (OtherSide) o = -o;
  return Horizontal ? int(Position) - o : int(Position) + o;
}

// ---- value to pixel ----

void TChartAxis::SetPositionFunctions() {
  // The choice depends on DepthAxis, Logarithmic and this clamp flag, so it must be made again
  // when one of them changes. Inverted, the range and the pixel ends are read on each call and
  // need no new choice.
  const bool unclamped = ParentChart && ParentChart->AxesList()->UnclampedPositions;
  if (DepthAxis) {
    HorizPosition = VertPosition = [this](double V) {
      if (ZeroRange) return CenterPixel;
      return Inverted ? rnd(PixelsPerUnit * (RangeMax - V)) : rnd((V - RangeMin) * PixelsPerUnit);
    };
  } else if (Logarithmic) {
    HorizPosition = [this](double V) {
      if (LnRange == 0) return CenterPixel;
      // Values without a logarithm land on the low end of the axis, which is the end pixel when
      // inverted.
      if (V <= 0) return Inverted ? EndPixel : StartPixel;
      return Inverted ? StartPixel + rnd(PixelsPerLn * (LnMax - std::log(V)))
                      : StartPixel + rnd(PixelsPerLn * (std::log(V) - LnMin));
    };
    VertPosition = [this](double V) {
      if (LnRange == 0) return CenterPixel;
      if (V <= 0) return Inverted ? StartPixel : EndPixel;
      return Inverted ? EndPixel - rnd(PixelsPerLn * (LnMax - std::log(V)))
                      : EndPixel - rnd(PixelsPerLn * (std::log(V) - LnMin));
    };
  } else if (unclamped) {
    HorizPosition = [this](double V) {
      if (ZeroRange) return CenterPixel;
      const double p = (V - RangeMin) * PixelsPerUnit;
      return rnd(Inverted ? EndPixel - p : StartPixel + p);
    };
    VertPosition = [this](double V) {
      if (ZeroRange) return CenterPixel;
      const double p = (V - RangeMin) * PixelsPerUnit;
      return rnd(Inverted ? StartPixel + p : EndPixel - p);
    };
  } else {
    HorizPosition = [this](double V) {
      if (ZeroRange) return CenterPixel;
      const double p = (V - RangeMin) * PixelsPerUnit;
      return ClampedPixel(Inverted ? EndPixel - p : StartPixel + p);
    };
    VertPosition = [this](double V) {
      if (ZeroRange) return CenterPixel;
      const double p = (V - RangeMin) * PixelsPerUnit;
      return ClampedPixel(Inverted ? StartPixel + p : EndPixel - p);
    };
  }
  Position = [this](double V) { return Horizontal ? HorizPosition(V) : VertPosition(V); };
}

int TChartAxis::XPixelOf(double Value) { return HorizPosition(Value); }
int TChartAxis::YPixelOf(double Value) { return VertPosition(Value); }
int TChartAxis::PixelOf(double Value) { return Position(Value); }

// The first active series with a value list for this axis decides; later ones aren't asked.
bool TChartAxis::ShowsDateTimes() {
  if (!ParentChart) return false;
  for (int i = 0; i < ParentChart->SeriesCount(); ++i) {
    TChartSeries* s = ParentChart->SeriesAt(i);
    if (!s->GetActive()) continue;
    if (TChartValueList* l = s->AxisValueList(this)) return l->GetDateTime();
  }
  return false;
}

// ---- label increment ----

double TChartAxis::StepForCount(int MaxLabels) {
  if (MaxLabels < 1) return DateTimeAxis ? DateTimeSteps[0] : 1e-12;
  if (DateTimeAxis) {
    double i = std::max(Increment, DateTimeSteps[0]);
    if (RangeSize / i > 1000000) i = RangeSize / 1000000;
    // Grows the step until the labels fit. With a span of 3650 days, an Increment of 365 and room
    // for 4, the count is 10, then 5 at 730, then about 2.5 at 1460, which ends the loop.
    while (MaxLabels < RoundValue(RangeSize / i)) {
      if (i >= 365) i *= 2;
      else if (i >= DateTimeSteps[2]) i = NextCalendarStep(i);
      else i = NextNiceStep(i);
    }
    return std::max(i, DateTimeSteps[0]);
  }
  double i;
  if (Increment > 0) {
    i = Increment;
  } else if (RangeSize == 0) {
    i = 1;
  } else {
    // A span of 100 with room for 9 labels gives 100 / 10 = 10. A logarithmic axis then rounds the
    // step to a power of its base, so 11 becomes 10 for base 10.
    i = std::fabs(RangeSize) / (MaxLabels + 1);
    if (Logarithmic) i = std::pow(LogarithmicBase, RoundValue(std::log(i) / std::log(LogarithmicBase)));
    if (RangeSize >= 1 && ParentChart) {
      for (int k = 0; k < ParentChart->SeriesCount(); ++k) {
        TChartSeries* s = ParentChart->SeriesAt(k);
        if (s->GetActive() && s->IsOnAxis(this) && s->YMandatory() == Horizontal && s->PointCount() <= MaxLabels) {
          i = std::max(i, 1.0);
          break;
        }
      }
    }
  }
  if (LabelsSeparation > 0) return FitIncrement(RangeSize, i, MaxLabels, Logarithmic, LogarithmicBase);
  return std::max(i, 1e-12);
}

// Gives the room a label takes along the axis: its height times its lines if the text runs across
// the axis, otherwise its width. It needs ParentChart, and the label font must already be applied
// to the canvas, as LabelStep does.
int TChartAxis::LabelExtent(double Value) {
  int lines = 1;
  const int w = ParentChart->WidestLineWidth(ValueText(Value), lines);
  const bool across = Horizontal ? (LabelsAngle == 90 || LabelsAngle == 270) : (LabelsAngle == 0 || LabelsAngle == 180);
  return across ? ParentChart->Canvas3D()->TextLineHeight() * lines : w;
}

double TChartAxis::LabelStep() {
  double lo = RangeMin, hi = RangeMax;
  if (RoundFirstLabel && Increment != 0) {
    // The range ends themselves are rounded, not their quotients by the increment.
    lo = RoundValue(RangeMin) * Increment;
    hi = TruncValue(RangeMax) * Increment;
  }
  // A whole middle value is halved until it has a fraction, so that a label with decimals is
  // measured too: 0 and 100 give 50, then 25, then 12.5.
  double mid = (lo + hi) / 2;
  while (mid != 0 && std::isfinite(mid) && mid == std::trunc(mid) && std::fabs(mid) >= 1) mid /= 2;
  int w = 0;
  if (ParentChart) {
    ParentChart->Canvas3D()->ApplyFont(LabelsFont());
    w = std::max({LabelExtent(mid), LabelExtent(lo), LabelExtent(hi)});
    if (Increment != 0) w = std::max({w, LabelExtent(lo + Increment), LabelExtent(hi - Increment)});
  }
  // LabelsSeparation is a percentage of the label's own extent: 400 pixels, an extent of 40 and a
  // separation of 10 give 400 / 44, so 9 labels.
  int maxLabels;
  if (w <= 0) maxLabels = 1;
  else if (LabelsSeparation > 0) maxLabels = rnd(double(PixelSize) / (w + rnd(LabelsSeparation / 100.0 * w)));
  else maxLabels = rnd(double(PixelSize) / w);
  double r = StepForCount(maxLabels);
  if (!LabelsAlternate && Increment == 0 && r >= 2) {
    // Integer labels: try again with an increment of 1, and put the automatic increment back.
    SetIncrement(1);
    // The inner call sees an Increment of 1 and so can't enter this branch again. The increment
    // must go back to 0 on both ways out, or an exception would leave the axis with a fixed step.
    try {
      r = LabelStep();
    } catch (...) {
      SetIncrement(0);
      throw;
    }
    SetIncrement(0);
  }
  // Alternating labels may stand closer, so a step of 10 becomes 5. The retry above is skipped for
  // them, so the division happens only once.
  if (LabelsAlternate) r = Logarithmic ? r / LogarithmicBase : r / 2;
  return r;
}

// Copies past the setters, so no order or range check can stop it halfway. Pens, items and title
// are copied by content, since each axis owns its own. The position functions are picked anew at
// the end because they are bound to one axis.
void TChartAxis::Assign(TPersistent* Source) {
  auto* a = dynamic_cast<TChartAxis*>(Source);
  if (!a) {
    TCollectionItem::Assign(Source);
    return;
  }
  Automatic = a->Automatic;
  AutomaticMaximum = a->AutomaticMaximum;
  AutomaticMinimum = a->AutomaticMinimum;
  Axis->Assign(a->Axis.get());
  AxisValuesFormat = a->AxisValuesFormat;
  DateTimeFormat = a->DateTimeFormat;
  ExactDateTime = a->ExactDateTime;
  Grid->Assign(a->Grid.get());
  Increment = a->Increment;
  Inverted = a->Inverted;
  Horizontal = a->Horizontal;
  OtherSide = a->OtherSide;
  ItemsList->CopyItems(a->ItemsList.get());
  LabelsAlign = a->LabelsAlign;
  LabelsAlternate = a->LabelsAlternate;
  LabelsAngle = a->LabelsAngle;
  LabelsExponent = a->LabelsExponent;
  LabelsMultiLine = a->LabelsMultiLine;
  LabelsOnAxis = a->LabelsOnAxis;
  LabelsSeparation = a->LabelsSeparation;
  LabelsSize = a->LabelsSize;
  LabelStyle = a->LabelStyle;
  Logarithmic = a->Logarithmic;
  LogarithmicBase = a->LogarithmicBase;
  Maximum = a->Maximum;
  Minimum = a->Minimum;
  MaximumOffset = a->MaximumOffset;
  MinimumOffset = a->MinimumOffset;
  MaximumRound = a->MaximumRound;
  MinimumRound = a->MinimumRound;
  MinorGrid->Assign(a->MinorGrid.get());
  MinorTickCount = a->MinorTickCount;
  MinorTickLength = a->MinorTickLength;
  MinorTicks->Assign(a->MinorTicks.get());
  StartPosition = a->StartPosition;
  EndPosition = a->EndPosition;
  PositionPercent = a->PositionPercent;
  PositionUnits = a->PositionUnits;
  RoundFirstLabel = a->RoundFirstLabel;
  TickInnerLength = a->TickInnerLength;
  TickLength = a->TickLength;
  Ticks->Assign(a->Ticks.get());
  TicksInner->Assign(a->TicksInner.get());
  TickOnLabelsOnly = a->TickOnLabelsOnly;
  Title->Assign(a->Title.get());
  TitleSize = a->TitleSize;
  Visible = a->Visible;
  ZPosition = a->ZPosition;
  DepthAxis = a->DepthAxis;
  SetPositionFunctions();
}
