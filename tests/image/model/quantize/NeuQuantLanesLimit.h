#pragma once
// The network quantizer's lane widths, each held to for a scope through the vector level limit, so
// that every path runs on a processor that has wider lanes; a width the processor lacks is printed.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "image/simd/IENeuQuantLanes.h"
#include "image/simd/IESimd.h"

inline constexpr Integer kNeuQuantLaneWidths[] = {512, 256, 0};

inline TIESimdLevel NeuQuantLanesLevel(Integer Bits) {
  return Bits >= 512 ? TIESimdLevel::Avx512 : Bits >= 256 ? TIESimdLevel::Avx2 : TIESimdLevel::Plain;
}

// Failures inside the scope name the width.
struct TNeuQuantLanesLimit {
  explicit TNeuQuantLanesLimit(Integer Bits)
      : Trace(__FILE__, __LINE__, "lanes of " + std::to_string(Bits) + " bits"), Limit(NeuQuantLanesLevel(Bits)) {
    if (NeuQuantLanesLevel(Bits) > IEProcessorSimdLevel())
      std::printf("[ NOT RUN  ] %s: lanes of %d bits, which this processor lacks\n",
                  ::testing::UnitTest::GetInstance()->current_test_info()->name(), int(Bits));
  }
  TNeuQuantLanesLimit(const TNeuQuantLanesLimit&) = delete;
  TNeuQuantLanesLimit& operator=(const TNeuQuantLanesLimit&) = delete;

 private:
  testing::ScopedTrace Trace;
  TIESimdLevelLimit Limit;
};
