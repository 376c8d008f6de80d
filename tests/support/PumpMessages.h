#pragma once
// The message loop run for a span of wall time, for tests that show windows on a real X server,
// whose events arrive later. For test programs that link platform/ui.
//
// The loop takes one message at a time and looks at the clock after each: a timer whose handler
// outlasts its interval keeps the queue from ever running dry, so a loop that handles everything
// waiting before it looks would never end.
#include <algorithm>
#include <chrono>

#include "platform/ui/WinUser.h"

// Waits up to 20 ms for a message.
inline void WaitAMoment() {
  const UINT_PTR t = SetTimer(nullptr, 0, 20, nullptr);
  WaitMessage();
  KillTimer(nullptr, t);
}

// Dispatches one waiting message, or waits up to 20 ms for one.
inline void PumpStep() {
  MSG msg;
  if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
    return;
  }
  WaitAMoment();
}

// Runs AStep (one message, or a short wait) for AMs milliseconds of wall time.
template <typename S>
void PumpStepsFor(int AMs, S&& AStep) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(AMs);
  while (std::chrono::steady_clock::now() < end) AStep();
}

// Runs AStep until ADone holds, at most AMs milliseconds of wall time; whether it came to hold.
// ADone is asked every 20 ms, not after every message: it may be slow (a look at the screen), and
// what waits meanwhile (the painting it looks for) is handled in between.
template <typename F, typename S>
bool PumpStepsUntil(F&& ADone, int AMs, S&& AStep) {
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + std::chrono::milliseconds(AMs);
  while (!ADone() && Clock::now() < end) {
    const auto slice = std::min(Clock::now() + std::chrono::milliseconds(20), end);
    while (Clock::now() < slice) AStep();
  }
  return ADone();
}

// Runs the message loop for AMs milliseconds of wall time.
inline void PumpFor(int AMs) { PumpStepsFor(AMs, PumpStep); }

// Runs the message loop until ADone holds, at most AMs milliseconds; whether it came to hold.
template <typename F>
bool PumpUntil(F&& ADone, int AMs = 3000) {
  return PumpStepsUntil(ADone, AMs, PumpStep);
}
