// Axes drawn: label texts and formats, which values get labels, overlap between series labels,
// placement by angle and side, the room an axis takes, ticks, grid, axis line and title.
#include <algorithm>
#include <cmath>

#include "chart/chart/AxisPanel.h"
#include "chart/axes/AxisSteps.h"
#include "chart/series/ChartSeries.h"
#include "chart/base/PlotDateSteps.h"
#include "chart/series/SeriesMarks.h"
#include "platform/rtl/FloatToText.h"
#include "platform/rtl/FormatDateTime.h"
#include "platform/rtl/FormatFloat.h"


namespace {
// These are text alignment bit flags that get combined with |. kCenter contains the kRight bit, so
// a test for centring has to compare the full mask and come before a test for kRight.
constexpr UINT kLeft = 0, kRight = 2, kCenter = 6, kBottom = 8;

// Must follow the same splitting rule as Lines. A trailing '\r' opens no further line: "a\rb"
// counts 2, "a\r" counts 1 and an empty text counts 0.
int LineCount(const AnsiString& Text) {
  int n = 0;
  size_t start = 0;
  for (size_t i = 0; i < Text.size(); ++i)
    if (Text[i] == '\r') {
      ++n;
      start = i + 1;
    }
  if (start < Text.size()) ++n;
  return n;
}

// Empty lines in front or in the middle are kept, so "\ra" gives an empty line and then "a", and
// the drawing still steps down for the empty one.
std::vector<AnsiString> Lines(const AnsiString& Text) {
  std::vector<AnsiString> out;
  size_t start = 0;
  for (size_t i = 0; i < Text.size(); ++i)
    if (Text[i] == '\r') {
      out.push_back(Text.substr(start, i - start));
      start = i + 1;
    }
  if (start < Text.size()) out.push_back(Text.substr(start));
  return out;
}
}  // namespace

// ---- texts ----

AnsiString TChartAxis::ValueText(double Value) {
  AnsiString text;
  if (!DateTimeAxis) {
    text = FormatFloat(AxisValuesFormat, Value);
  } else if (Value >= 0) {
    // A negative value on a date axis skips this branch and leaves the text empty, though the
    // handler below can still fill it.
    AnsiString format = DateTimeFormat;
    // Date values count in days, so a range of more than one day shows dates and a shorter one
    // shows times.
    if (format.empty()) format = RangeSize > 1 ? FormatSettings().ShortDateFormat : FormatSettings().ShortTimeFormat;
    text = FormatDateTime(format, Value);
  }
  // The null series and the index -1 tell the handler that this label belongs to an axis value and
  // not to a series point.
  if (ParentChart && ParentChart->OnGetAxisLabel) ParentChart->OnGetAxisLabel(this, nullptr, -1, text);
  // Runs after the handler, so spaces in a text the handler supplied become line breaks as well.
  if (LabelsMultiLine) std::replace(text.begin(), text.end(), ' ', '\r');
  return text;
}

// Having no active series on this axis gives talNone. Otherwise the result is talValue, unless a
// series whose YMandatory matches this axis direction has a non-empty label; the first such label
// settles it as talText.
TAxisLabelStyle TChartAxis::AutoLabelStyle() {
  if (!ParentChart) return talNone;
  TAxisLabelStyle result = talNone;
  for (int i = 0; i < ParentChart->SeriesCount(); ++i) {
    TChartSeries* s = ParentChart->SeriesAt(i);
    if (!s->GetActive() || !s->IsOnAxis(this)) continue;
    result = talValue;
    if (s->YMandatory() == Horizontal)
      for (int k = 0; k < s->LabelCount(); ++k)
        if (!s->Label(k).empty()) return talText;
  }
  return result;
}

// A single active series that spans a range of Z values is enough to show numbers. Without one,
// the depth axis shows series titles through DrawDepthTitles.
TAxisLabelStyle TChartDepthAxis::AutoLabelStyle() {
  if (ParentChart)
    for (int i = 0; i < ParentChart->SeriesCount(); ++i) {
      TChartSeries* s = ParentChart->SeriesAt(i);
      if (s->GetActive() && s->GetMaxZ() != s->GetMinZ()) return talValue;
    }
  return talText;
}

TAxisLabelStyle TChartAxis::EffectiveLabelStyle() { return LabelStyle == talAuto ? AutoLabelStyle() : LabelStyle; }

// ---- sizes ----

int TChartAxis::DecorationSize() {
  // Line and outer ticks add up, while minor ticks count only if they reach further. A line of
  // width 1 with ticks of 4 gives 2 + 4 = 6, and minor ticks of 2 leave it at 6.
  int size = 0;
  if (Axis->GetVisible()) size = Axis->GetWidth() + 1;
  if (Ticks->GetVisible()) size += TickLength;
  if (MinorTicks->GetVisible()) size = std::max(size, MinorTickLength);
  return size;
}

// Measures at right angles to the axis. A non-zero FixedSize wins and returns before the font is
// applied; otherwise Font stays selected on the canvas afterwards. Text running along the axis
// needs one line height, turned text needs its width, and an empty Text asks for the widest axis
// label instead.
int TChartAxis::SizeAcross(TPlotFont* Font, int Angle, int FixedSize, const AnsiString& Text) {
  if (FixedSize != 0) return FixedSize;
  TCanvas3D* c = ParentChart->Canvas3D();
  c->ApplyFont(Font);
  const bool along = Horizontal ? (Angle == 0 || Angle == 180) : (Angle == 90 || Angle == 270);
  if (along) return c->TextLineHeight();
  return Text.empty() ? WidestLabel() : c->TextWidth(Text);
}

