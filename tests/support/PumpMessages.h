#pragma once
// The message loop run for a span of wall time, for tests that show windows on a real X server,
// whose events arrive later. For test programs that link platform/ui.
#include <chrono>

#include "platform/ui/WinUser.h"

// Runs ADispatch (which handles the messages waiting) for AMs milliseconds of wall time, waiting up
// to 20 ms at a time for more, so that events the X server delivers later are taken in.
template <typename D>
void PumpWith(int AMs, D&& ADispatch) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(AMs);
  while (std::chrono::steady_clock::now() < end) {
    ADispatch();
    const UINT_PTR t = SetTimer(nullptr, 0, 20, nullptr);
    WaitMessage();
    KillTimer(nullptr, t);
  }
}

// Runs APump in steps of 20 ms until ADone holds, at most AMs milliseconds; whether it came to hold.
template <typename F, typename P>
bool PumpUntilWith(F&& ADone, int AMs, P&& APump) {
  for (int waited = 0; waited < AMs; waited += 20) {
    if (ADone()) return true;
    APump(20);
  }
  return ADone();
}

// Runs the message loop for `ms` milliseconds of wall time.
inline void Pump(int ms) {
  PumpWith(ms, [] {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  });
}

// Runs the message loop until ADone holds, at most AMs milliseconds; whether it came to hold.
template <typename F>
bool PumpUntil(F&& ADone, int AMs = 2000) {
  return PumpUntilWith(ADone, AMs, Pump);
}
