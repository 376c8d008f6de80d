#pragma once
// How much region combining the process has done, for tests that count work where its growth matters.
#include <cstdint>

struct TGdiRegionWork {
  std::uint64_t Combines = 0;  // regions made from two
  std::uint64_t Bands = 0;     // bands of the two read for them
};
TGdiRegionWork GdiRegionWork();
