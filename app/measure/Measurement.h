#pragma once
// One measurement of the opened image, step by step: the source image is copied into the result
// view; the background, the side surfaces and the shells are filtered and thresholded into masks,
// the two background masks kept in selection streams; the recognition threshold splits the kernel
// pixels; the kernels are segmented and measured, the report written, the removed areas painted,
// and the distribution and the outlines handed to the window.
#include <vector>

#include "app/measure/ChartData.h"
#include "app/measure/KernelReport.h"
#include "app/measure/MeasureHost.h"
#include "app/measure/MeasureUndo.h"
#include "app/measure/ResultView.h"
#include "app/measure/Segmentation.h"

// The parameters dialog's choices and the image file's resolution, which pick the filter windows.
struct TMeasureSettings {
  bool BackgroundFiltering = true;
  Integer BackSize = 1;  // list items 0, 1, 2
  Integer ObolSize = 1;
  bool MetaCorrection = true;
  Integer MetaSize = 1;
  Integer DpiX = 0;  // horizontal resolution of the image file, read from it when measuring
  // The report's texts (file name, limits as typed, the lists' texts); its two check boxes are
  // taken from the ones above.
  TReportSettings Report;
};

// What a measurement gives. The kernels stay for the report to be rewritten later.
struct TMeasurement {
  Byte ValleyLevel = 0;         // the background's valley mask (kept as the removed areas' mask)
  Byte BackgroundLevel = 0;     // the background's iterative mask (kept for the segmentation)
  Byte SideSurfacesLevel = 0;
  Byte ShellsLevel = 0;
  Integer RecognitionLevel = 0; // green below it: translucent
  TChartData LevelChart;
  TKernels Kernels;
  std::vector<AnsiString> Report;
  TChartData Distribution;
  // Esc stopped a step that tests the abort flag: the figures come from what it left.
  bool Stopped = false;
  void Clear();
};

// Replaces Results with the measurement of Source. The result view ends without a selection on
// every way out, its painting unlocked; an exception (a limit that is not an integer, a failed
// allocation) leaves the measurement at that point with the results so far. The abort flag stops
// the routines that test it; the steps after them run on what they left.
void RunMeasurement(TIEBitmap& Source, const TMeasureSettings& Settings, TResultView& View, TMeasureUndo& Undo,
                    TMeasureHost& Host, TMeasurement& Results);
