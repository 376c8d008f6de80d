#pragma once
// The busy state of the main window around one long routine, ended on every way out.
#include "app/MainForm.h"

class TBusyScope {
 public:
  explicit TBusyScope(TForm1& Form) : F(Form) { F.BusyBegin(); }
  ~TBusyScope() { F.BusyEnd(); }
  TBusyScope(const TBusyScope&) = delete;
  TBusyScope& operator=(const TBusyScope&) = delete;

 private:
  TForm1& F;
};
