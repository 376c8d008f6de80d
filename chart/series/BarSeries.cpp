// Bar series settings, the layout of the bars among the chart's bar series (slots, stacking,
// origins), the axis ranges they need, depth and order, and the gallery.
#include "chart/series/BarSeries.h"

#include <algorithm>

#include "chart/chart/AxisPanel.h"
#include "chart/axes/ChartAxis.h"
#include "chart/chart/ChartPalettes.h"
#include "chart/base/PlotConst.h"
#include "chart/series/SeriesMarks.h"
#include "platform/rtl/PropInfo.h"

// Lays out bars that share a chart with other bar series and works out the axis ranges and margins
// they need. BeforeChartDraw counts the slots and finds this series' place among the active
// related series; CalcBarSize turns those counts into a pixel width; margins and ScreenX use that
// width, so the steps depend on this order. PointOrigin is the basis of stacking, from which bar
// tops, bar bottoms and the stacked value ranges follow. FMultiBar and FSideMargins are spread to
// related series by SyncBarSettings.
DEFINE_METACLASS(TBarSeriesGradient)
DEFINE_METACLASS(TCustomBarSeries)
DEFINE_METACLASS(TBarSeries)

BEGIN_PUBLISHED_TABLE(TBarSeriesGradient)
  Prop("Angle", &Self::GetAngle, &Self::SetAngle).Default(0),
  Prop("Balance", &Self::GetBalance, &Self::SetBalance).Default(50),
  Prop("Direction", &Self::GetDirection, &Self::SetDirection).Default(gdTopBottom),
  Prop("EndColor", &Self::GetEndColor, &Self::SetEndColor).Default(clYellow).WithIdents(ColorIdents()),
  Prop("MidColor", &Self::GetMidColor, &Self::SetMidColor).Default(clNone).WithIdents(ColorIdents()),
  Prop("RadialX", &Self::GetRadialX, &Self::SetRadialX).Default(0),
  Prop("RadialY", &Self::GetRadialY, &Self::SetRadialY).Default(0),
  Prop("Relative", &Self::GetRelative, &Self::SetRelative).Default(false),
  Prop("StartColor", &Self::GetStartColor, &Self::SetStartColor).Default(clWhite).WithIdents(ColorIdents()),
  Prop("Visible", &Self::GetVisible, &Self::SetVisible).Default(true),
END_PUBLISHED_TABLE

BEGIN_PUBLISHED_TABLE(TBarSeries)
  Prop("AutoBarSize", &Self::GetAutoBarSize, &Self::SetAutoBarSize).Default(false),
  Prop("AutoMarkPosition", &Self::GetAutoMarkPosition, &Self::SetAutoMarkPosition).Default(true),
  Prop("BarBrush", &Self::Brush, &Self::SetBrush),
  Prop("BarPen", &Self::Pen, &Self::SetPen),
  Prop("BarStyle", &Self::GetBarStyle, &Self::SetBarStyle).Default(bsRectangle),
  Prop("BarWidthPercent", &Self::GetBarWidthPercent, &Self::SetBarWidthPercent).Default(70),
  Prop("BevelSize", &Self::GetBevelSize, &Self::SetBevelSize).Default(1),
  Prop("CustomBarWidth", &Self::GetCustomBarWidth, &Self::SetCustomBarWidth).Default(0),
  Prop("Dark3D", &Self::GetDark3D, &Self::SetDark3D).Default(true),
  Prop("DarkPen", &Self::GetDarkPen, &Self::SetDarkPen).Default(0),
  Prop("DepthPercent", &Self::GetDepthPercent, &Self::SetDepthPercent).Default(100),
  Prop("Gradient", &Self::Gradient, &Self::SetGradient),
  Prop("MultiBar", &Self::GetMultiBar, &Self::SetMultiBar).Default(mbSide),
  Prop("OffsetPercent", &Self::GetOffsetPercent, &Self::SetOffsetPercent).Default(0),
  Prop("Shadow", &Self::Shadow, &Self::SetShadow),
  Prop("SideMargins", &Self::GetSideMargins, &Self::SetSideMargins).Default(true),
  Prop("StackGroup", &Self::GetStackGroup, &Self::SetStackGroup).Default(0),
  Prop("TickLines", &Self::TickLines, &Self::SetTickLines),
  Prop("UseYOrigin", &Self::GetUseYOrigin, &Self::SetUseYOrigin).Default(true),
  Prop("YOrigin", &Self::GetYOrigin, &Self::SetYOrigin),
  Prop("OnGetBarStyle", &Self::OnGetBarStyle),
