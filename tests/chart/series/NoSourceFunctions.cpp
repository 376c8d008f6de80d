/*
 * Makes two small plot functions for tests, one producing its own points and one computing from a
 * source, and forwards a few calls and class lookups to the chart code.
 */
#include "NoSourceFunctions.h"

#include "chart/series/ChartSeries.h"
#include "chart/series/SeriesSupport.h"

namespace {

class TSquaresFunction : public TPlotFunction {
 public:
  TSquaresFunction(TComponent* AOwner, int* ARuns) : TPlotFunction(AOwner), FRuns(ARuns) {}
  bool NeedsNoSource() const override { return true; }
  void AddPointsWithoutSource() override {
    ++*FRuns;
    // The value comes before the position: i = 3 adds Y 9 at X 3.
    for (int i = 0; i < 4; ++i) AddFunctionPoint(true, i * i, i);
  }

 private:
  // The caller's counter, raised once per run; it must not be null and must outlive the last run.
  int* FRuns;
};

class TSourcedFunction : public TPlotFunction {
 public:
  using TPlotFunction::TPlotFunction;
  // The same for every range, so a point of 42 shows this ran.
  double ComputeValue(TChartSeries*, int, int) override { return 42; }
};

}  // namespace

TPlotFunction* NewSquaresFunction(TComponent* AOwner, int* ARuns) { return new TSquaresFunction(AOwner, ARuns); }
TPlotFunction* NewSourcedFunction(TComponent* AOwner) { return new TSourcedFunction(AOwner); }
void AttachFunction(TPlotFunction* AFunction, TChartSeries* ASeries) { AFunction->AttachToSeries(ASeries); }
void PreviewFunctionGallery(TPlotFunction* AFunction, TCustomAxisPanel* AChart) { AFunction->GalleryPreview(AChart); }
TChartSeries* FunctionParent(TPlotFunction* AFunction) { return AFunction->ParentSeries(); }
TClass PlotFunctionClass() { return TPlotFunction::StaticClass(); }
TClass PlotSeriesSourceClass() { return TPlotSeriesSource::StaticClass(); }