int TChartAxis::LabelsRoom() {
  const int room = SizeAcross(LabelsFont(), LabelsAngle, LabelsSize, AnsiString());
  // Alternating labels occupy two rows, so the room doubles. DrawLabelAt moves every second
  // automatic label into the outer row.
  return LabelsAlternate ? 2 * room : room;
}

int TChartAxis::WidestLabel() {
  TCanvas3D* c = ParentChart->Canvas3D();
  // Custom items can have their own fonts, so the font is applied again before each one is
  // measured.
  if (!ItemsList->AutoItems) {
    int w = 0;
    for (int i = 0; i < ItemsList->Count(); ++i) {
      TAxisItem* item = (*ItemsList)[i];
      c->ApplyFont(item->Font());
      int lines = 1;
      w = std::max(w, ParentChart->WidestLineWidth(item->GetText(), lines));
    }
    return w;
  }
  switch (EffectiveLabelStyle()) {
    case talValue: {
      // Only the two ends of the range are formatted and measured, not every label. With rounding
      // on, the ends are first moved to multiples of the step, since those are the texts that will
      // be drawn: a RangeMax of 97 with step 10 is measured as 90.
      double lo = RangeMin, hi = RangeMax;
      if (RoundFirstLabel || (DateTimeAxis && ExactDateTime)) {
        const double i = LabelStep();
        lo = TruncValue(RangeMin / i) * i;
        hi = TruncValue(RangeMax / i) * i;
      }
      // ValueText calls this handler, and measuring must not trigger it. It is moved out for the
      // two calls and put back on both the normal and the exception path; otherwise a throw while
      // formatting would leave the chart without its handler.
      auto saved = std::move(ParentChart->OnGetAxisLabel);
      ParentChart->OnGetAxisLabel = nullptr;
      c->ApplyFont(LabelsFont());
      int lines = 1;
      int w = 0;
      try {
        w = std::max(ParentChart->WidestLineWidth(ValueText(lo), lines), ParentChart->WidestLineWidth(ValueText(hi), lines));
      } catch (...) {
        ParentChart->OnGetAxisLabel = std::move(saved);
        throw;
      }
      ParentChart->OnGetAxisLabel = std::move(saved);
      // One space of padding keeps the widest label from touching its neighbour.
      return w + c->TextWidth(" ");
    }
    case talMark: return ParentChart->MaxMarksWidth();
    case talText: c->ApplyFont(LabelsFont()); return ParentChart->MaxLabelWidth();
    default: return 0;
  }
}

// Sets the pixel positions that the drawing methods use later. With Standard set, Rect is reduced
// by the room this axis takes, so axes handled afterwards start from the smaller rectangle.
void TChartAxis::ReserveRoom(TRect& Rect, bool Standard) {
  DateTimeAxis = ShowsDateTimes();
  // Outward: up for the top side, down for the bottom, left for the left side, right for the right.
  const int out = Horizontal ? (OtherSide ? -1 : 1) : (OtherSide ? 1 : -1);
  // A non-standard axis takes nothing from Rect. Its positions are built outward from the axis
  // line instead: decoration first, then labels, then the title.
  if (!Standard) {
    AxisPixel = AxisOffsetFromPercent(DefaultAxisPosition(Rect), Rect);
    LabelsPixel = AxisPixel + out * DecorationSize();
    TitlePixel = LabelsPixel + out * LabelsRoom();
    return;
  }
  // Moves the edge on this axis's side inward and returns its new position. Calls therefore have
  // to run from the outermost part to the innermost: title, labels, then ticks and line.
  auto shrink = [&](int Amount) {
    if (Horizontal) {
      if (OtherSide) Rect.top += Amount;
      else Rect.bottom -= Amount;
      return OtherSide ? Rect.top : Rect.bottom;
    }
    if (OtherSide) Rect.right -= Amount;
    else Rect.left += Amount;
    return OtherSide ? Rect.right : Rect.left;
  };
  if (DepthAxis) {
    TitlePixel = OtherSide ? Rect.right : Rect.left;
  } else if (Title->GetVisible() && !Title->GetCaption().empty()) {
    // For a left axis with Rect.left at 0, a title of 15 puts TitlePixel at 15, labels of 30 put
    // LabelsPixel at 45, and a decoration of 6 leaves the plot starting at 51.
    TitlePixel = shrink(SizeAcross(Title->Font(), Title->GetAngle(), TitleSize, Title->GetCaption()));
  }
  if (GetLabels()) {
    int room = LabelsRoom();
    if (ParentChart->AxesList()->OnLabelRoom) ParentChart->AxesList()->OnLabelRoom(this, room);
    LabelsPixel = shrink(room);
  }
  const int decoration = ParentChart->WallSizeOfAxis(this) + DecorationSize();
  if (decoration > 0) shrink(decoration);
  // The percentage offset is applied last because it is computed from the Rect that remains after
  // all the shrinking.
  TitlePixel = AxisOffsetFromPercent(TitlePixel, Rect);
  LabelsPixel = AxisOffsetFromPercent(LabelsPixel, Rect);
}

// ---- drawing ----

