#pragma once
// The message loop run for a span of wall time, for tests that show windows on a real X server,
// whose events arrive later. For test programs that link platform/ui.
//
// The loop takes one message at a time and looks at the clock after each: a timer whose handler
// outlasts its interval keeps the queue from ever running dry, so a loop that handles everything
// waiting before it looks would never end.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <tuple>
#include <utility>

#include "platform/ui/WinUser.h"

// The clock is looked at between steps only: a step that enters a modal loop (a menu, a dialog run
// modally, a drag) does not come back until that loop ends. A pump therefore ends the test program
// when it is still running PumpGraceSeconds after its end: the hang fails the test at once, named,
// instead of holding up its shard until the shard's limit.
constexpr int PumpGraceSeconds = 60;

class TPumpWatchdog {
 public:
  explicit TPumpWatchdog(std::chrono::steady_clock::time_point AEnd)
      : FThread([this, AEnd] { Watch(AEnd + std::chrono::seconds(PumpGraceSeconds)); }) {}
  ~TPumpWatchdog() {
    {
      std::lock_guard<std::mutex> lock(FMutex);
      FDone = true;
    }
    FWake.notify_one();
    FThread.join();
  }
  TPumpWatchdog(const TPumpWatchdog&) = delete;
  TPumpWatchdog& operator=(const TPumpWatchdog&) = delete;

 private:
  void Watch(std::chrono::steady_clock::time_point ALimit) {
    std::unique_lock<std::mutex> lock(FMutex);
    if (FWake.wait_until(lock, ALimit, [this] { return FDone; })) return;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::fprintf(stderr, "%s%s%s: a step of the message loop has run %d s past the pump's end (a modal loop that "
                 "never ends?); the test program stops\n", test ? test->test_suite_name() : "", test ? "." : "",
                 test ? test->name() : "a test", PumpGraceSeconds);
    std::fflush(stderr);
    std::_Exit(124);
  }
  std::mutex FMutex;
  std::condition_variable FWake;
  bool FDone = false;
  std::thread FThread;  // last: it starts once the members it uses are made
};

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
  const TPumpWatchdog watchdog(end);
  while (std::chrono::steady_clock::now() < end) AStep();
}

// Runs AStep until ADone holds, at most about AMs milliseconds of wall time; whether it came to hold.
// ADone may be slow (a look at the screen through another program takes a second on a loaded
// machine), so between two looks the loop runs at least as long as the last look took, and at least
// 20 ms: however slow the look, the painting it looks for gets its turn. The last look follows a
// turn of the loop, never the deadline alone.
template <typename F, typename S>
[[nodiscard]] bool PumpStepsUntil(F&& ADone, int AMs, S&& AStep) {
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + std::chrono::milliseconds(AMs);
  const TPumpWatchdog watchdog(end);
  auto look = [&] {
    const auto start = Clock::now();
    const bool done = ADone();
    return std::pair{done, std::max<Clock::duration>(Clock::now() - start, std::chrono::milliseconds(20))};
  };
  auto [done, turn] = look();
  while (!done && Clock::now() < end) {
    const auto slice = Clock::now() + turn;
    while (Clock::now() < slice) AStep();
    std::tie(done, turn) = look();
  }
  return done;
}

// Dispatches the messages waiting now, one at a time, until none waits or AMs milliseconds have
// passed (a timer may refill the queue forever); whether the queue ran dry.
[[nodiscard]] inline bool PumpWaiting(int AMs = 3000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(AMs);
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
    if (std::chrono::steady_clock::now() >= end) return false;
  }
  return true;
}

// Runs the message loop until WM_QUIT comes out of the queue, at most AMs milliseconds; whether it
// came.
[[nodiscard]] inline bool PumpUntilQuit(int AMs) {
  bool quit = false;
  return PumpStepsUntil([&] { return quit; }, AMs, [&] {
    MSG msg;
    if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) return WaitAMoment();
    if (msg.message == WM_QUIT) quit = true;
    else DispatchMessage(&msg);
  });
}

// Whether the loop has nothing left to do but wait for its timers: no message or input waits and no
// window waits to be painted. A look that finds nothing hands what was painted to the host, which
// puts it on the X server and waits for the server's answer; the second look takes in what the
// server sent meanwhile (the focus moved by a window shown). A test that changed its windows waits
// for this before it reads the screen, and a test that fed input waits for it before it checks that
// nothing more came of the input.
inline bool QueueIdle() {
  MSG msg;
  return !PeekMessage(&msg, nullptr, WM_TIMER + 1, WM_TIMER - 1, PM_NOREMOVE) &&
         !PeekMessage(&msg, nullptr, WM_TIMER + 1, WM_TIMER - 1, PM_NOREMOVE);
}

// How long a test waits for an event that comes at once in the normal case: far more than a loaded
// machine takes, far less than a shard may run.
constexpr int EventWaitMs = 20000;

// Runs the message loop for AMs milliseconds of wall time.
inline void PumpFor(int AMs) { PumpStepsFor(AMs, PumpStep); }

// Runs the message loop until ADone holds after some message, at most AMs milliseconds; whether it
// came to hold. ADone is asked after every message, so it must be quick (no look at the screen):
// for a state that one message brings and a later one may take away (a progress bar at its last
// step, reset by the job's end), which PumpUntil, looking between slices of the loop, can miss.
template <typename F>
[[nodiscard]] bool PumpUntilSeen(F&& ADone, int AMs = EventWaitMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(AMs);
  const TPumpWatchdog watchdog(end);
  for (;;) {
    if (ADone()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    PumpStep();
  }
}

// Runs the message loop until ADone holds, at most AMs milliseconds; whether it came to hold. Every
// wait of this kind answers whether it came to hold, and a test that drops the answer fails to build
// (test code is built with -Werror=unused-result): a loop that never goes idle would pass it on the
// timeout.
template <typename F>
[[nodiscard]] bool PumpUntil(F&& ADone, int AMs = EventWaitMs) {
  return PumpStepsUntil(ADone, AMs, PumpStep);
}
