#pragma once
// How much text the text calls have laid out: runs, and the characters whose advances they found,
// for measuring and for drawing alike; and of those, the characters they drew onto a bitmap (those
// a clip leaves unseen included). Tests and benchmarks count it to see how a control's work with
// its text grows with the text, instead of timing it, and that a long line draws what shows.
#include <cstdint>

struct TGdiTextWork {
  std::uint64_t Runs = 0;
  std::uint64_t Characters = 0;
  std::uint64_t Drawn = 0;
};

// Since the process started, over all threads.
TGdiTextWork GdiTextWork();
