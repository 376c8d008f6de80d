#include "chart/series/PlotEngine.h"

#include "chart/axes/ChartAxis.h"
#include "chart/series/SeriesMarks.h"

namespace {

// The classes a stored form may name inside a chart's properties.
TClass const EngineClasses[] = {TChartAxisTitle::StaticClass(), TChartAxis::StaticClass(),
                                TChartDepthAxis::StaticClass(), TSeriesMarks::StaticClass()};

}  // namespace

void PlotEngineInitialization() {
  for (TClass C : EngineClasses) RegisterClass(C);
}

void PlotEngineFinalization() {
  for (TClass C : EngineClasses) UnRegisterClass(C);
}
