#pragma once
// Whether a control is still there after code that may free it has run: a window's own handling of
// a press focuses the window, and an exit handler on that focus walk may free the control pressed,
// or the one the keys move to. Main thread only.
class TControl;

class TControlGuard {
 public:
  explicit TControlGuard(TControl* AControl);
  ~TControlGuard();
  TControlGuard(const TControlGuard&) = delete;
  TControlGuard& operator=(const TControlGuard&) = delete;
  bool Alive() const { return FControl != nullptr; }
  // The control's destructor: every guard on it turns dead.
  static void ControlDestroyed(const TControl* AControl);

 private:
  TControl* FControl;
};