END_PUBLISHED_TABLE

namespace {
constexpr TColor BarShadowColor = 0x808080;
}  // namespace

// ---- gradient ---------------------------------------------------------------------------------

TBarSeriesGradient::TBarSeriesGradient(TNotifyEvent ChangeEvent) : TCustomPlotGradient(std::move(ChangeEvent)) {}

void TBarSeriesGradient::Assign(TPersistent* Source) {
  // FRelative exists only in this class, so it is copied only from the same kind of gradient; the
  // base call handles the rest for any source.
  if (auto* S = dynamic_cast<TBarSeriesGradient*>(Source)) FRelative = S->FRelative;
  TCustomPlotGradient::Assign(Source);
}

void TBarSeriesGradient::SetRelative(bool Value) { Store(FRelative, Value); }

// ---- creation and settings --------------------------------------------------------------------

TCustomBarSeries::TCustomBarSeries(TComponent* AOwner) : TChartSeries(AOwner) {
  auto changed = [this](TObject* Sender) { CanvasChanged(Sender); };
  FGradient = std::make_unique<TBarSeriesGradient>(changed);
  // The handler is taken off while defaults are set, so that these setters cannot reach
  // CanvasChanged on a series still under construction. The shadow below is treated the same way.
  FGradient->OnChange = nullptr;
  FGradient->SetVisible(true);
  FGradient->OnChange = changed;
  FMarks->SetVisible(true);
  FMarks->VisibleDefault = true;
  // DefaultLength and the length itself are set to the same 20; change them together.
  FMarks->Callout()->DefaultLength = 20;
  FMarks->Callout()->SetLength(20);
  FTickLines = std::make_unique<TChartHiddenPen>(changed);
  FShadow = std::make_unique<TPlotShadow>(changed);
  FShadow->OnChange = nullptr;
  FShadow->SetColor(BarShadowColor);
  FShadow->StoredDefaultColor = BarShadowColor;
  FShadow->OnChange = changed;
}

TCustomBarSeries::~TCustomBarSeries() = default;

void TCustomBarSeries::Assign(TPersistent* Source) {
  // Plain settings go straight into the fields, not through the setters, so this block does not
  // push the multi-bar mode or side margins to the other series in the chart.
  if (auto* S = dynamic_cast<TCustomBarSeries*>(Source)) {
    FAutoBarSize = S->FAutoBarSize;
    FAutoMarkPosition = S->FAutoMarkPosition;
    FBarWidthPercent = S->FBarWidthPercent;
    FBarStyle = S->FBarStyle;
    FBevelSize = S->FBevelSize;
    FCustomBarWidth = S->FCustomBarWidth;
    FDark3D = S->FDark3D;
    FDarkPen = S->FDarkPen;
    FDepthPercent = S->FDepthPercent;
    FGradient->Assign(S->FGradient.get());
    FMultiBar = S->FMultiBar;
    FOffsetPercent = S->FOffsetPercent;
    FYOrigin = S->FYOrigin;
    FShadow->Assign(S->FShadow.get());
    FSideMargins = S->FSideMargins;
    FStackGroup = S->FStackGroup;
    FTickLines->Assign(S->FTickLines.get());
    FSeriesTransparency = S->FSeriesTransparency;
    FUseYOrigin = S->FUseYOrigin;
  }
  TChartSeries::Assign(Source);
}

void TCustomBarSeries::SetBarStyle(TBarStyle Value) {
  if (FBarStyle == Value) return;
  FBarStyle = Value;
  Repaint();
}

void TCustomBarSeries::SetMultiBar(TMultiBar Value) {
  if (FMultiBar == Value) return;
  FMultiBar = Value;
  // Runs after the field is written because it copies FMultiBar from this series to the others.
  SyncBarSettings(true);
  Repaint();
}