void TChartAxis::DrawAxis(bool PlaceAxisLine) {
  // The order matters: AxisPixel must be set before anything is placed from it, and TickPixels is
  // emptied here, filled while the labels are drawn, and then read by DrawTicksAndGrid. Drawing
  // ticks before labels would find an empty list.
  TCanvas3D* c = ParentChart->Canvas3D();
  c->BeginEntity("axis");
  DateTimeAxis = ShowsDateTimes();
  if (PlaceAxisLine) AxisPixel = AxisOffsetFromPercent(DefaultAxisPosition(ParentChart->PlotRect), ParentChart->PlotRect);
  DrawTitle();
  TickPixels.clear();
  if (ItemsList->AutoItems) {
    // Automatic items are rebuilt on every draw; DrawLabelAt adds one for each label it places.
    // Without clearing, they would pile up from draw to draw.
    ItemsList->Clear();
    const TAxisLabelStyle style = EffectiveLabelStyle();
    if (style != talNone) {
      c->ApplyFont(LabelsFont());
      const double i = LabelStep();
      // k is an index into the date step table, and -1 means that no calendar step applies. It
      // starts at the entry for Increment and moves on to larger entries until the table step is
      // no longer below the label step i.
      int k = -1;
      if (DateTimeAxis && ExactDateTime && Increment != 0) {
        k = DateTimeStepIndex(Increment);
        if (k >= NoDateTimeStep) k = -1;
        while (k >= 0 && i > DateTimeSteps[size_t(k)] && k < DateTimeStepCount - 1) ++k;
      }
      const int halfMonth = 20;  // 15 days in the step table
      // Steps of half a month and longer are walked by calendar and not by subtracting i, so they
      // pass even when i is not positive.
      if ((i > 0 || (k >= halfMonth && k < DateTimeStepCount)) && RangeMax >= RangeMin) {
        if (style == talValue) {
          // The empty body is intended: DrawEventLabels has already drawn the labels. It returns
          // false when the handler stops on its very first call, and then the usual labels are
          // drawn instead.
          if (ParentChart->OnGetNextAxisLabel && DrawEventLabels()) {
          } else if (Logarithmic && Increment == 0) {
            DrawLogLabels();
          } else {
            DrawValueLabels(i, k);
          }
        } else if (style == talMark || style == talText) {
          if (DepthAxis && style == talText) DrawDepthTitles();
          else DrawSeriesLabels(style == talMark);
        }
      }
    }
  } else {
    DrawCustomItems();
  }
  DrawTicksAndGrid();
  c->EndEntity();
}

void TChartAxis::LabelCandidate(double V) {
  const int p = PixelOf(V);
  // Without LabelsOnAxis, a value that falls exactly on the first or last pixel of the axis loses
  // its tick as well as its label.
  if (!LabelsOnAxis && !(StartPixel < p && p < EndPixel)) return;
  // With TickOnLabelsOnly the tick is left to DrawLabelAt, so it is not added twice and hidden
  // labels leave no tick.
  if (!TickOnLabelsOnly) AddTick(p);
  if (GetLabels()) DrawLabelAt(p, ValueText(V), nullptr, V);
}

// Walks from the top of the range downwards by the step I, or by calendar steps when K selects
// one, and offers every value to LabelCandidate.
void TChartAxis::DrawValueLabels(double I, int K) {
  // Stops a tiny step from flooding the axis: a range of 100 with a step of 0.01 reaches the limit
  // of 10000 and draws nothing.
  if (std::fabs(RangeSize / I) >= 10000) return;
  const bool calendar = DateTimeAxis && ExactDateTime && K >= 20 && K < DateTimeStepCount;
  // Months differ in length, so subtracting a fixed number of days would drift off the calendar;
  // StepDateTime moves by table entry instead.
  auto stepDown = [&](double& T) {
    if (calendar) StepDateTime(true, false, T, K, 1);
    else T -= I;
  };
  double t = RangeMax / I;
  if (DateTimeAxis && ExactDateTime && K >= 16 && K < DateTimeStepCount) {
    t = SnapDateToStep(RangeMax, K);
  } else if (FloatToStr(RangeMin) != FloatToStr(RangeMax)) {
    // With RangeMax 97 and step 10, rounding starts at 9 * 10 = 90; without it the labels run 97,
    // 87, 77 and so on.
    t = RoundFirstLabel ? TruncValue(t) * I : RangeMax;
  } else {
    t = RangeMax;
  }
  // Rounding can land above the range. For RangeMax -3 and step 10, a quotient of -0.3 cut to 0
  // gives 0, and one step down brings it to -10. The guard limits the loop if a step makes no
  // progress.
  for (int guard = 0; t > RangeMax && guard < 10000; ++guard) stepDown(t);
  if (ZeroRange || std::fabs(RangeMax - RangeMin) < 1e-10) {
    LabelCandidate(t);
    return;
  }
  double below = t;
  stepDown(below);
  // If one step does not change the value as text, the walk would repeat the same label, so a
  // single one is drawn.
  if (FloatToStr(t) == FloatToStr(below)) {
    LabelCandidate(t);
    return;
  }
  // Repeated subtraction gathers rounding error, and the last value may end a hair below RangeMin.
  // The slightly lowered limit keeps that label; for RangeMin 0 it is -1e-12.
  const double l = RangeMin >= 0 ? (RangeMin - 1e-12) / (1 + 1e-12) : RangeMin;
  for (int guard = 0; t >= l && guard <= 10000; ++guard) {
    LabelCandidate(t);
    stepDown(t);
  }
}

