// The 24-bit row kernels of drawing (nearest gather, opacity blend) at every vector level this
// processor has, against plain per-pixel loops: odd lengths, maps of every zoom and arbitrary ones,
// runs that end at the source row's last byte, opacities 0, 255 and between.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "image/simd/IEBlend24.h"
#include "image/simd/IEGather24.h"
#include "support/SimdLevels.h"

namespace {
// A column map as the drawing routine builds it, or one a caller could hand in.
std::vector<Integer> Columns(int Kind, Integer N, Integer W, std::mt19937& rng) {
  static const double scales[] = {0.125, 0.5, 0.75, 1, 1.3, 2, 2.25, 2.3, 3, 8};
  std::vector<Integer> cols(static_cast<std::size_t>(N));
  const double scale = scales[Kind % 10];
  const Integer span = static_cast<Integer>(N * scale);
  // Runs end at the row's last column now and then, where a wide read would pass the row's end.
  const Integer start = rng() % 2 ? std::max(0, W - span) : static_cast<Integer>(rng() % W);
  for (Integer i = 0; i < N; ++i) {
    if (Kind >= 10) cols[i] = static_cast<Integer>(rng() % W);  // arbitrary, backwards and jumping
    else cols[i] = std::min(W - 1, static_cast<Integer>(i * scale + start));
  }
  return cols;
}
}  // namespace

TEST(IERenderKernelsTest, GatherPicksTheMappedPixelsAndWritesOnlyTheRun) {
  std::mt19937 rng(5);
  TEdgePages pages(4096);
  for (TIESimdLevel level : Levels()) {
    TIESimdLevelLimit limit(level);
    for (int round = 0; round < 3000; ++round) {
      const Integer W = 1 + static_cast<Integer>(rng() % 90), N = 1 + static_cast<Integer>(rng() % 120);
      const int kind = static_cast<int>(rng() % 12);
      SCOPED_TRACE(std::string(LevelName(level)) + " W " + std::to_string(W) + " N " + std::to_string(N) + " kind " +
                   std::to_string(kind));
      Byte* src = pages.AtEnd(3 * static_cast<std::size_t>(W));
      for (Integer i = 0; i < 3 * W; ++i) src[i] = static_cast<Byte>(rng());
      const std::vector<Integer> cols = Columns(kind, N, W, rng);
      // The run inside a wider row whose bytes around it must stay.
      std::vector<Byte> out(3 * static_cast<std::size_t>(N) + 40, 0xA5);
      std::vector<Byte> expected = out;
      for (Integer i = 0; i < N; ++i) std::memcpy(&expected[20 + 3 * i], src + 3 * cols[i], 3);
      const TIEGather24 gather(cols.data(), N, W);
      gather(out.data() + 20, src, rng() % 2 ? src : nullptr);
      ASSERT_EQ(out, expected);
    }
  }
}

TEST(IERenderKernelsTest, BlendMatchesThePerPixelRuleAtEveryOpacity) {
  std::mt19937 rng(9);
  TEdgePages sourcePages(4096), alphaPages(4096);
  const Integer transparencies[] = {-5, 0, 1, 127, 128, 200, 254, 255, 300};
  for (TIESimdLevel level : Levels()) {
    TIESimdLevelLimit limit(level);
    for (int round = 0; round < 3000; ++round) {
      const Integer N = static_cast<Integer>(rng() % 90), T = transparencies[rng() % 9];
      const bool withAlpha = rng() % 4 != 0;
      SCOPED_TRACE(std::string(LevelName(level)) + " N " + std::to_string(N) + " T " + std::to_string(T) + " alpha " +
                   std::to_string(withAlpha));
      Byte* src = sourcePages.AtEnd(3 * static_cast<std::size_t>(N));
      Byte* alpha = alphaPages.AtEnd(static_cast<std::size_t>(N));
      for (Integer i = 0; i < 3 * N; ++i) src[i] = static_cast<Byte>(rng());
      // Alpha 0 and 255 often: the ends of the rule.
      for (Integer i = 0; i < N; ++i) alpha[i] = static_cast<Byte>(rng() % 3 == 0 ? (rng() % 2) * 255 : rng());
      std::vector<Byte> dest(3 * static_cast<std::size_t>(N) + 40);
      for (Byte& b : dest) b = static_cast<Byte>(rng());
      std::vector<Byte> expected = dest;
      for (Integer i = 0; i < N; ++i) {
        const Integer a = std::min(std::clamp(T, 0, 255), withAlpha ? Integer(alpha[i]) : 255);
        for (int c = 0; c < 3; ++c) {
          Byte& d = expected[20 + 3 * i + c];
          const Integer s = src[3 * i + c];
          d = a >= 255 ? Byte(s) : Byte(d + (((s - d) * a) >> 8));
        }
      }
      IEBlend24(dest.data() + 20, src, withAlpha ? alpha : nullptr, T, N);
      ASSERT_EQ(dest, expected);
    }
  }
}
