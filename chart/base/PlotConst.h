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
// The unit's start-up and shutdown: the first initialization fills the table, the finalization
// that matches it empties it again.
void PlotConstInitialization();
void PlotConstFinalization();

// Entries the series, marks and legend read by name.
namespace PlotMsg {
constexpr int FirstLegendValue = 2;
constexpr int NoParentChart = 4;
constexpr int NoValidDataSource = 5;
constexpr int FillSampleNumValues = 6;
constexpr int AxisLogDateTime = 7;
constexpr int AxisLogNotPositive = 8;
constexpr int LabelsSeparation = 9;
constexpr int AxisIncrement = 10;
constexpr int AxisMinMax = 11;
constexpr int AxisMaxMin = 12;
constexpr int AxisLogBase = 13;
constexpr int MaxPointsPerPage = 14;
constexpr int Chart3DPercent = 15;
constexpr int CircularSeries = 16;
constexpr int PercentOfTotal = 18;
constexpr int PercentOfTotalMultiLine = 19;
constexpr int PointerSize = 106;
constexpr int FunctionPeriod = 116;
constexpr int Series = 157;
constexpr int Normal = 178;
constexpr int SeriesDelete = 215;
}  // namespace PlotMsg