void TChartAxis::DrawLogLabels() {
  if (RangeMin == RangeMax) return;
  const double base = LogarithmicBase;
  auto logb = [&](double V) { return std::log(V) / std::log(base); };
  double s;
  if (RangeMin > 0) {
    // Starts at the power of the base nearest to RangeMin on the log scale. With base 10, a
    // minimum of 20 starts at 10, which the loop below skips as too small, and a minimum of 50
    // starts at 100.
    s = std::pow(base, RoundValue(logb(RangeMin)));
  } else {
    // A logarithm needs a positive minimum, so this changes the RangeMin field itself, and
    // MinorTickPixels later works with the new value. Zero becomes 0.1; a negative minimum becomes
    // the power of the base nearest to 1e-10.
    RangeMin = RangeMin < 0 ? std::pow(base, RoundValue(logb(1e-10))) : 0.1;
    s = RangeMin;
  }
  // Adds a tick below the range so that minor grid lines have a value to start from before the
  // first label. With RangeMin 50 and base 10, s is 100 and this tick stands for 5.
  if (MinorGrid->GetVisible()) {
    const double t = s >= RangeMin ? std::pow(base, logb(RangeMin) - 1) : s;
    if (t < RangeMin) AddTick(PixelOf(t));
  }
  bool any = false;
  // A base of 1 or less would never carry v past RangeMax, and the loop would not end.
  if (base > 1)
    for (double v = s; v <= RangeMax; v *= base)
      if (v >= RangeMin) {
        LabelCandidate(v);
        any = true;
      }
  // No power of the base lies in the range, so even steps one power smaller are used. From 120 to
  // 180 with base 10, s is 100 and the step is 10, giving candidates 100, 110 and on to 180.
  if (!any) {
    const double step = std::pow(base, logb(s) - 1);
    if (step > 0)
      for (double v = s; v <= RangeMax; v += step) LabelCandidate(v);
  }
  if (MinorGrid->GetVisible() && s > RangeMax) AddTick(PixelOf(s));
}

// Lets the handler choose the values. v keeps its value between calls, so a handler can simply add
// its step to it. A true result means the labels are dealt with, even if none was drawn.
bool TChartAxis::DrawEventLabels() {
  double v = RangeMin;
  for (int index = 0; index <= 2000; ++index) {
    // Preset to true, so a handler that leaves it alone ends the loop; it must clear the flag on
    // each call to go on.
    bool stop = true;
    ParentChart->OnGetNextAxisLabel(this, index, v, stop);
    if (stop) return index != 0;
    // The first value outside the range ends the labels. The small tolerance accepts an end value
    // that is off by rounding.
    if (v < RangeMin - 1e-7 || v > RangeMax + 1e-7) return true;
    LabelCandidate(v);
  }
  return true;
}

// Gives each point index at most one label, taken from the first series on this axis that has text
// for it. That series also supplies the value that positions the label.
void TChartAxis::DrawSeriesLabels(bool Marks) {
  std::vector<TChartSeries*> on;
  for (int i = 0; i < ParentChart->SeriesCount(); ++i) {
    TChartSeries* s = ParentChart->SeriesAt(i);
    if (s->GetActive() && s->IsOnAxis(this)) on.push_back(s);
  }
  int first = -1, last = -1;
  for (TChartSeries* s : on) {
    // Brings FirstVisible and LastVisible up to date before they are read here and in the loop
    // below. A FirstVisible of -1 means the series shows no points.
    s->CalcVisibleRange();
    if (s->FirstVisible != -1 && (first == -1 || s->FirstVisible < first)) first = s->FirstVisible;
    last = std::max(last, s->LastVisible);
  }
  if (first == -1) return;
  TCanvas3D* c = ParentChart->Canvas3D();
  // True when the text runs along the axis, so that its width can collide with the neighbour.
  // Otherwise the height of its lines is what counts.
  const bool across = Horizontal != (LabelsAngle == 90 || LabelsAngle == 270);
  bool havePrevious = false;
  int p0 = 0, h0 = 0;
  for (int index = first; index <= last; ++index) {
    AnsiString text;
    TChartSeries* from = nullptr;
    for (TChartSeries* s : on) {
      if (index < s->FirstVisible || index > s->LastVisible) continue;
      text = Marks ? s->MarkTextOf(index) : s->Label(index);
      if (ParentChart->OnGetAxisLabel) ParentChart->OnGetAxisLabel(this, s, index, text);
      if (!text.empty()) {
        from = s;
        break;
      }
    }
    if (!from) continue;
    const double value = Horizontal ? from->XValues()->Value(index) : from->YValues()->Value(index);
    if (value < RangeMin || value > RangeMax) continue;
    const int p = PixelOf(value);
    // The tick is added before the overlap test, so a point whose label is dropped for lack of
    // space still keeps its tick unless TickOnLabelsOnly is set.
    if (!TickOnLabelsOnly) AddTick(p);
    if (!GetLabels()) continue;
    c->ApplyFont(LabelsFont());
    int lines = 1;
    int size = ParentChart->WidestLineWidth(text, lines);
    if (!across) size = c->TextLineHeight() * lines;
    int h = size / 2;
    if (LabelsSeparation != 0 && havePrevious) {
      // Half the label's extent, widened by the separation percentage. A size of 40 with
      // separation 10 adds 8 and gives h = 24. After a label at 100 with h0 = 20, one at 150 fits
      // because 126 >= 120, while one at 140 is dropped because 116 < 120.
      h = (size + int(TruncValue(size * 0.02 * LabelsSeparation))) / 2;
      const bool fits = p < p0 ? p0 - h0 >= p + h : p - h >= p0 + h0;
      if (!fits) continue;
    }
    DrawLabelAt(p, text, nullptr, value);
    // Only drawn labels are remembered, so the next candidate is compared with the last label on
    // screen and not with a skipped one.
    havePrevious = true;
    p0 = p;
    h0 = h;
  }
}

