#pragma once
// A measurement host for tests: records every progress value and raises the abort flag during a
// chosen call of ProcessMessages (1-based), as Esc would while the window processes messages.
#include <vector>

#include "app/measure/MeasureHost.h"

class TTestHost : public TMeasureHost {
 public:
  explicit TTestHost(int AbortAtCall = 0) : FAbortAtCall(AbortAtCall) {}
  void Progress(int Percent) override { ProgressLog.push_back(Percent); }
  void ProcessMessages() override {
    ++Calls;
    if (Calls == FAbortAtCall) Abort = true;
  }
  bool AbortFlag() const override { return Abort; }

  std::vector<int> ProgressLog;
  int Calls = 0;
  bool Abort = false;

 private:
  int FAbortAtCall;
};
