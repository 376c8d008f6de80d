// The axis panel's side of its series: the series list, series events, data-source checks,
// colours for new series, and the automatic axis ranges the series give.
#include <algorithm>

#include "chart/chart/AxisPanel.h"
#include "chart/series/ChartSeries.h"
#include "chart/base/PlotConst.h"
#include "chart/series/SeriesSupport.h"

// Keeps the chart's series and answers what the axes, legend and palette ask about them. AddSeries
// and FreeAllSeries go through the series' SetParentChart, while InternalAddSeries and
// RemoveSeries change the list, tell the listeners and ask for a repaint. AxisExtreme gives one
// end of an automatic axis: it picks its series through SeriesOnAxis and reads the depth slots,
// the current page or the whole data.
DEFINE_METACLASS(TChartChangePage)
DEFINE_METACLASS(TPlotSeriesEvent)

void TCustomAxisPanel::InternalAddSeries(TCustomChartSeries* Series) {
  if (FSeriesList->IndexOf(Series) >= 0) return;
  // The series knows its chart before JoinedChart runs but enters the list only after it;
  // listeners hear of it once it can be found there. A series already listed is ignored.
  Series->FParentChart = this;
  Series->JoinedChart();
  FSeriesList->Add(Series);
  BroadcastSeriesEvent(Series, tseAdd);
  if (OnAddSeries) OnAddSeries(Series);
  Invalidate();
}

TCustomChartSeries* TCustomAxisPanel::AddSeries(TCustomChartSeries* Series) {
  Series->SetParentChart(this);
  return Series;
}

void TCustomAxisPanel::RemoveSeries(TCustomChartSeries* Series) {
  const int Index = FSeriesList->IndexOf(Series);
  if (Index == -1) return;
  // Listeners hear of the removal while the series is still in the list, OnRemoveSeries after it
  // has gone. The series is not freed here.
  BroadcastSeriesEvent(Series, tseRemove);
  Series->LeftChart();
  FSeriesList->Delete(Index);
  if (OnRemoveSeries) OnRemoveSeries(Series);
  Invalidate();
}

void TCustomAxisPanel::RemoveSeries(int Index) {
  if (Index == -1) return;
  RemoveSeries((*FSeriesList)[Index]);
}

void TCustomAxisPanel::FreeAllSeries(TClass SeriesClass) {
  // The index moves on only past a series that stays: SetParentChart(nullptr) has to take the
  // series out of the list, which brings the next one to the same index. A null class frees all.
  for (int i = 0; i < FSeriesList->Count();) {
    TCustomChartSeries* S = (*FSeriesList)[i];
    if (!SeriesClass || S->InheritsFrom(SeriesClass)) {
      S->SetParentChart(nullptr);
      delete S;
    } else {
      ++i;
    }
  }
}

TChartSeries* TCustomAxisPanel::SeriesAt(int Index) const {
  return dynamic_cast<TChartSeries*>((*FSeriesList)[Index]);
}

int TCustomAxisPanel::ActiveSeriesCount() const {
  int Count = 0;
  for (int i = 0; i < FSeriesList->Count(); ++i)
    if ((*FSeriesList)[i]->GetActive()) ++Count;
  return Count;
}

int TCustomAxisPanel::GetMaxValuesCount() const {
  int Max = 0;
  for (int i = 0; i < SeriesCount(); ++i)
    if (TChartSeries* S = SeriesAt(i); S && S->GetActive()) Max = std::max(Max, S->PointCount());
  return Max;
}

namespace {

// The active series on the axis, or every series on it when none of them is active.
std::vector<TChartSeries*> SeriesOnAxis(const TCustomAxisPanel* Chart, TChartAxis* Axis) {
  std::vector<TChartSeries*> Active, All;
  for (int i = 0; i < Chart->SeriesCount(); ++i) {
    TChartSeries* S = Chart->SeriesAt(i);
    if (!S || !S->IsOnAxis(Axis)) continue;
    All.push_back(S);
    if (S->GetActive()) Active.push_back(S);
  }
  return Active.empty() ? All : Active;
}

}  // namespace

TChartSeries* TCustomAxisPanel::FirstSeriesOnAxis(TChartAxis* Axis) const {
  const auto Candidates = SeriesOnAxis(this, Axis);
  return Candidates.empty() ? nullptr : Candidates.front();
}

TChartSeries* TCustomAxisPanel::LargestSeriesOnAxis(TChartAxis* Axis) const {
  TChartSeries* Largest = nullptr;
  for (TChartSeries* S : SeriesOnAxis(this, Axis))
    if (!Largest || S->PointCount() > Largest->PointCount()) Largest = S;
  return Largest;
}

TChartSeries* TCustomAxisPanel::LegendSeries(int Index, bool OnlyActive) const {
  int Found = 0;
  for (int i = 0; i < SeriesCount(); ++i) {
    TChartSeries* S = SeriesAt(i);
    if (!S || !S->GetShowInLegend() || (OnlyActive && !S->GetActive())) continue;
    if (Found++ == Index) return S;
  }
  return nullptr;
}

AnsiString TCustomAxisPanel::LegendSeriesTitle(int Index, bool OnlyActive) const {
  TChartSeries* S = LegendSeries(Index, OnlyActive);
  return S ? S->DisplayTitle() : AnsiString();
}

