#pragma once
// Enumerations that the chart's panels, axes, series, marks and legend share.
#include "platform/rtl/EnumInfo.h"
#include "platform/rtl/Set.h"

// Margins and custom positions: percent of a size, or pixels.
enum TPlotUnits { muPercent, muPixels };
DECLARE_ENUM_NAMES(TPlotUnits, "muPercent", "muPixels")

// Texts of a shape: plain, or the HTML subset.
enum TTextFormat { ttfNormal, ttfHtml };
DECLARE_ENUM_NAMES(TTextFormat, "ttfNormal", "ttfHtml")

// How a point's legend item is made.
enum TLegendTextStyle {
  ltsPlain, ltsLeftValue, ltsRightValue, ltsLeftPercent, ltsRightPercent, ltsXValue, ltsValue, ltsPercent,
  ltsXAndValue, ltsXAndPercent
};
DECLARE_ENUM_NAMES(TLegendTextStyle, "ltsPlain", "ltsLeftValue", "ltsRightValue", "ltsLeftPercent",
                   "ltsRightPercent", "ltsXValue", "ltsValue", "ltsPercent", "ltsXAndValue", "ltsXAndPercent")

// What the legend lists.
enum TLegendStyle { lsAuto, lsSeries, lsValues, lsLastValues, lsSeriesGroups };
DECLARE_ENUM_NAMES(TLegendStyle, "lsAuto", "lsSeries", "lsValues", "lsLastValues", "lsSeriesGroups")

// The axes a series is drawn against.
enum THorizAxis { aTopAxis, aBottomAxis, aBothHorizAxis, aCustomHorizAxis };
DECLARE_ENUM_NAMES(THorizAxis, "aTopAxis", "aBottomAxis", "aBothHorizAxis", "aCustomHorizAxis")
enum TVertAxis { aLeftAxis, aRightAxis, aBothVertAxis, aCustomVertAxis };
DECLARE_ENUM_NAMES(TVertAxis, "aLeftAxis", "aRightAxis", "aBothVertAxis", "aCustomVertAxis")

// Series events the chart broadcasts (kind 4 is never sent).
enum TChartSeriesEvent { tseAdd = 0, tseRemove = 1, tseTitle = 2, tseColor = 3, tseActive = 5, tseData = 6 };

// Drawing stages told to chart tools.
enum TChartToolStage {
  ctsAfterDraw, ctsBeforeDrawSeries, ctsBeforeDraw, ctsBeforeDrawAxes, ctsAfterDrawSeries, ctsMouseLeave
};

// What a source series tells its dependents.
enum TChartListChange { clcClear, clcInsert, clcDelete, clcRefresh, clcModify };

// Which source changes a dependent series reproduces.
enum TRefreshTrigger { RefreshOnDelete, RefreshOnModify, RefreshOnInsert, RefreshOnClear };
using TRefreshTriggers = Set<TRefreshTrigger>;