void TCustomBarSeries::SetSideMargins(bool Value) {
  SetBooleanProperty(FSideMargins, Value);
  SyncBarSettings(true);
}

void TCustomBarSeries::AttachToChart(TCustomAxisPanel* Value) {
  TChartSeries::AttachToChart(Value);
  // Comes after the base call because it works on FParentChart. A newly attached series takes over
  // the mode and margins already used in the chart instead of imposing its own.
  SyncBarSettings(false);
}

// Bar series of one class or of a class and its descendant; a series of an ancestor class that is
// no bar series (the plain series) shares nothing.
bool TCustomBarSeries::SameBarClass(TChartSeries* Series) const {
  return dynamic_cast<TCustomBarSeries*>(Series) &&
         (Series->InheritsFrom(ClassType()) || InheritsFrom(Series->ClassType()));
}

// With Store true, this series' settings are written to every related series in the chart, itself
// included. With Store false, it reads them from the first related series in list order and stops;
// if that is this series, nothing changes.
void TCustomBarSeries::SyncBarSettings(bool Store) {
  if (!FParentChart) return;
  for (int i = 0; i < FParentChart->SeriesCount(); ++i) {
    TChartSeries* s = FParentChart->SeriesAt(i);
    if (!SameBarClass(s)) continue;
    // The static cast relies on SameBarClass, which has already checked that the series is a bar
    // series.
    auto* bar = static_cast<TCustomBarSeries*>(s);
    if (!Store) {
      FMultiBar = bar->FMultiBar;
      FSideMargins = bar->FSideMargins;
      return;
    }
    bar->FMultiBar = FMultiBar;
    bar->FSideMargins = FSideMargins;
    // Clipping by position is turned off for mbSelfStack, where all points of a series stand in
    // one column.
    bar->ClipByPosition = FMultiBar != mbSelfStack;
  }
}

void TCustomBarSeries::PrepareLegendBrush(int ValueIndex, TColor& BackColor, TBrushStyle& BrushStyle) {
  ApplyBarPen(ValueIndex);
  BrushStyle = FBrush->GetStyle();
  // A brush colour of clDefault stands for the chart's own colour here; without a chart clDefault
  // is passed on.
  BackColor = FBrush->GetColor() == clDefault && FParentChart ? FParentChart->GetColor() : FBrush->GetColor();
}

void TCustomBarSeries::DrawLegendSymbol(int ValueIndex, const TRect& Rect) {
  // The bitmap must be on the canvas brush before the base draws the symbol with it.
  if (FParentChart && FBrush->ImageIfAny() && FBrush->ImageIfAny()->Graphic())
    FParentChart->Canvas3D()->Brush->SetBitmap(FBrush->ImageIfAny()->Bitmap());
  TChartSeries::DrawLegendSymbol(ValueIndex, Rect);
}

int TCustomBarSeries::PointAtPixel(int X, int Y) {
  // Either index is -1 when no point is visible, as CalcVisibleRange sets them.
  if (FirstVisible < 0 || LastVisible < 0) return -1;
  // Capped so that a range kept from before points were removed cannot index past the end. Where
  // bars overlap, the lowest index wins.
  const int last = std::min(LastVisible, PointCount() - 1);
  for (int i = FirstVisible; i <= last; ++i)
    if (PointInBar(i, TPoint{X, Y})) return i;
  return -1;
}

// ---- layout among the bar series --------------------------------------------------------------