void TChartAxis::DrawDepthTitles() {
  if (ParentChart->SeriesCount() == 0) return;
  for (int a = int(TruncValue(RangeMin)); a <= int(TruncValue(RangeMax)); ++a) {
    // Places each title in the middle of its unit slot, counted back from RangeMax. For a range of
    // 0 to 3, title 0 sits at 2.5 and title 1 at 1.5.
    const int p = PixelOf(RangeMax - a - 0.5);
    if (!TickOnLabelsOnly) AddTick(p);
    if (!GetLabels()) continue;
    AnsiString text = ParentChart->LegendSeriesTitle(a, false);
    if (ParentChart->OnGetAxisLabel) ParentChart->OnGetAxisLabel(this, nullptr, a, text);
    DrawLabelAt(p, text, nullptr, a);
  }
}

void TChartAxis::DrawCustomItems() {
  for (int i = 0; i < ItemsList->Count(); ++i) {
    TAxisItem* item = (*ItemsList)[i];
    const double v = item->GetValue();
    if (v < Minimum || v > Maximum) continue;
    const int p = PixelOf(v);
    if (!TickOnLabelsOnly) AddTick(p);
    // A hidden item has already added its tick, unless TickOnLabelsOnly is set. An item without
    // text shows its formatted value.
    if (!item->GetVisible()) continue;
    DrawLabelAt(p, item->GetText().empty() ? ValueText(v) : item->GetText(), item, v);
  }
}

void TChartAxis::DrawLabelAt(int P, const AnsiString& Text, TAxisItem* Item, double Value) {
  if (TickOnLabelsOnly) AddTick(P);
  TCanvas3D* c = ParentChart->Canvas3D();
  TPlotCustomShape* shape = Item;
  if (Item) {
    c->ApplyFont(Item->Font());
  } else if (ItemsList->AutoItems) {
    ItemsList->AddItem(Value, Text);
    // Set again after adding, because this flag decides whether the next draw rebuilds the items
    // or treats them as custom ones. WidestLabel below reads it too.
    ItemsList->AutoItems = true;
    c->ApplyFont(LabelsFont());
  } else {
    c->ApplyFont(ItemsList->LabelShape()->Font());
  }
  c->Brush->SetStyle(bsSolid);
  c->Brush->SetStyle(bsClear);
  if (DepthAxis) {
    c->SetTextAlign(OtherSide ? kLeft : kRight);
    // In these two views the label is shifted half a character height along the depth.
    if (ParentChart->View3DOptions()->GetRotation() == 360 || ParentChart->View3DOptions()->GetOrthogonal())
      P += c->TextHeight("W") / 2;
    const int x = OtherSide ? LabelsPixel : LabelsPixel - c->TextWidth("W") / 2 - 2;
    const int y = OtherSide ? ParentChart->PlotRect.top + ZPixel : ParentChart->PlotRect.bottom - ZPixel;
    DrawLabelText(x, y, P, shape, Text, LabelsAngle);
    return;
  }
  int across = LabelsPixel;
  // For automatic labels the item was added just above, so Count runs 1, 2, 3 and every even label
  // moves to the outer row.
  if (LabelsAlternate && ItemsList->Count() % 2 == 0) {
    if (Horizontal) across += (OtherSide ? -1 : 1) * c->TextHeight("W");
    else across += (OtherSide ? 1 : -1) * WidestLabel();
  }
  if (Horizontal) DrawLabelText(P, across, 0, shape, Text, LabelsAngle);
  else DrawLabelText(across, P, 0, shape, Text, LabelsAngle);
}

