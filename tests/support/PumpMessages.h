#pragma once
// The message loop run for a span of wall time, for tests that show windows on a real X server,
// whose events arrive later. For test programs that link platform/ui.
#include <chrono>

#include "platform/ui/WinUser.h"

// Runs the message loop for `ms` milliseconds of wall time, waking at least every 20 ms, so that
// events the X server delivers later are taken in.
inline void Pump(int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  MSG msg;
  while (std::chrono::steady_clock::now() < end) {
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    const UINT_PTR t = SetTimer(nullptr, 0, 20, nullptr);
    WaitMessage();
    KillTimer(nullptr, t);
  }
}

// Runs the message loop until ADone holds, at most AMs milliseconds; whether it came to hold.
template <typename F>
bool PumpUntil(F&& ADone, int AMs = 2000) {
  for (int waited = 0; waited < AMs; waited += 20) {
    if (ADone()) return true;
    Pump(20);
  }
  return ADone();
}
