#pragma once
// The chart library's steps in the program's start-up list: the message table first, then the
// canvas layer (which takes its default font from the table), the filters (their classes registered
// for stored lists, the gradient rotation hook set; after the canvas unit, ended before it), the HTML
// text walk bound into the canvas layer, then the utility routines' palette, hand cursor and calendar
// start, the series engine's class registrations, and the palette registry (its names come from the
// table).
#include "platform/rtl/Startup.h"

extern const TUnitStep PlotConstUnit;
extern const TUnitStep PlotCanvasUnit;
extern const TUnitStep PlotFiltersUnit;
extern const TUnitStep PlotHtmlUnit;
extern const TUnitStep PlotUtilsUnit;
extern const TUnitStep PlotEngineUnit;
extern const TUnitStep ChartRegistriesUnit;
