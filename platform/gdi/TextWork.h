#pragma once
// How much text the text calls have laid out: runs, and the characters whose advances they found,
// for measuring and for drawing alike. Tests and benchmarks count it to see how a control's work
// with its text grows with the text, instead of timing it.
#include <cstdint>

struct TGdiTextWork {
  std::uint64_t Runs = 0;
  std::uint64_t Characters = 0;
};

// Since the process started, over all threads.
TGdiTextWork GdiTextWork();
