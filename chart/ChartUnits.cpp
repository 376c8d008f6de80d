/*
 * Defines the chart library's start-up steps, each joining a unit's name to the function that sets
 * it up and the one that takes it down.
 */
#include "chart/ChartUnits.h"

#include "chart/filters/BitmapFilters.h"
#include "chart/canvas/PlotCanvas.h"
#include "chart/chart/ChartPalettes.h"
#include "chart/base/PlotConst.h"
#include "chart/series/PlotEngine.h"
#include "chart/canvas/PlotHtml.h"
#include "chart/base/PlotUtilsUnit.h"

// A const at namespace scope is private to its source file by default. The extern declarations in
// ChartUnits.h give these steps external linkage, so that include has to stay.
const TUnitStep PlotConstUnit{"chart/PlotConst", &PlotConstInitialization, &PlotConstFinalization};
const TUnitStep PlotCanvasUnit{"chart/PlotCanvas", &PlotCanvasInitialization, &PlotCanvasFinalization};
const TUnitStep PlotFiltersUnit{"chart/PlotFilters", &PlotFiltersInitialization, &PlotFiltersFinalization};
const TUnitStep PlotHtmlUnit{"chart/PlotHtml", &PlotHtmlInitialization, &PlotHtmlFinalization};
const TUnitStep PlotUtilsUnit{"chart/PlotUtils", &PlotUtilsInitialization, &PlotUtilsFinalization};
const TUnitStep PlotEngineUnit{"chart/PlotEngine", &PlotEngineInitialization, &PlotEngineFinalization};
const TUnitStep ChartRegistriesUnit{"chart/ChartRegistries", &ChartRegistriesInitialization, &ChartRegistriesFinalization};
