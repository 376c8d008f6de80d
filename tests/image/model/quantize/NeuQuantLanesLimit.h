#pragma once
// The network quantizer's lane widths, each narrowed to for a scope, so that every path runs on a
// processor that has wider lanes.
#include <gtest/gtest.h>

#include <string>

#include "image/model/quantize/IENeuQuantLanes.h"

inline constexpr Integer kNeuQuantLaneWidths[] = {512, 256, 0};

// Failures inside the scope name the width.
struct TNeuQuantLanesLimit {
  explicit TNeuQuantLanesLimit(Integer Bits) : Trace(__FILE__, __LINE__, "lanes of " + std::to_string(Bits) + " bits") {
    IENeuQuantLimitLanes(Bits);
  }
  ~TNeuQuantLanesLimit() { IENeuQuantLimitLanes(512); }
  TNeuQuantLanesLimit(const TNeuQuantLanesLimit&) = delete;
  TNeuQuantLanesLimit& operator=(const TNeuQuantLanesLimit&) = delete;

 private:
  testing::ScopedTrace Trace;
};
