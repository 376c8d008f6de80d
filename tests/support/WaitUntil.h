#pragma once
// A wait, with a deadline, for a state that another thread or process brings about without an event
// to wait on: it looks every 10 ms. Whether the state came; a test that drops the answer fails to
// build (test code is built with -Werror=unused-result).
#include <chrono>
#include <thread>

template <typename F>
[[nodiscard]] bool WaitUntil(F&& Come, double Seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(Seconds);
  for (;;) {
    if (Come()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}