// Draws labels and the axis title alike. Alignment is picked by angle and side so that the text
// grows away from the plot; a left axis at angle 0, for example, aligns right so that its labels
// end at X. Z is used for a depth axis only, other axes draw at ZPixel.
void TChartAxis::DrawLabelText(int X, int Y, int Z, TPlotCustomShape* Shape, const AnsiString& Text, int Angle) {
  TCanvas3D* c = ParentChart->Canvas3D();
  const int h2 = c->TextLineHeight() / 2;
  const bool top = Horizontal && OtherSide, right = !Horizontal && OtherSide;
  UINT align = kLeft;
  switch (Angle) {
    case 0:
    case 360:
      if (Horizontal) {
        align = top ? kCenter | kBottom : kCenter;
      } else if (LabelsAlign == alOpposite) {
        align = right ? kRight : kLeft;
        // Moves the anchor to the far edge of the label room, so the labels line up on the outside
        // and not next to the axis.
        X += right ? LabelsRoom() : -LabelsRoom();
      } else {
        align = right ? kLeft : kRight;
      }
      break;
    case 90:
      if (Horizontal) {
        align = top ? kLeft : kRight;
        // Turned text is anchored at the edge of its line, so half a line height centres it on the
        // tick.
        X -= h2;
      } else {
        align = right ? kCenter : kCenter | kBottom;
      }
      break;
    case 180:
      if (Horizontal) {
        align = top ? kCenter : kCenter | kBottom;
      } else {
        align = right ? kRight : kLeft;
        Y += h2;
      }
      break;
    case 270:
      if (Horizontal) {
        align = top ? kRight : kLeft;
        X += h2;
      } else {
        align = right ? kCenter | kBottom : kCenter;
      }
      break;
    case 45:
      align = kLeft;
      if (Horizontal && !top) {
        // Moves the start of the slanted text left and down so that its end meets the tick. A
        // width of 100 gives d = 71, from 100 * 0.7071.
        const int d = rnd(c->TextWidth(Text) * std::sin(M_PI / 4));
        X -= d;
        Y += d;
      } else if (top) {
        const int d = c->TextWidth("Wj");
        X -= d;
        Y -= d;
      }
      break;
    default: align = kLeft; break;
  }
  if (!DepthAxis && !Horizontal && (Angle == 0 || Angle == 360)) Y -= h2;
  if (DepthAxis && (Angle == 90 || Angle == 180 || Angle == 270)) Y += h2;
  const int z = DepthAxis ? Z : ZPixel;
  int lines = LineCount(Text);
  int step = c->TextLineHeight();
  // Turned by 180 or 270 degrees, following lines run the other way, so the step is negative.
  if (Angle == 180 || Angle == 270) step = -step;
  // The drawing loop adds step before every line, so the start is moved back first. On a vertical
  // axis at angle 0 with step 12, three lines move back 24 and land at -12, 0 and +12 around the
  // position, which centres the block.
  auto moveBack = [&] {
    const bool angle0 = Angle == 0 || Angle == 360;
    if (Horizontal) {
      if (angle0) Y -= top ? step * lines : step;
      else if (Angle == 90 || Angle == 270) X -= rnd(step * (lines + 1) / 2.0);
      else if (Angle == 180) Y -= top ? step : step * lines;
    } else {
      if (angle0 || Angle == 180) Y -= rnd(step * (lines + 1) / 2.0);
      else if (Angle == 90) X -= right ? step : step * lines;
      else if (Angle == 270) X -= right ? step * lines : step;
    }
  };
  moveBack();
  // Only custom items and the title have a box of their own. Automatic labels arrive with a null
  // Shape. The bounds are stored even when the shape is transparent and nothing is painted.
  if (Shape && Shape != ItemsList->LabelShape()) {
    int n = 1;
    const int w = ParentChart->WidestLineWidth(Text, n);
    const int h = c->TextLineHeight() * n;
    const int wide = c->TextWidth("W") / 2;
    // The block as the alignment places it (angle 0); turned blocks take the same box turned.
    int left = X, topEdge = Y + (Angle == 0 || Angle == 360 ? step : 0);
    // kCenter includes the kRight bit, so centring must be tested first or centred text would be
    // treated as right aligned.
    if ((align & kCenter) == kCenter) left -= w / 2;
    else if (align & kRight) left -= w;
    TRect r{left - wide, topEdge, left + w + wide, topEdge + h};
    if (z != 0) r = c->ProjectRect(r, z);
    if (!Shape->GetTransparent()) {
      Shape->DrawInRect(r, Angle, 0);
      c->Brush->SetStyle(bsClear);
    }
    if (auto* title = dynamic_cast<TChartAxisTitle*>(Shape)) title->ShapeBounds = r;
    else Shape->ShapeBounds = r;
  }
  c->SetTextAlign(align);
  AnsiString text = Text;
  bool draw = true;
  // The handler also runs for the axis title. It sees the position after moveBack, one step before
  // the first line at angle 0, and it runs after the box is drawn, so changing the text does not
  // resize the box.
  if (OnDrawLabel) {
    int x = X, y = Y, zz = z;
    OnDrawLabel(this, x, y, zz, text, draw);
    X = x;
    Y = y;
    lines = LineCount(text);
  }
  if (draw)
    for (const AnsiString& line : Lines(text)) {
      if (Angle == 0 || Angle == 360) {
        Y += step;
        if (LabelsExponent) DrawExponent(X, Y, z, line, align);
        else c->TextOut3D(X, Y, z, line);
      } else {
        if (Angle == 90 || Angle == 270) X += step;
        else if (Angle == 180) Y += step;
        c->RotateLabel3D(X, Y, z, line, Angle);
      }
    }
  c->SetTextAlign(0);
}

// Draws a number such as "1.5E+3" as the mantissa "1.5" with a small raised "+3"; the E itself is
// not drawn. The upper-case copy serves only to find the letter in either case.
void TChartAxis::DrawExponent(int X, int Y, int Z, const AnsiString& Text, UINT Align) {
  TCanvas3D* c = ParentChart->Canvas3D();
  AnsiString upper = Text;
  std::transform(upper.begin(), upper.end(), upper.begin(), [](char ch) { return char(std::toupper(Byte(ch))); });
  const size_t e = upper.find('E');
  if (e == AnsiString::npos) {
    c->TextOut3D(X, Y, Z, Text);
    return;
  }
  const AnsiString mantissa = Text.substr(0, e), exponent = Text.substr(e + 1);
  const int d = c->TextLineHeight() - 1;
  TFont* font = c->Font;
  const int size = font->GetSize();
  if (Align == kLeft) {
    c->TextOut3D(X, Y, Z, mantissa);
    // The mantissa must be measured before the font shrinks, or the exponent would overlap it.
    const int at = X + c->TextWidth(mantissa) + 1;
    // Integer arithmetic: size 10 becomes 10 - 2 = 8.
    font->SetSize(size - size / 4);
    c->TextOut3D(at, Y - d / 2 + 2, Z, exponent);
  } else {
    // Here the exponent is measured first, in the small font, because the mantissa has to end to
    // the left of it.
    font->SetSize(size - size / 4);
    const int w = c->TextWidth(exponent) + 1;
    c->TextOut3D(X + ((Align & kCenter) == kCenter ? w / 2 : 0), Y - d / 2 + 2, Z, exponent);
    font->SetSize(size);
    c->TextOut3D(X - w, Y, Z, mantissa);
  }
  // This is the canvas's own font, so the size is put back for the labels that follow.
  font->SetSize(size);
}