void TCustomBarSeries::BeforeChartDraw() {
  // OrderPos counts from 1 and is the slot of this series inside a group of NumBars slots. All
  // four results are reset on each call, since series may have been added, hidden or regrouped in
  // between.
  OrderPos = 1;
  PreviousCount = 0;
  NumBars = 0;
  MaxBarPoints = -1;
  if (!FParentChart) return;
  std::vector<int> groups;
  bool found = false;
  for (int i = 0; i < FParentChart->SeriesCount(); ++i) {
    TChartSeries* s = FParentChart->SeriesAt(i);
    if (!s->GetActive() || !SameBarClass(s)) continue;
    // Set before the counting below, so this series' own slot and points are not counted as coming
    // before it.
    if (s == this) found = true;
    const int n = s->PointCount();
    if (MaxBarPoints == -1 || MaxBarPoints < n) {
      MaxBarPoints = n;
      // Side margins cost one extra slot: a lone series of 5 points gives 6.
      if (FSideMargins && n > 0) ++MaxBarPoints;
    }
    switch (FMultiBar) {
      case mbNone:
      case mbSelfStack: NumBars = 1; break;
      case mbStacked:
      case mbStacked100: {
        const int group = static_cast<TCustomBarSeries*>(s)->FStackGroup;
        // Series of one stack group stand on top of each other and take one slot together. Groups
        // 0, 1, 0 give NumBars 2.
        if (std::find(groups.begin(), groups.end(), group) == groups.end()) {
          groups.push_back(group);
          ++NumBars;
          if (!found) ++OrderPos;
        }
        break;
      }
      case mbSide:
      case mbSideAll:
        ++NumBars;
        if (!found) ++OrderPos;
        break;
    }
    // The points of all earlier series are added up for mbSideAll, where each series continues to
    // the right of the one before.
    if (!found) PreviousCount += n;
  }
  const auto mine = std::find(groups.begin(), groups.end(), FStackGroup);
  // The slot of a stacked series is that of its group, by first appearance. With groups 0, 1, 0
  // the third series gets OrderPos 1, the same as the first.
  if (mine != groups.end()) OrderPos = int(mine - groups.begin()) + 1;
  const int perPage = FParentChart->Pages()->GetMaxPointsPerPage();
  // Paging overrides the counted points, so bars are sized for one page. A self-stacked series
  // without paging uses the number of bars, as its points share one column.
  if (FMultiBar == mbSelfStack) MaxBarPoints = perPage != 0 ? perPage : NumBars;
  else if (perPage > 0) MaxBarPoints = perPage;
}

void TCustomBarSeries::CalcBarSize() {
  // A custom width is taken as it is: percent, point count and rounding to even are all skipped.
  if (FCustomBarWidth != 0) {
    BarSize = FCustomBarWidth;
    return;
  }
  TChartAxis* axis = GetHorizAxisObject();
  // Guards both divisions below; nothing to lay out gives a width of 0.
  if (MaxBarPoints <= 0 || !axis || NumBars <= 0) {
    BarSize = 0;
    return;
  }
  // The automatic slot follows the axis range: 600 pixels over 0 to 4 give 600 / 6 = 100.
  // Otherwise the axis is split evenly among MaxBarPoints.
  const int slot = FAutoBarSize ? rnd(axis->PixelSize / (axis->RangeMax + 2 - axis->RangeMin))
                                : axis->PixelSize / MaxBarPoints;
  // The slot is reduced to the width percent and then shared by the bars: a slot of 80 at 70
  // percent is 56, so two bars get 28 each.
  BarSize = rnd(FBarWidthPercent * 0.01 * slot) / NumBars;
  // Odd widths go up by one so that BarSize / 2 is exact: five bars in 56 pixels get 11, made 12.
  if (BarSize > 0 && BarSize % 2 == 1) ++BarSize;
}

int TCustomBarSeries::SideMarginSize() {
  // In mbSideAll each point has a slot to itself, so one bar width is enough; other modes need the
  // whole group. Two bars of 28 need 56, or half of that, 28, without side margins.
  const int size = FMultiBar == mbSideAll ? BarSize : BarSize * NumBars;
  return FSideMargins ? size : size / 2;
}

int TCustomBarSeries::ApplyBarOffset(int Position) {
  // The shift is a percentage of the bar width, not of the slot: 50 percent of a 28 pixel bar
  // moves it by 14.
  return FOffsetPercent != 0 ? Position + rnd(FOffsetPercent * BarSize * 0.01) : Position;
}

