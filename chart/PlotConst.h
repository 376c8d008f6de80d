#pragma once
// The chart library's English texts: 328 entries filled once at start-up (PlotAssignMessages) and
// emptied at shutdown, plus the chart file extension.
#include "platform/rtl/Types.h"

constexpr int PlotMessageCount = 328;

// Entry Index (0 .. 327); an empty text before the table is filled or outside it.
const AnsiString& PlotMessage(int Index);
const AnsiString& PlotFileExtension();

// Fills the table; a second call while filled does nothing.
void PlotAssignMessages();
void PlotClearMessages();