void TChartAxis::DrawTitle() {
  if (!Title->GetVisible() || Title->GetCaption().empty()) return;
  TCanvas3D* c = ParentChart->Canvas3D();
  c->BeginEntity("title");
  c->ApplyFont(Title->Font());
  c->SelectBackMode(TRANSPARENT);
  if (DepthAxis) {
    c->SetTextAlign(OtherSide ? kLeft : kRight);
    const int y = OtherSide ? ParentChart->PlotRect.top + ZPixel : ParentChart->PlotRect.bottom - ZPixel;
    c->RotateLabel3D(TitlePixel, y, ParentChart->ChartDepth / 2, Title->GetCaption(), Title->GetAngle());
    c->SetTextAlign(0);
  } else {
    const bool exponent = LabelsExponent;
    // The title shares DrawLabelText with the labels. With the flag left on, a caption such as
    // "Time" would be split at its "e" and lose that letter. The flag is restored afterwards.
    LabelsExponent = false;
    if (Horizontal) DrawLabelText(CenterPixel, TitlePixel, 0, Title.get(), Title->GetCaption(), Title->GetAngle());
    else DrawLabelText(TitlePixel, CenterPixel, 0, Title.get(), Title->GetCaption(), Title->GetAngle());
    LabelsExponent = exponent;
  }
  c->EndEntity();
}

// ---- ticks, grid, axis line ----

void TChartAxis::DrawTicksAndGrid() {
  TCanvas3D* c = ParentChart->Canvas3D();
  c->Brush->SetStyle(bsClear);
  c->SelectBackMode(TRANSPARENT);
  const int wall = ParentChart->WallSizeOfAxis(this);
  // The axis line's position across, moved outward by the wall beside it.
  const int out = Horizontal ? (OtherSide ? -1 : 1) : (OtherSide ? 1 : -1);
  const int line = AxisPixel + out * wall;
  if (Axis->GetVisible()) {
    c->ApplyPenColor(Axis.get(), Axis->GetColor());
    const TPenLineMode mode = Axis->GetLineMode();
    if (mode != lmLine) {
      // Cylinders and boxes are filled solids, so the brush takes the axis colour and the pen is
      // cleared to leave no outline.
      c->Brush->SetStyle(bsSolid);
      c->Brush->SetColor(Axis->GetColor());
      c->Pen->SetStyle(psClear);
    }
    const int w = Axis->GetWidth();
    if (DepthAxis) {
      if (mode == lmLine) c->ZLine3D(AxisPixel, ParentChart->PlotRect.bottom, StartPixel, EndPixel);
      else c->Box(AxisPixel - w, AxisPixel + w, ParentChart->PlotRect.bottom - w, ParentChart->PlotRect.bottom + w,
                  StartPixel, EndPixel, false);
    } else if (Horizontal) {
      int from = StartPixel, to = EndPixel, at = AxisPixel;
      if (!OtherSide) {
        // The bottom axis is lengthened by the side walls and moved below its own wall, so it
        // follows the outer edge of the walls. A top axis keeps its plain pixels.
        from -= ParentChart->WallSizeOfAxis(ParentChart->LeftAxis);
        to += ParentChart->WallSizeOfAxis(ParentChart->RightAxis);
        at += wall;
      }
      if (mode == lmLine) c->HorizLine3D(from, to, at, ZPixel);
      else if (mode == lmCylinder) c->Cylinder(false, from, at - w, to, at + w, ZPixel - w, ZPixel + w, true);
      else c->Box(from, to, at - w, at + w, ZPixel - w, ZPixel + w, true);
    } else {
      const int to = EndPixel + ParentChart->WallSizeOfAxis(ParentChart->BottomAxis);
      if (mode == lmLine) c->VertLine3D(line, StartPixel, to, ZPixel);
      else if (mode == lmCylinder) c->Cylinder(true, line - w, StartPixel, line + w, to, ZPixel - w, ZPixel + w, true);
      else c->Box(line - w, line + w, StartPixel, to, ZPixel - w, ZPixel + w, true);
    }
  }
  // Direction 1 points away from the plot and -1 into it; both start at the shifted axis line.
  auto tick = [&](int P, int Length, int Direction) {
    if (DepthAxis) {
      c->LineWithZ(line, ParentChart->PlotRect.bottom, line + Direction * out * Length, ParentChart->PlotRect.bottom, P);
    } else if (Horizontal) {
      c->LineWithZ(P, line, P, line + Direction * out * Length, ZPixel);
    } else {
      c->LineWithZ(line, P, line + Direction * out * Length, P, ZPixel);
    }
  };
  if (Ticks->GetVisible() && TickLength != 0) {
    c->ApplyPenColor(Ticks.get(), Ticks->GetColor());
    for (int p : TickPixels) tick(p, TickLength, 1);
  }
  DrawGrid(Grid.get(), TickPixels, GetGridCentered());
  // The pen is applied after DrawGrid because the grid selects its own pen.
  if (TicksInner->GetVisible() && TickInnerLength != 0) {
    c->ApplyPenColor(TicksInner.get(), TicksInner->GetColor());
    for (int p : TickPixels) tick(p, TickInnerLength, -1);
  }
  if (!TickPixels.empty() && (MinorTicks->GetVisible() || MinorGrid->GetVisible())) {
    std::vector<int> minor = MinorTickPixels();
    if (MinorTicks->GetVisible()) {
      c->ApplyPenColor(MinorTicks.get(), MinorTicks->GetColor());
      for (int p : minor) tick(p, MinorTickLength, 1);
    }
    if (MinorGrid->GetVisible()) DrawGrid(MinorGrid.get(), minor, false);
  }
  c->SelectBackMode(OPAQUE);
}

