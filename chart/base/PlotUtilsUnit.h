#pragma once
// Start-up of the chart utility routines: the default palette, the hand cursor 2020 and the
// calendar start; shutdown empties the palette and drops the cursor.
#include "platform/forms/Controls.h"

constexpr TCursor crPlotHand = 2020;
constexpr const char* PlotHandCursorName = "PLOT_CURSOR_HAND";

void PlotUtilsInitialization();
void PlotUtilsFinalization();
