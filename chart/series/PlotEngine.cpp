#include "chart/series/PlotEngine.h"

#include "chart/axes/ChartAxis.h"
#include "chart/series/ChartElement.h"
#include "chart/series/SeriesMarks.h"
#include "chart/series/SeriesSupport.h"
#include "platform/forms/Controls.h"
#include "platform/rtl/ClassGroups.h"

namespace {

// The classes a stored form may name inside a chart's properties.
TClass const EngineClasses[] = {TChartAxisTitle::StaticClass(), TChartAxis::StaticClass(),
                                TChartDepthAxis::StaticClass(), TSeriesMarks::StaticClass()};

}  // namespace

void PlotEngineInitialization() {
  // Chart elements, functions and series sources are used beside the controls.
  static const bool grouped = [] {
    for (TClass C : {TCustomChartElement::StaticClass(), TPlotFunction::StaticClass(), TPlotSeriesSource::StaticClass()})
      GroupDescendentsWith(C, TControl::StaticClass());
    return true;
  }();
  (void)grouped;
  for (TClass C : EngineClasses) RegisterClass(C);
}

void PlotEngineFinalization() {
  for (TClass C : EngineClasses) UnRegisterClass(C);
}
