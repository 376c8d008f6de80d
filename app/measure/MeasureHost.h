#pragma once
// What a long measurement routine needs of the window that runs it: a progress bar (0..100), a way
// to process pending messages so the window stays responsive, and the abort flag that Esc raises.
// The routines run without a window; the main window hands itself in through this interface.

class TMeasureHost {
 public:
  virtual ~TMeasureHost() = default;
  virtual void Progress(int Percent) = 0;
  virtual void ProcessMessages() = 0;
  virtual bool AbortFlag() const = 0;
};

// A host that shows nothing and never aborts: for callers that run a routine on its own.
class TSilentMeasureHost : public TMeasureHost {
 public:
  void Progress(int) override {}
  void ProcessMessages() override {}
  bool AbortFlag() const override { return false; }
};
