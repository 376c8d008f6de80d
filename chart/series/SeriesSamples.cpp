// Random sample points for previews and the gallery.
#include <algorithm>
#include <cmath>

#include "chart/chart/AxisPanel.h"
#include "chart/series/ChartSeries.h"
#include "chart/base/PlotConst.h"
#include "chart/series/SeriesMarks.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Random.h"

// Replaces the series' points with random ones. Zero asks for the series' default count; a
// negative count throws before any point is lost.
void TChartSeries::FillSampleValues(int NumValues) {
  if (NumValues < 0) throw ChartException(PlotMessage(PlotMsg::FillSampleNumValues));
  if (NumValues == 0) NumValues = DefaultSampleCount();
  ClearPoints();
  RandSeed = Random(7774444);
  BeginUpdate();
  try {
    AddRandomSamples(NumValues, false);
    SortAfterFill();
  } catch (...) {
    // Balances BeginUpdate when adding or sorting fails, so the series is not left in its updating
    // state.
    EndUpdate();
    throw;
  }
  EndUpdate();
  // Samples do not count as the series' own data, so TDataSourcesList::Clear may throw them away.
  HasOwnData = false;
}

TChartSeries::TSampleRange TChartSeries::SampleRange(int Count) {
  double PosMin, PosMax, ValMin, ValMax;
  if (FParentChart && FParentChart->GetMaxValuesCount() > 0) {
    TChartAxis* H = FHorizAxisObject;
    TChartAxis* V = FVertAxisObject;
    ValMin = FParentChart->MinYOfAxis(V);
    ValMax = FParentChart->MaxYOfAxis(V);
    PosMin = FParentChart->MinXOfAxis(H);
    PosMax = FParentChart->MaxXOfAxis(H);
    // When the values run horizontally, the two axes change roles.
    if (!FYMandatory) {
      ValMin = FParentChart->MinXOfAxis(H);
      ValMax = FParentChart->MaxXOfAxis(H);
      PosMin = FParentChart->MinYOfAxis(V);
      PosMax = FParentChart->MaxYOfAxis(V);
    }
    // A flat range is widened so the samples can vary: a lone value of 5 gives 5 to 10, and 0
    // gives 0 to 1000.
    if (ValMax == ValMin) ValMax = ValMin == 0 ? 1000 : 2 * ValMin;
    if (PosMax == PosMin) PosMax = PosMin == 0 ? Count - 1 : 2 * PosMin;
  } else {
    const bool Dates = FPositions->GetDateTime();
    // Date positions start today and go on by one day per point.
    PosMin = Dates ? double(Date()) : 0;
    PosMax = PosMin + Count - 1;
    ValMin = 0;
    ValMax = 1000;
  }
  TSampleRange R;
  R.Position = PosMin;
  // A single point would divide by zero. Otherwise the first and last points fall on the ends: 0
  // to 10 with 5 points steps by 2.5.
  R.Step = Count > 1 ? (PosMax - PosMin) / (Count - 1) : PosMax - PosMin;
  R.Range = std::clamp(ValMax - ValMin, -2147483647.0, 2147483647.0);
  R.Value = Random(100) * R.Range / 100 + ValMin;
  return R;
}

void TChartSeries::AddRandomSamples(int Count, bool OnlyMandatory) {
  TSampleRange R = SampleRange(Count);
  const double Q = R.Range / 4;
  double V = R.Value;
  for (int i = 0; i < Count; ++i) {
    // A random walk: with a range of 1000, Q is 250 and each step moves V by -125 to +122.5. The
    // absolute value folds a negative result back up, so 50 - 125 becomes 75.
    V = std::fabs(Q * Random(100) / 100 + V - Q / 2);
    if (OnlyMandatory)
      AddValue(V, AnsiString(), clDefault);
    else if (FYMandatory)
      AddPoint(R.Position, V, AnsiString(), clDefault);
    else
      AddPoint(V, R.Position, AnsiString(), clDefault);
    R.Position += R.Step;
  }
}

void TChartSeries::SortAfterFill() {
  if (FMandatory->GetOrder() == loNone) return;
  FMandatory->Sort();
  // After sorting by value the positions are numbered afresh, unless they come from a value
  // source.
  if (FPositions->GetValueSource().empty()) FPositions->FillSequence();
  Repaint();
}

void TChartSeries::ApplyGalleryLook(bool IsEnabled) {
  FillSampleValues(4);
  FMarks->SetVisible(false);
  FMarks->Font()->SetSize(7);
  FMarks->SetArrowLength(4);
  FMarks->SetDrawEvery(2);
  SetColorEachPoint(true);
  // The disabled look is grey with or without a chart; an enabled series outside a chart keeps its
  // colour.
  if (!IsEnabled) {
    SetSeriesColor(0xC0C0C0);
  } else if (FParentChart) {
    const bool First = FParentChart->SeriesCount() > 0 && FParentChart->SeriesAt(0) == this;
    SetSeriesColor(FParentChart->PaletteColorOf(First ? 0 : 3));
  }
}
