#pragma once
// The application's own loop run for a span of wall time, for tests that show forms on a real X
// server: keys pass its shortcut, dialog-key and accelerator stages as in the program, and events
// the server delivers later are taken in. For test programs that link platform/forms.
#include "platform/forms/Forms.h"
#include "support/PumpMessages.h"

// One turn of the application's loop, as the program runs it: a waiting message through its stages,
// or the idle step and a wait of up to 20 ms for one.
inline void PumpApplicationStep() {
  const UINT_PTR t = SetTimer(nullptr, 0, 20, nullptr);
  Application->HandleMessage();
  KillTimer(nullptr, t);
}

// Runs the application's loop for AMs milliseconds of wall time.
inline void PumpApplication(int AMs) { PumpStepsFor(AMs, PumpApplicationStep); }

// Runs the application's loop until ADone holds, at most AMs milliseconds; whether it came to hold.
template <typename F>
[[nodiscard]] bool PumpApplicationUntil(F&& ADone, int AMs = EventWaitMs) {
  return PumpStepsUntil(ADone, AMs, PumpApplicationStep);
}
