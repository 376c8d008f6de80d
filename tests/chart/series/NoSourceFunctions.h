#pragma once
// Test functions, made in their own file: the function header's period alignment and the forms'
// popup alignment share a value name, so the two headers do not meet in one file.
#include "platform/rtl/Object.h"

class TChartSeries;
class TComponent;
class TCustomAxisPanel;
class TPlotFunction;

// Needs no source: adds the squares of 0 .. 3; counts its runs in *ARuns.
TPlotFunction* NewSquaresFunction(TComponent* AOwner, int* ARuns);
// Computes from a source (every value 42), so adds nothing without one.
TPlotFunction* NewSourcedFunction(TComponent* AOwner);
// The function's AttachToSeries, GalleryPreview and parent series.
void AttachFunction(TPlotFunction* AFunction, TChartSeries* ASeries);
void PreviewFunctionGallery(TPlotFunction* AFunction, TCustomAxisPanel* AChart);
TChartSeries* FunctionParent(TPlotFunction* AFunction);
// The function and series-source base classes.
TClass PlotFunctionClass();
TClass PlotSeriesSourceClass();