// Returns the value a bar starts from. With SumAll false, stacking stops before this series and
// gives its base; with SumAll true it runs through the whole group and gives the total used for
// mbStacked100.
double TCustomBarSeries::PointOrigin(int Index, bool SumAll) {
  switch (FMultiBar) {
    case mbStacked:
    case mbStacked100: {
      if (!FParentChart) return 0;
      const double v = YValues()->Value(Index);
      double sum = 0;
      for (int i = 0; i < FParentChart->SeriesCount(); ++i) {
        TChartSeries* s = FParentChart->SeriesAt(i);
        if (!SumAll && s == this) break;
        // Series too short to have this index are skipped, so stacks of unequal length still add
        // up.
        if (!s->GetActive() || !SameBarClass(s) || s->PointCount() <= Index) continue;
        if (static_cast<TCustomBarSeries*>(s)->FStackGroup != FStackGroup) continue;
        const double b = s->MarkValue(Index);
        // Positive and negative values stack apart. With 3, -2 and 5 in one group, the third bar
        // starts at 3, the second at 0, and the total for the third is 8.
        if (v >= 0 ? b > 0 : b < 0) sum += b;
      }
      return sum;
    }
    case mbSelfStack: {
      double sum = 0;
      // Each point stands on the sum of the earlier ones, signs included: for 2, 3, 4 the last
      // starts at 5.
      for (int i = 0; i < Index; ++i) sum += YValues()->Value(i);
      return sum;
    }
    default: return FYOrigin;
  }
}

int TCustomBarSeries::BarOriginPos(int Index, int DefaultPos) {
  double c = PointOrigin(Index, false);
  if (FMultiBar == mbStacked100) {
    const double t = PointOrigin(Index, true);
    // The total is tested before it divides. With a base of 3 and a total of 8 the bar starts at
    // 37.5 percent.
    if (t == 0) return 0;
    c = c * 100 / t;
  }
  // The stacking modes need their computed base even when UseYOrigin is off; only the other modes
  // can fall back to DefaultPos.
  if (FMultiBar == mbStacked || FMultiBar == mbStacked100 || FMultiBar == mbSelfStack || FUseYOrigin)
    return YValueToPixel(c);
  return DefaultPos;
}

double TCustomBarSeries::BarMaxY() {
  double result = TChartSeries::GetMaxY();
  switch (FMultiBar) {
    case mbStacked100: result = 100; break;
    case mbSelfStack: result = YValues()->Total(); break;
    case mbStacked:
      // The range must hold the top of the stack, not just this series' own values: a 5 standing
      // on a 3 needs 8.
      for (int i = 0; i < PointCount(); ++i) result = std::max(result, PointOrigin(i, false) + YValues()->Value(i));
      break;
    default: break;
  }
  // The origin is included so that the foot of the bars stays inside the axis range.
  return FUseYOrigin ? std::max(result, FYOrigin) : result;
}

double TCustomBarSeries::BarMinY() {
  double result = TChartSeries::GetMinY();
  switch (FMultiBar) {
    case mbStacked100: result = 0; break;
    case mbStacked:
    case mbSelfStack:
      // Self-stacking is walked point by point here, because negative values can take the running
      // sum below its final total.
      for (int i = 0; i < PointCount(); ++i) result = std::min(result, PointOrigin(i, false) + YValues()->Value(i));
      break;
    default: break;
  }
  return FUseYOrigin ? std::min(result, FYOrigin) : result;
}

TBarStyle TCustomBarSeries::BarStyleOf(int Index) {
  TBarStyle style = FBarStyle;
  // The handler gets a local copy to change, so a style chosen for one point leaves the series'
  // own setting alone.
  if (OnGetBarStyle) OnGetBarStyle(this, Index, style);
  return style;
}

int TCustomBarSeries::MarksMargin() {
  if (PointCount() == 0 || !FMarks->GetVisible() || !FParentChart) return 0;
  // The font must be set on the canvas before MarksExtent, which TBarSeries answers by measuring a
  // text line.
  FParentChart->Canvas3D()->ApplyFont(FMarks->Font());
  int m = MarksExtent() + FMarks->Callout()->GetLength();
  // The frame counts on both sides: a text height of 13, a callout of 20 and a pen of width 1 make
  // 35.
  if (FMarks->Pen()->GetVisible()) m += 2 * FMarks->Pen()->GetWidth();
  return m;
}

// ---- visible range, depth and order ----------------------------------------------------------

