#pragma once
// The host, the forms unit and the chart library's units, begun once for every chart benchmark of a
// run and ended at its exit, after the charts the benchmarks keep (which are made after it).
#include "chart/chart/ChartPalettes.h"
#include "chart/ChartUnits.h"
#include "chart/canvas/PlotCanvas.h"
#include "chart/base/PlotConst.h"
#include "chart/base/PlotUtilsUnit.h"
#include "platform/forms/Forms.h"
#include "platform/host/HeadlessHost.h"

struct TChartBenchEnvironment {
  THeadlessHost Host;
  bool BeganForms = false;
  TChartBenchEnvironment() {
    BeganForms = Application == nullptr;
    InitFormsUnit();
    PlotAssignMessages();
    PlotCanvasInitialization();
    PlotUtilsInitialization();
    ChartRegistriesInitialization();
  }
  ~TChartBenchEnvironment() {
    ChartRegistriesFinalization();
    PlotUtilsFinalization();
    PlotCanvasFinalization();
    PlotClearMessages();
    if (BeganForms) DoneFormsUnit();
  }
};

inline TChartBenchEnvironment& ChartBenchEnvironment() {
  static TChartBenchEnvironment environment;
  return environment;
}