// Derives minor positions from the major ticks already collected. Positions on or beyond the axis
// ends are dropped.
std::vector<int> TChartAxis::MinorTickPixels() {
  std::vector<int> out;
  const int n = MinorTickCount;
  auto add = [&](int P) {
    if (StartPixel < P && P < EndPixel) out.push_back(P);
  };
  if (!Logarithmic) {
    if (TickPixels.size() >= 2) {
      // Extends the pattern outside the first and last tick with the spacing of the first pair.
      // Ticks at 100 and 140 with three minor ticks give 90, 80, 70 before and 150, 160, 170
      // after. The spacing is signed, so descending ticks work too.
      const double spacing = TickPixels[1] - TickPixels[0];
      for (int j = 1; j <= n; ++j) add(TickPixels.front() - rnd(j * spacing / (n + 1)));
      for (int j = 1; j <= n; ++j) add(TickPixels.back() + rnd(j * spacing / (n + 1)));
    }
    for (size_t k = 1; k < TickPixels.size(); ++k) {
      const double spacing = TickPixels[k] - TickPixels[k - 1];
      for (int j = 1; j <= n; ++j) add(TickPixels[k] - rnd(j * spacing / (n + 1)));
    }
    return out;
  }
  std::vector<double> values;
  for (int p : TickPixels) {
    const double v = PixelToValue(p);
    if (std::find(values.begin(), values.end(), v) == values.end()) values.push_back(v);
  }
  if (!values.empty()) values.insert(values.begin(), values.back() / LogarithmicBase);
  for (double v : values)
    for (int j = 1; j <= n; ++j) {
      // Divides the span from v to v * base evenly in value, not in pixels. For v = 10, base 10
      // and eight minor ticks this gives 20, 30 and on to 90.
      const double m = v + j * (v * LogarithmicBase - v) / (n + 1);
      if (m >= RangeMin && m <= RangeMax) add(PixelOf(m));
    }
  return out;
}

void TChartAxis::DrawGrid(TChartPen* Pen, const std::vector<int>& Pixels, bool Centered) {
  if (!Pen->GetVisible() || Pixels.empty()) return;
  TCanvas3D* c = ParentChart->Canvas3D();
  if (ParentChart->AxesList()->OnBeforeGrid) ParentChart->AxesList()->OnBeforeGrid(this);
  c->ApplyPenColor(Pen, Pen->GetColor() == clDefault ? TColor(0x808080) : Pen->GetColor());
  c->Brush->SetStyle(bsClear);
  std::vector<int> at;
  // Centred lines go midway between neighbouring ticks, so there is one fewer than there are
  // ticks: 100 and 140 give a line at 120.
  if (Centered)
    for (size_t k = 1; k < Pixels.size(); ++k) at.push_back(rnd((Pixels[k - 1] + Pixels[k]) / 2.0));
  else
    at = Pixels;
  auto* grid = dynamic_cast<TAxisGridPen*>(Pen);
  // The lower limit of 1 keeps the loop below moving; a step of 0 would never end. Pens of another
  // type draw every line.
  const int every = grid ? std::max(1, grid->GetDrawEvery()) : 1;
  const TRect& r = ParentChart->PlotRect;
  const bool is3D = ParentChart->GetView3D();
  const int depth = ParentChart->ChartDepth;
  for (size_t k = 0; k < at.size(); k += size_t(every)) {
    const int p = at[k];
    // Lines on the axis ends are left out, but they still count towards the DrawEvery interval.
    if (!(StartPixel < p && p < EndPixel)) continue;
    if (DepthAxis) {
      c->LineWithZ(r.left, r.bottom, r.right, r.bottom, p);
      c->LineWithZ(r.left, r.top, r.left, r.bottom, p);
      continue;
    }
    const int z = is3D && ParentChart->AxisBehind ? depth : 0;
    if (!ParentChart->SuppressBackGrid) {
      if (Horizontal) c->VertLine3D(p, r.top + 1, r.bottom, z);
      else c->HorizLine3D(r.left + 1, r.right, p, z);
    }
    if (is3D && ParentChart->AxisBehind && grid && !ParentChart->SuppressDepthGrid) {
      // Joins the back line towards the front, with the position given as a percentage of the
      // depth. Depth 40 at 25 percent runs from 40 to 10; at 100 percent the line would have no
      // length and is skipped.
      const int z1 = rnd(depth * grid->GetZPosition() / 100);
      if (z1 != depth) {
        if (Horizontal) c->ZLine3D(p, AxisPixel, depth, z1);
        else c->ZLine3D(AxisPixel, p, depth, z1);
      }
    }
  }
}

// Tests the band between the axis line and LabelsPixel, widened by 3 pixels on the label side,
// along the whole axis length.
bool TChartAxis::AxisClicked(int X, int Y) {
  if (!ParentChart || !IsVisible) return false;
  const int tolerance = 3;
  int a0 = AxisPixel, a1 = GetLabels() ? LabelsPixel : AxisPixel;
  if (a1 < a0) {
    a1 -= GetLabels() ? tolerance : 0;
    // For a left axis at 50 with labels at 44, a1 becomes 41 and the swap gives 41 to 50. Without
    // the swap the rectangle would be inverted and match no point.
    std::swap(a0, a1);
  } else if (GetLabels()) {
    a1 += tolerance;
  }
  TRect r = Horizontal ? TRect{StartPixel, a0, EndPixel, a1} : TRect{a0, StartPixel, a1, EndPixel};
  if (ParentChart->GetView3D()) r = ParentChart->Canvas3D()->ProjectRect(r, OtherSide ? ParentChart->ChartDepth : 0);
  return X >= r.left && X <= r.right && Y >= r.top && Y <= r.bottom;
}
