#pragma once
// The application's own loop run for a span of wall time, for tests that show forms on a real X
// server: keys pass its shortcut, dialog-key and accelerator stages as in the program, and events
// the server delivers later are taken in. For test programs that link platform/forms.
#include "platform/forms/Forms.h"
#include "support/PumpMessages.h"

// Runs the application's loop for AMs milliseconds, waiting up to 20 ms at a time for more.
inline void PumpApplication(int AMs) {
  PumpWith(AMs, [] { Application->ProcessMessages(); });
}

// Runs the application's loop until ADone holds, at most AMs milliseconds; whether it came to hold.
template <typename F>
bool PumpApplicationUntil(F&& ADone, int AMs = 3000) {
  return PumpUntilWith(ADone, AMs, PumpApplication);
}
