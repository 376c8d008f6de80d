// Putting one of the registered palettes into a chart.
#include "chart/chart/Chart.h"
#include "chart/chart/ChartPalettes.h"
#include "chart/series/ChartSeries.h"

void ApplyColorPalette(TStringList* Palettes, TCustomAxisPanel* Chart, int Index) {
  Chart->ChartPalette = PaletteColors(Index);
  // The series that follow the chart drop their old colours first, so that none of them keeps
  // another from the new palette's first free colours; then each takes one in list order.
  std::vector<TChartSeries*> Following;
  for (int i = 0; i < Chart->SeriesCount(); ++i)
    if (TChartSeries* S = Chart->SeriesAt(i); S && S->StoredSeriesColor() == clDefault) {
      S->SetAutomaticColor(clDefault);
      Following.push_back(S);
    }
  for (TChartSeries* S : Following) S->SetAutomaticColor(Chart->AvailableSeriesColor(true, S));
  if (auto* C = dynamic_cast<TCustomChart*>(Chart)) C->FColorPaletteIndex = Index;
  Chart->Invalidate();
}