void TCustomBarSeries::CalcVisibleRange() {
  if (FMultiBar == mbSelfStack) {
    // All points stay visible whatever the axis shows, since each bar rests on all those before
    // it.
    FirstVisible = PointCount() > 0 ? 0 : -1;
    LastVisible = PointCount() - 1;
    return;
  }
  if (FParentChart && FParentChart->Pages()->GetMaxPointsPerPage() == 1) {
    // Pages count from 1 and points from 0, so page 3 shows point 2. A page without a point sets
    // both ends to -1.
    const int page = FParentChart->Pages()->GetCurrent() - 1;
    FirstVisible = LastVisible = page >= 0 && page < PointCount() ? page : -1;
    return;
  }
  TChartSeries::CalcVisibleRange();
}

void TCustomBarSeries::CalcZOrder() {
  // Related series share the depth of the first active one in the chart, which must therefore have
  // its order already. That first series, and any in mbNone, takes the base result.
  if (FMultiBar != mbNone && FParentChart) {
    for (int i = 0; i < FParentChart->SeriesCount(); ++i) {
      TChartSeries* s = FParentChart->SeriesAt(i);
      if (s == this) break;
      if (s->GetActive() && SameBarClass(s)) {
        AutoZ = s->EffectiveZOrder();
        return;
      }
    }
  }
  TChartSeries::CalcZOrder();
}

void TCustomBarSeries::CalcDepthPositions() {
  TChartSeries::CalcDepthPositions();
  if (FDepthPercent == 0) return;
  // The factor 0.005 is half a percent, as the cut is made at both ends: 50 percent of a depth of
  // 40 moves each end by 10 and leaves 20. A DepthPercent of 0 keeps the full depth.
  const int d = rnd((100 - FDepthPercent) * (EndZ - StartZ) * 0.005);
  StartZ += d;
  EndZ -= d;
}

// ---- gallery and samples ----------------------------------------------------------------------

void TCustomBarSeries::ListSubStyles(const TSubStyleCallback& Callback) {
  TChartSeries::ListSubStyles(Callback);
  if (!Callback) return;
  // The order of these calls fixes the index that SelectSubStyle switches on. Its numbering fits
  // as long as the base reports one entry, index 0; change both methods together.
  for (int msg : {181, 197, 198, 199, 230}) Callback(PlotMessage(msg));
  if (CanStack())
    for (int msg : {32, 196, 244}) Callback(PlotMessage(msg));
  for (int msg : {200, 201}) Callback(PlotMessage(msg));
}

void TCustomBarSeries::SelectSubStyle(TChartSeries* Series, int Index) {
  auto* bar = dynamic_cast<TCustomBarSeries*>(Series);
  if (!bar) return;
  switch (Index) {
    case 0: return;
    case 1: bar->SetColorEachPoint(true); return;
    case 2: bar->SetBarStyle(bsPyramid); return;
    case 3: bar->SetBarStyle(bsEllipse); return;
    case 4: bar->SetBarStyle(bsInvPyramid); return;
    case 5: bar->SetBarStyle(bsRectGradient); return;
    default: break;
  }
  TCustomAxisPanel* chart = bar->ParentChart();
  // The multi-bar styles need a second series to show anything, so a lone one is given a companion
  // of its own class.
  if (chart && chart->SeriesCount() == 1) {
    auto* other = static_cast<TCustomBarSeries*>(bar->ClassType()->Create(bar->Owner()));
    other->SetName(NewSeriesName(bar->Owner()));
    other->SetTitle("");
    chart->AddSeries(other);
    for (TCustomBarSeries* s : {bar, other}) {
      s->FillSampleValues(2);
      s->Marks()->SetVisible(false);
    }
    other->SetBarWidthPercent(bar->GetBarWidthPercent());
    // Ends after one level, because the chart now holds two series. The index is passed on before
    // the shift below, as the call makes that shift itself.
    SelectSubStyle(other, Index);
  }
  // A series that cannot stack did not list the three stacking entries, so its indexes 6 and 7
  // mean 9 and 10 here.
  if (!bar->CanStack()) Index += 3;
  switch (Index) {
    case 6: bar->SetMultiBar(mbStacked); break;
    case 7: bar->SetMultiBar(mbStacked100); break;
    case 8: bar->SetMultiBar(mbSelfStack); break;
    case 9: bar->SetMultiBar(mbSide); break;
    case 10: bar->SetMultiBar(mbSideAll); break;
    default: TChartSeries::SelectSubStyle(Series, Index); break;
  }
}

