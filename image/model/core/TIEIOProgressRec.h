#pragma once
// The record that every reader and writer receives, and that the image model's long conversions
// report through. The frames fill the progress method, the sender and the aborting flag; each codec
// sets the counter and the step it uses before its first report.
// A codec reports with the method when it is set, stops as soon as the flag is set, and reports a
// failure by setting the flag with its reason.
#include "image/model/core/IEAbortFlag.h"
#include "image/model/core/IETypes.h"
#include "image/model/core/TIEAbortReason.h"

struct TIEIOProgressRec {
  // The component's progress method, called with (Sender, Percent).
  TIEProgressEvent ProgressMethod;
  TObject* Sender = nullptr;
  // Rows (or blocks) done so far.
  Integer Counter = 0;
  // 100 / rows (or rows x passes): the percent reported is Trunc(Counter x RowStep).
  double RowStep = 0;
  // 100 / blocks, for codecs that report per strip or tile.
  double BlockStep = 0;
  // The component's Aborting flag (read and set atomically: a cancel may come from another
  // thread), and where the reason of a failure goes (nil: nowhere).
  TIEAbortFlag* Aborting = nullptr;
  TIEAbortReason* Reason = nullptr;

  // Nothing is reported once the flag is set: a cancelled or failed work makes no more progress.
  void Report(Integer Percent) const {
    if (ProgressMethod && !IsAborting()) ProgressMethod(Sender, Percent);
  }
  // Reports Trunc(Counter x RowStep).
  void ReportRows() const { Report(static_cast<Integer>(Counter * RowStep)); }
  bool IsAborting() const { return IEAbortFlagIsSet(Aborting); }
  // Sets the flag; the reason is kept unless an earlier one is there.
  void Abort(TIEAbortKind Kind, Int64 At = -1) const {
    if (Reason && Reason->Kind == TIEAbortKind::None) *Reason = TIEAbortReason{Kind, At};
    IESetAbortFlag(Aborting);
  }
  // Sets the flag alone (a write that failed: no load's reason).
  void Abort() const { IESetAbortFlag(Aborting); }
};
