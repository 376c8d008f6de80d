#pragma once
// The network quantizer's lane widths, each narrowed to for a scope, so that every path runs on a
// processor that has wider lanes.
#include "image/model/IENeuQuantLanes.h"

inline constexpr Integer kNeuQuantLaneWidths[] = {512, 256, 0};

struct TNeuQuantLanesLimit {
  explicit TNeuQuantLanesLimit(Integer Bits) { IENeuQuantLimitLanes(Bits); }
  ~TNeuQuantLanesLimit() { IENeuQuantLimitLanes(512); }
  TNeuQuantLanesLimit(const TNeuQuantLanesLimit&) = delete;
  TNeuQuantLanesLimit& operator=(const TNeuQuantLanesLimit&) = delete;
};
