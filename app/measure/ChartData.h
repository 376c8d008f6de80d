#pragma once
// What the measurement hands to its two charts: a title line and the points of the one bar series,
// in the order they are added. The main window puts them into its chart; the routines stay
// independent of any chart.
#include <functional>
#include <vector>

#include "platform/rtl/Types.h"

struct TChartPoint {
  double X = 0;
  double Y = 0;
  AnsiString Label;
  Cardinal Color = 0;  // a colour value of the series' AddPoint
};

struct TChartData {
  AnsiString Title;  // empty: the chart's title stays as it is
  std::vector<TChartPoint> Points;
};

using TChartSink = std::function<void(const TChartData&)>;

constexpr Cardinal clChartRed = 0x0000FF;
constexpr Cardinal clChartYellow = 0x00FFFF;
constexpr Cardinal clSeriesColor = 0x20000000;  // the series' own colour