void TCustomBarSeries::ApplyGalleryLook(bool IsEnabled) {
  TChartSeries::ApplyGalleryLook(IsEnabled);
  SetBarWidthPercent(85);
  SetBarStyle(bsRectGradient);
  FGradient->SetVisible(true);
  // Goes through the setter, so related series in the same chart are switched to mbNone as well.
  SetMultiBar(mbNone);
  SetDarkPen(130);
}

int TCustomBarSeries::DefaultSampleCount() {
  if (!FParentChart || FParentChart->SeriesCount() <= 1) return 6;
  for (int i = 0; i < FParentChart->SeriesCount(); ++i) {
    TChartSeries* s = FParentChart->SeriesAt(i);
    // Takes the length of the first other bar series that has points, so that sample bars line up;
    // 6 is the fallback.
    if (s != this && dynamic_cast<TCustomBarSeries*>(s) && s->PointCount() > 0) return s->PointCount();
  }
  return 6;
}

void TCustomBarSeries::AddRandomSamples(int Count, bool OnlyMandatory) {
  auto sequential = [](TChartSeries* s) {
    TChartValueList* x = s->XValues();
    // Tests for X values 0, 1, 2 and so on; 0, 2, 4 fails, and an empty series passes.
    for (int i = 0; i < x->Count(); ++i)
      if (x->Value(i) != i) return false;
    return true;
  };
  bool ownX = false;
  if (FParentChart)
    for (int i = 0; i < FParentChart->SeriesCount() && !ownX; ++i) {
      TChartSeries* s = FParentChart->SeriesAt(i);
      ownX = s != this && SameBarClass(s) && !sequential(s);
    }
  // The caller's flag is respected only when a related series has X values of its own; otherwise
  // only the mandatory values are filled.
  TChartSeries::AddRandomSamples(Count, ownX ? OnlyMandatory : true);
}

// ---- TBarSeries: positions and ranges ---------------------------------------------------------

TBarSeries::TBarSeries(TComponent* AOwner) : TCustomBarSeries(AOwner) {
  FGradient->OnChange = nullptr;
  FGradient->SetDirection(gdTopBottom);
  FGradient->OnChange = [this](TObject* Sender) { CanvasChanged(Sender); };
  YValues()->SetName("Bar");
}

void TBarSeries::GetHorizMargins(int& Left, int& Right) {
  TCustomBarSeries::GetHorizMargins(Left, Right);
  // SideMarginSize reads BarSize, so the width has to be brought up to date first.
  CalcBarSize();
  const int m = SideMarginSize();
  Left += m;
  Right += m;
}

void TBarSeries::GetVertMargins(int& Top, int& Bottom) {
  TCustomBarSeries::GetVertMargins(Top, Bottom);
  const int m = MarksMargin();
  if (m <= 0) return;
  TChartAxis* v = GetVertAxisObject();
  const bool inverted = v && v->Inverted;
  // Marks sit beyond the end of the bar, so values below the origin need room at the bottom and
  // the others at the top. With origin 0, values from -5 to 10 reserve both, and all-negative
  // values only the bottom. An inverted axis swaps the sides.
  if (FUseYOrigin && YValues()->MinValue() < FYOrigin) (inverted ? Top : Bottom) += m + 1;
  if (!(FUseYOrigin && YValues()->MaxValue() <= FYOrigin)) (inverted ? Bottom : Top) += m + 1;
}

int TBarSeries::ScreenX(int Index) {
  int x;
  switch (FMultiBar) {
    // The points of all series run on in one row: after a series of 3 points, index 0 of the next
    // is placed at X value 3.
    case mbSideAll: x = XValueToPixel(Index + PreviousCount) - BarSize / 2; break;
    case mbSelfStack: x = XValueToPixel(GetMinX()) - BarSize / 2; break;
    case mbNone: x = TChartSeries::ScreenX(Index) - BarSize / 2; break;
    // Centres the group on the point. With two bars of 28, slot 1 starts 28 pixels to the left and
    // slot 2 at the point itself.
    default: x = TChartSeries::ScreenX(Index) + rnd((OrderPos - NumBars * 0.5 - 1) * BarSize); break;
  }
  return ApplyBarOffset(x);
}

