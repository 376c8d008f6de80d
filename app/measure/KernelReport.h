#pragma once
// The figures the measurement reports from its kernels: each kernel's vitreousness (the share of
// its counted pixels below the recognition threshold, in whole percent), its class by the two
// limits, the text report, the distribution chart and the outline message.
#include <vector>

#include "app/measure/ChartData.h"
#include "app/measure/Squares.h"
#include "platform/rtl/Types.h"

// (Total - Bright) / Total, and that times 100 rounded with halves to even.
double KernelFraction(const TSquare& Square);
Integer KernelPercent(const TSquare& Square);

// A classification limit as typed; EConvertError, in the operator's words, when it is not an
// integer.
Integer LimitValue(const AnsiString& Text);

enum class TKernelClass { Floury, PartlyVitreous, Vitreous };
// Floury up to Much, vitreous from Stek, partly vitreous between; the limits are not checked
// against each other, floury winning when both apply.
TKernelClass ClassifyKernel(Integer Percent, Integer Much, Integer Stek);

// What the report reads of the window and the parameters dialog when it is written.
struct TReportSettings {
  AnsiString ImageFileName;      // host file name; the report shows its name part
  AnsiString MuchText = "30";    // the limits as typed
  AnsiString StekText = "70";
  bool BackgroundFiltering = true;
  AnsiString BackSize;           // the texts of the dialog's size lists
  AnsiString ObolSize;
  bool MetaCorrection = true;
  AnsiString MetaSize;
};

// Appends the report's lines (label, tab, value; CP1251). The limits are converted each time a
// kernel needs them (LimitValue); a limit that is not an integer raises with the lines written so
// far kept. With no kernel both means are 0.
void WriteReport(const std::vector<TSquare>& Squares, const TReportSettings& Settings,
                 std::vector<AnsiString>& Lines);

// The bar of a percentage: its tens, 100 joining the last bar (0..9 in "0-10%", 10..19 in
// "10-20%", ..., 90..100 in "90-100%").
Integer DistributionBar(Integer Percent);
// Ten bars, X 0..9, Y the kernels in each, labelled "0-10%" .. "90-100%", in the series' colour.
TChartData DistributionChartData(const std::vector<TSquare>& Squares);

// An outline's name: the percentage followed by "%".
AnsiString KernelOutlineName(Integer Percent);
// The message of a double-clicked outline from its name and tag; raises as LimitValue for a limit
// that is not an integer.
AnsiString KernelMessageText(const AnsiString& Name, Integer Tag, const AnsiString& MuchText,
                             const AnsiString& StekText);
// The message box's caption for the outline of handle Handle.
AnsiString KernelMessageCaption(Integer Handle);
