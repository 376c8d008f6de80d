#pragma once
// What a long measurement routine needs of the window that runs it: a progress bar (0..100), a way
// to process pending messages so the window stays responsive, and the abort flag that Esc raises.
// The whole measurement (RunMeasurement) asks more of it: the status line, the window's parts that
// show the results as they come, and the processing component's minimum filter. The routines run
// without a window; the main window hands itself in through this interface.
#include <vector>

#include "app/measure/ChartData.h"
#include "platform/rtl/Types.h"

class TIEBitmap;
struct TKernels;
struct TReportSettings;

class TMeasureHost {
 public:
  virtual ~TMeasureHost() = default;
  virtual void Progress(int Percent) = 0;
  virtual void ProcessMessages() = 0;
  virtual bool AbortFlag() const = 0;
  // The window closes: no result is wanted any more. The measurement stops once the routine that
  // runs has returned (the abort flag stops those that test it) and skips the steps left. Default:
  // never.
  virtual bool Abandoned() const { return false; }

  // The measurement's steps. Each default is what a run without a window does.

  // The status line names the step that starts (CP1251). Default: no status line.
  virtual void SetStatus(const AnsiString& Text) {}
  // Before the source image is copied in: the distribution chart and the report are emptied.
  virtual void ClearResults() {}
  // After it is copied: the result view's page is shown.
  virtual void ShowResultPage() {}
  // The shells step's minimum filter of Size over the result image: the processing component's
  // filter, which the window supplies. Default: none, the image stays as it is.
  virtual void Minimum(TIEBitmap& Image, Integer Size) {}
  // The brightness chart of the recognition threshold, as soon as it is known.
  virtual void ShowLevelChart(const TChartData& Chart) {}
  // Just before the report is written: the window reads the limits and the dialog's texts as they
  // stand then. Default: the settings the measurement was given.
  virtual void ReadReportSettings(TReportSettings& Settings) {}
  // The report's lines; also the lines written before a limit failed to convert.
  virtual void ShowReport(const std::vector<AnsiString>& Lines) {}
  virtual void ShowDistribution(const TChartData& Chart) {}
  // One outline per kernel on the result view, in the kernels' order.
  virtual void AddKernelOutlines(const TKernels& Kernels) {}
};

// A host that shows nothing and never aborts: for callers that run a routine on its own.
class TSilentMeasureHost : public TMeasureHost {
 public:
  void Progress(int) override {}
  void ProcessMessages() override {}
  bool AbortFlag() const override { return false; }
};