int TBarSeries::ScreenY(int Index) {
  if (FMultiBar == mbNone || FMultiBar == mbSide || FMultiBar == mbSideAll) return TChartSeries::ScreenY(Index);
  // The top is the base plus the bar's own value; 3 plus 5 out of a total of 8 gives 100 in
  // mbStacked100.
  double v = PointOrigin(Index, false) + YValues()->Value(Index);
  if (FMultiBar == mbStacked100) {
    const double t = PointOrigin(Index, true);
    if (t == 0) return 0;
    v = v * 100 / t;
  }
  return YValueToPixel(v);
}

void TBarSeries::GetPointScreenXY(int Index, int& X, int& Y) {
  TCustomBarSeries::GetPointScreenXY(Index, X, Y);
  // ScreenX is the left edge of the bar, so half the width moves X to its middle.
  X += BarSize / 2;
}

double TBarSeries::GetMaxY() { return BarMaxY(); }
double TBarSeries::GetMinY() { return BarMinY(); }

double TBarSeries::GetMaxX() {
  // Matches the placement in ScreenX: 3 points after 3 earlier ones end at X value 5.
  if (FMultiBar == mbSideAll) return PointCount() + PreviousCount - 1;
  if (FMultiBar == mbSelfStack) return GetMinX();
  return TCustomBarSeries::GetMaxX();
}

double TBarSeries::GetMinX() {
  // The position in the series list serves as the X value of the single self-stacked column.
  if (FMultiBar == mbSelfStack) return FParentChart ? FParentChart->SeriesList()->IndexOf(this) : 0;
  return TCustomBarSeries::GetMinX();
}

bool TBarSeries::SharesZOrder() { return FMultiBar != mbSideAll && TCustomBarSeries::SharesZOrder(); }

bool TBarSeries::SeriesInListOrder(int Index) {
  TChartAxis* v = GetVertAxisObject();
  const bool inverted = v && v->Inverted;
  switch (FMultiBar) {
    case mbStacked:
    // The two tests are exact opposites, so a value equal to the origin gives true on a normal
    // axis and false on an inverted one.
    case mbSelfStack: return inverted ? YValues()->Value(Index) < FYOrigin : YValues()->Value(Index) >= FYOrigin;
    case mbStacked100: return !inverted;
    default: return TCustomBarSeries::SeriesInListOrder(Index);
  }
}

int TBarSeries::MarksExtent() { return FParentChart ? FParentChart->Canvas3D()->TextLineHeight() : 0; }

void TBarSeries::CalcBarBounds(int Index) {
  TRect& r = CurrentBarRect;
  r.left = ScreenX(Index);
  const bool penVisible = FPen->GetVisible();
  if (FBarWidthPercent != 100 || FCustomBarWidth != 0 || FMultiBar == mbSelfStack) {
    r.right = r.left + BarSize + 1;
  } else {
    // Full width: the bar reaches its neighbour.
    const int p = penVisible ? std::max(1, FPen->GetWidth()) : 0;
    TChartAxis* h = GetHorizAxisObject();
    // On an inverted axis the neighbour to the right is the previous point. The last bar on the
    // right has no neighbour and falls back to its own width.
    if (h && h->Inverted) r.right = Index > 0 ? ScreenX(Index - 1) : r.left + BarSize + p;
    else if (Index < PointCount() - 1) r.right = ScreenX(Index + 1) + 1 - p / 2;
    else r.right = r.left + BarSize + 1 - p / 2;
  }
  TChartAxis* v = GetVertAxisObject();
  r.top = ScreenY(Index);
  r.bottom = BarOriginPos(Index, v ? v->EndPixel : 0);
  if (!penVisible) {
    // Without an outline the fill is widened by a pixel at the right and at the lower screen edge.
    // That edge is top when the bar hangs below its origin, so 80 to 200 becomes 80 to 201, and
    // 200 to 80 becomes 201 to 80.
    if (r.bottom > r.top) ++r.bottom;
    else ++r.top;
    ++r.right;
  }
}
