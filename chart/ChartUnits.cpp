#include "chart/ChartUnits.h"

#include "chart/BitmapFilters.h"
#include "chart/PlotCanvas.h"
#include "chart/ChartPalettes.h"
#include "chart/PlotConst.h"
#include "chart/PlotEngine.h"
#include "chart/PlotHtml.h"
#include "chart/PlotUtilsUnit.h"

const TUnitStep PlotConstUnit{"chart/PlotConst", &PlotConstInitialization, &PlotConstFinalization};
const TUnitStep PlotCanvasUnit{"chart/PlotCanvas", &PlotCanvasInitialization, &PlotCanvasFinalization};
const TUnitStep PlotFiltersUnit{"chart/PlotFilters", &PlotFiltersInitialization, &PlotFiltersFinalization};
const TUnitStep PlotHtmlUnit{"chart/PlotHtml", &PlotHtmlInitialization, &PlotHtmlFinalization};
const TUnitStep PlotUtilsUnit{"chart/PlotUtils", &PlotUtilsInitialization, &PlotUtilsFinalization};
const TUnitStep PlotEngineUnit{"chart/PlotEngine", &PlotEngineInitialization, &PlotEngineFinalization};
const TUnitStep ChartRegistriesUnit{"chart/ChartRegistries", &ChartRegistriesInitialization, &ChartRegistriesFinalization};
