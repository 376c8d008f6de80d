// What the legend lists: its effective style, its series, the item count and texts, the item under
// a point of the last drawn layout, and the check-box toggle.
#include "chart/chart/Chart.h"
#include "chart/series/ChartSeries.h"
#include "chart/series/SeriesSupport.h"

// Decides what the legend lists and maps between list indexes, series and points. The style
// settles everything else: the count, the texts and the check-box toggle all branch on
// EffectiveStyle, so that field has to be up to date before they are called. Clicked instead works
// on the rows, columns and bounds that the last draw stored, and yields an index that
// ToggleCheckBox accepts.
TLegendStyle TChartLegend::CalcLegendStyle() {
  if (FLegendStyle != lsAuto) return FLegendStyle;
  auto* chart = dynamic_cast<TCustomAxisPanel*>(FParent);
  return FCheckBoxes || (chart && chart->ActiveSeriesCount() > 1) ? lsSeries : lsValues;
}

// The first series is taken even when inactive, provided it is shown in the legend; otherwise the
// search goes through LegendSeries.
TChartSeries* TChartLegend::GetLegendSeries() {
  auto* chart = dynamic_cast<TCustomAxisPanel*>(FParent);
  if (!chart || chart->SeriesCount() == 0) return nullptr;
  if (chart->SeriesAt(0)->GetShowInLegend()) return chart->SeriesAt(0);
  return chart->LegendSeries(0, true);
}

int TChartLegend::CalcItemCount() {
  auto* chart = dynamic_cast<TCustomAxisPanel*>(FParent);
  if (!chart) return 0;
  int n = 0;
  switch (EffectiveStyle) {
    case lsSeriesGroups: return chart->SeriesGroups()->Count();
    case lsSeries:
    case lsLastValues:
      for (int i = 0; i < chart->SeriesCount(); ++i) {
        TChartSeries* s = chart->SeriesAt(i);
        n += s->GetShowInLegend() && (FCheckBoxes || s->GetActive());
      }
      break;
    default:
      if (TChartSeries* s = GetLegendSeries(); s && s->GetShowInLegend()) n = s->PointCount();
      break;
  }
  // Items scrolled past are not counted: 10 points with a first value of 4 leave 6, and a first
  // value beyond the end leaves 0. Series groups return earlier and ignore the first value.
  return std::max(0, n - FFirstValue);
}

void TChartLegend::ItemText(int Index, AnsiString& Text) {
  Text.clear();
  auto* chart = dynamic_cast<TCustomAxisPanel*>(FParent);
  if (!chart) return;
  switch (EffectiveStyle) {
    case lsSeries: Text = chart->LegendSeriesTitle(Index, !FCheckBoxes); break;
    case lsValues:
      if (TChartSeries* s = GetLegendSeries()) Text = chart->LegendValueText(s, Index);
      break;
    case lsLastValues:
      if (TChartSeries* s = chart->LegendSeries(Index, !FCheckBoxes))
        Text = chart->LegendValueText(s, s->PointCount() - 1);
      break;
    case lsSeriesGroups:
      if (Index >= 0 && Index < chart->SeriesGroups()->Count()) Text = chart->SeriesGroups()->Group(Index)->GetName();
      break;
    default: break;
  }
}

// The event comes after the default text is built, so a handler sees that text.
void TCustomChart::GetLegendText(TCustomChartLegend* ALegend, int Index, AnsiString& Text) {
  if (auto* legend = dynamic_cast<TChartLegend*>(ALegend)) legend->ItemText(Index, Text);
  if (OnGetLegendText) OnGetLegendText(this, ALegend->EffectiveStyle, Index, Text);
}

int TCustomChartLegend::Clicked(int X, int Y) {
  const TRect& box = ShapeBounds;
  if (X < box.left || X >= box.right || Y < box.top || Y >= box.bottom) return -1;
  int row = -1;
  for (int r = 0; r < Rows; ++r) {
    const int top = FirstItemTop + r * ItemHeight + 1;
    // Both ends are included, so neighbouring rows share a pixel; the break gives it to the upper
    // one.
    if (Y >= top && Y <= top + ItemHeight) {
      row = FInverted ? Rows - r - 1 : r;
      break;
    }
  }
  if (IsVertical()) return row == -1 ? -1 : row + FFirstValue;
  // A legend in which no column fits lists nothing to hit.
  if (Columns < 1) return -1;
  const int width = (box.right - box.left) / Columns;
  int result = -1;
  for (int c = 0; c < Columns; ++c) {
    const int left = box.left + c * width + 1;
    if (X < left || X > left + width) continue;
    if (row == -1) {
      result = -1;
      continue;
    }
    int index = row * Columns + c;
    if (FInverted) {
      // Inverted rows run right to left, and the shortfall of an incomplete row is taken off. With
      // 5 items in 3 columns the top left cell gives 1 * 3 + 3 - 0 - 1 = 5, less 1, which is item
      // 4, the last.
      index = row * Columns + Columns - c - 1;
      const int g = (LastIndex - FFirstValue + 1) % Columns;
      if (g > 0) index -= Columns - g;
    }
    // Cells past the last item, as in an incomplete row, count as a miss.
    result = index > ItemCount - 1 ? -1 : index + FFirstValue;
  }
  return result;
}

// True means that check boxes are in use and Index is not -1, even if no state changed.
bool TCustomChartLegend::ToggleCheckBox(int Index) {
  auto* chart = dynamic_cast<TCustomAxisPanel*>(FParent);
  if (!HasCheckBoxes() || Index == -1 || !chart) return false;
  if (EffectiveStyle == lsSeriesGroups) {
    TSeriesGroups* groups = chart->SeriesGroups();
    if (FCheckBoxesStyle == cbsRadio) {
      for (int g = 0; g < groups->Count(); ++g) groups->Group(g)->SetActive(g == Index ? gaYes : gaNo);
    } else if (Index < groups->Count()) {
      TSeriesGroup* g = groups->Group(Index);
      g->SetActive(g->GetActive() == gaNo ? gaYes : gaNo);
    }
    return true;
  }
  if (FCheckBoxesStyle == cbsRadio) {
    // Passing false also counts inactive series, which matches the list shown with check boxes.
    // The loop ends at the first null.
    for (int i = 0; TChartSeries* s = chart->LegendSeries(i, false); ++i) s->SetActive(i == Index);
  } else if (TChartSeries* s = chart->LegendSeries(Index, false)) {
    s->SetActive(!s->GetActive());
  }
  return true;
}
