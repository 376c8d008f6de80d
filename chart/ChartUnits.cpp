#include "chart/ChartUnits.h"

#include "chart/PlotCanvas.h"
#include "chart/PlotConst.h"

const TUnitStep PlotConstUnit{"chart/PlotConst", &PlotAssignMessages, &PlotClearMessages};
const TUnitStep PlotCanvasUnit{"chart/PlotCanvas", &PlotCanvasInitialization, &PlotCanvasFinalization};
