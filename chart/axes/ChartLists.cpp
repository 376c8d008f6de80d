#include "chart/axes/ChartLists.h"

#include "chart/chart/AxisPanel.h"
#include "chart/series/SeriesSupport.h"

DEFINE_METACLASS(TCustomSeriesList)
DEFINE_METACLASS(TChartSeriesList)
DEFINE_METACLASS(TChartAxes)
DEFINE_METACLASS(TChartTools)

TChartSeriesList::TChartSeriesList(TCustomAxisPanel* Chart) {
  OwnerChart = Chart;
  FGroups = std::make_unique<TSeriesGroups>(Chart);
}

TChartSeriesList::~TChartSeriesList() = default;

TChartAxes::~TChartAxes() { Clear(); }

void TChartAxes::Clear() {
  // Each axis leaves the list as it goes; free from the front until none is left.
  while (Count() > 0) {
    auto* Axis = (*this)[0];
    delete Axis;
    if (Count() > 0 && Items(0) == Axis) Delete(0);
  }
  TList::Clear();
}

TChartTools::~TChartTools() { Clear(); }

void TChartTools::Clear() {
  // No tool kinds exist: the list holds nothing to free.
  TList::Clear();
}