void TCustomAxisPanel::BroadcastSeriesEvent(TCustomChartSeries* Series, TChartSeriesEvent Kind) {
  if (MuteSeriesEvents) return;
  TPlotSeriesEvent Event;
  Event.Series = Series;
  Event.Event = Kind;
  BroadcastEvent(&Event);
}

void TCustomAxisPanel::BroadcastToolStage(TChartToolStage Stage) {
  // No tool kinds exist in this system: the tool list is always empty and nothing hears a stage.
}

bool TCustomAxisPanel::CheckMouseSeries(int X, int Y) {
  bool Any = false;
  for (int i = SeriesCount() - 1; i >= 0; --i)
    if (TChartSeries* S = SeriesAt(i); S && S->GetActive() && S->TrackMouse(X, Y)) Any = true;
  return Any;
}

// Throws when Dest already feeds Source, directly or through other series, as linking them would
// close a circle: if A reads from B, B may not read from A. A source that is no series ends the
// search.
void TCustomAxisPanel::CheckOtherSeries(TChartSeries* Dest, TChartSeries* Source) {
  if (!Source) return;
  if (Source->DataSource() == Dest) throw ChartException(PlotMessage(PlotMsg::CircularSeries));
  if (!dynamic_cast<TChartSeries*>(Source->DataSource())) return;
  for (int i = 0; i < Source->DataSources()->Count(); ++i)
    CheckOtherSeries(Dest, dynamic_cast<TChartSeries*>((*Source->DataSources())[i]));
}

TColor TCustomAxisPanel::AvailableSeriesColor(bool CheckBackground, TCustomChartSeries* Series) {
  const int Count = ChartPalette.empty() ? int(DefaultColors.size()) : int(ChartPalette.size());
  TColor Colour = clNone;
  for (int i = 0; i < Count; ++i) {
    Colour = PaletteColorOf(i);
    if (SeriesColorAvailable(Colour, CheckBackground, Series)) return Colour;
  }
  // With every colour taken, the last one of the palette is given out again.
  return Colour;
}

double TCustomAxisPanel::AxisExtreme(TChartAxis* Axis, bool IsMin, bool IsX) {
  double Result = 0;
  if (Axis->DepthAxis) {
    const TAxisLabelStyle Style = Axis->LabelStyle == talAuto ? Axis->AutoLabelStyle() : Axis->LabelStyle;
    // Half a slot is added at both ends: a highest order of 2 gives -0.5 to 2.5, with the slots
    // centred on 0, 1 and 2.
    if (Style != talValue) return IsMin ? -0.5 : HighestZOrder + 0.5;
    bool First = true;
    for (int i = 0; i < SeriesCount(); ++i) {
      TChartSeries* S = SeriesAt(i);
      if (!S || !S->GetActive()) continue;
      const double V = IsMin ? S->GetMinZ() : S->GetMaxZ();
      if (First || (IsMin ? V < Result : V > Result)) Result = V;
      First = false;
    }
    return Result;
  }
  TChartSeries* FirstOnAxis = FirstSeriesOnAxis(Axis);
  // True for the axis along which the points follow each other: X normally, Y when the first
  // series has no mandatory Y values. The page's first and last points give the ends of that axis.
  const bool Along = FirstOnAxis && !FirstOnAxis->YMandatory() ? !IsX : IsX;
  const int PerPage = FPages->GetMaxPointsPerPage();
  if (PerPage >= 1 && Along) {
    TChartSeries* Largest = LargestSeriesOnAxis(Axis);
    if (Largest && Largest->PointCount() > 0) {
      int First, Last;
      Largest->PageRange(First, Last);
      TChartValueList* List = IsX ? Largest->XValues() : Largest->YValues();
      if (IsMin) return List->Value(First);
      const double V0 = List->Value(First), V1 = List->Value(Last);
      const int D = Last - First + 1;
      // A short last page keeps the scale of a full one. With 10 points per page and 4 left,
      // running from 20 to 23, the end is 20 + 10 * 3 / 4 = 27.5. Equal values would give no
      // width, so PerPage / D is added instead.
      if (!FPages->GetScaleLastPage() && D < PerPage)
        return V0 != V1 ? V0 + PerPage * (V1 - V0) / D : V0 + double(PerPage) / D;
      return V1;
    }
  }
  const auto Candidates = SeriesOnAxis(this, Axis);
  bool First = true;
  for (TChartSeries* S : Candidates) {
    if (S->PointCount() == 0) continue;
    double V;
    // With AutoScale only the points of the current page count: of 25 points, 10 per page, a page
    // from index 20 ends at 24. A series too short to reach the page is skipped.
    if (PerPage >= 1 && FPages->GetAutoScale()) {
      const int From = FPages->FirstValueIndex();
      const int To = std::min(S->PointCount(), From + PerPage) - 1;
      if (From >= S->PointCount()) continue;
      TChartValueList* List = IsX ? S->XValues() : S->YValues();
      V = List->Value(From);
      for (int i = From + 1; i <= To; ++i) V = IsMin ? std::min(V, List->Value(i)) : std::max(V, List->Value(i));
    } else {
      V = IsX ? (IsMin ? S->GetMinX() : S->GetMaxX()) : (IsMin ? S->GetMinY() : S->GetMaxY());
    }
    // The flag is needed because Result starts at 0, which would beat every positive minimum; 0 is
    // also the answer when no series has points.
    if (First || (IsMin ? V < Result : V > Result)) Result = V;
    First = false;
  }
  return Result;
}
