#pragma once
// The busy state of the main window around one long routine, ended on every way out, also when
// memory runs out while it begins or ends: a window left busy would refuse every command after.
#include "app/MainForm.h"

class TBusyScope {
 public:
  explicit TBusyScope(TForm1& Form) : F(Form) {
    try {
      F.BusyBegin();
    } catch (...) {
      End();
      throw;
    }
  }
  ~TBusyScope() { End(); }
  TBusyScope(const TBusyScope&) = delete;
  TBusyScope& operator=(const TBusyScope&) = delete;

 private:
  // Ending goes on past a failure once more (its step that failed is done again); nothing may
  // leave a destructor.
  void End() noexcept {
    try {
      F.BusyEnd();
    } catch (...) {
      try {
        F.BusyEnd();
      } catch (...) {
      }
    }
  }
  TForm1& F;
};
