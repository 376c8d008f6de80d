// The network quantizer's kernels at every level against their plain loops: the learning steps
// (contest, gain, moves) on networks of sizes that leave lanes over, and the learnt network's searches
// (nearest neuron, a run's candidates and least distances) with many equally near neurons.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "image/simd/IENeuQuantLanes.h"
#include "image/simd/IENeuQuantSteps.h"
#include "support/SimdLevels.h"

namespace {

// A learning network of Size neurons padded to whole steps, channels and frequencies at random.
struct TLearning {
  std::vector<std::uint16_t> B, G, R, Freq;
  Integer Size;
  TLearning(Integer N, std::mt19937& Rng) : Size(N) {
    // Rounds N up to a multiple of the step; were the step 32, 33 neurons would take 64 places.
    const std::size_t padded = std::size_t((N + IENeuQuantStep - 1) / IENeuQuantStep * IENeuQuantStep);
    // Neurons and samples stay below 4096, so in each channel a padding place is at least 11905
    // away from a sample, while a real neuron is at most 4095 away.
    for (auto* lane : {&B, &G, &R}) lane->assign(padded, 16000);
    Freq.assign(padded, 0);
    for (Integer i = 0; i < N; ++i) {
      B[std::size_t(i)] = std::uint16_t(Rng() % 4096);
      G[std::size_t(i)] = std::uint16_t(Rng() % 4096);
      R[std::size_t(i)] = std::uint16_t(Rng() % 4096);
      // Now and then one next to the 16-bit end, where the gain holds.
      Freq[std::size_t(i)] = std::uint16_t(Rng() % 8 == 0 ? 65535 - Rng() % 100 : Rng() % 65536);
    }
  }
  // The pointers lead into this object's own vectors, so the kernels change it in place and the
  // result must not outlive it. Both the real size and the padded one are passed.
  TIENeuQuantLanes Lanes() { return {B.data(), G.data(), R.data(), Freq.data(), Size, Integer(Freq.size())}; }
  // Compares the padding places too, so a kernel that leaves them different from the plain loop
  // fails.
  bool operator==(const TLearning&) const = default;
};

const Integer LearningSizes[] = {1, 7, 31, 32, 33, 100, 256, 257};

}  // namespace

// Every sample and every level begins from a copy of the same start network, so one mismatch can't
// carry over into the next comparison. The networks are compared after both the pass and the gain,
// which covers what either of them writes.
TEST(IENeuQuantSteps, ContestAndGainAtEachLevelAsThePlainLoops) {
  std::mt19937 rng(74);
  const std::vector<TIESimdLevel> levels = Levels();
  for (const Integer size : LearningSizes) {
    SCOPED_TRACE(testing::Message() << size << " neurons");
    const TLearning start(size, rng);
    for (Integer sample = 0; sample < 40; ++sample) {
      const Integer b = Integer(rng() % 4096), g = Integer(rng() % 4096), r = Integer(rng() % 4096);
      const Integer round = Integer(rng() % 4);
      TLearning plain = start;
      Integer nearest = -1, winner = -1;
      IENeuQuantPass(TIESimdLevel::Plain, plain.Lanes(), round, b, g, r, nearest, winner);
      IENeuQuantGain(TIESimdLevel::Plain, plain.Lanes(), nearest);
      for (const TIESimdLevel level : levels) {
        SCOPED_TRACE(LevelName(level));
        TLearning lanes = start;
        // No neuron has index -1, so an output that a level forgets to set can't match a neuron
        // found by the plain loop.
        Integer n = -1, w = -1;
        IENeuQuantPass(level, lanes.Lanes(), round, b, g, r, n, w);
        ASSERT_EQ(n, nearest);
        ASSERT_EQ(w, winner);
        IENeuQuantGain(level, lanes.Lanes(), n);
        ASSERT_TRUE(lanes == plain) << "sample " << sample;
      }
    }
  }
}

TEST(IENeuQuantSteps, MovesAtEachLevelAsThePlainLoop) {
  std::mt19937 rng(75);
  const std::vector<TIESimdLevel> levels = Levels();
  for (const Integer size : LearningSizes) {
    SCOPED_TRACE(testing::Message() << size << " neurons");
    const TLearning start(size, rng);
    for (const Integer rad : {1, 2, 5, 40}) {
      // The powers by offset from the winner, between zeros a whole step wide, as the learner keeps them.
      const std::size_t middle = std::size_t(IENeuQuantStep + rad - 1);
      // From left to right: a step of zeros, rad - 1 powers, the winner's own at middle, rad - 1
      // powers and a step of zeros. A radius of 5 gives 9 places between the zeros.
      std::vector<Integer> power(middle * 2 + 1, 0);
      // At most 1024 << 8, which is 1 << 18, the same top as for the neighbours below.
      power[middle] = Integer(rng() % 1025) << 8;
      // Both sides of the winner get the same power. One in four is exactly 1 << 18, a value the
      // random branch stops just short of.
      for (Integer d = 1; d < rad; ++d)
        power[middle - std::size_t(d)] = power[middle + std::size_t(d)] = rng() % 4 == 0 ? 1 << 18 : Integer(rng() % (1 << 18));
      std::vector<std::uint16_t> high, low;
      // Splits each power into 16-bit halves, as 1 << 18 doesn't fit in one: it becomes high 4 and
      // low 0, and 0x3FFFF becomes 3 and 0xFFFF.
      for (const Integer p : power) high.push_back(std::uint16_t(p >> 16)), low.push_back(std::uint16_t(p & 0xFFFF));
      // The two ends cut the neighbourhood off on one side; with a single neuron all three winners
      // are 0.
      for (Integer winner : {0, size / 2, size - 1}) {
        SCOPED_TRACE(testing::Message() << "radius " << rad << ", winner " << winner);
        // Clips the neighbourhood to the network: with 7 neurons, radius 5 and winner 3, the range
        // -1 .. 7 becomes 0 .. 6.
        const Integer first = std::max(winner - rad + 1, 0), last = std::min(winner + rad - 1, size - 1);
        // Added to a neuron's index it gives the place of its power, so the winner lands on
        // middle. It can be negative by itself, but from first to last the sum stays between the
        // zeros.
        const Integer powerAt = IENeuQuantStep + rad - 1 - winner;
        const Integer b = Integer(rng() % 4096), g = Integer(rng() % 4096), r = Integer(rng() % 4096);
        TLearning plain = start;
        IENeuQuantMove(TIESimdLevel::Plain, plain.Lanes(), power.data(), high.data(), low.data(), powerAt, first, last, b,
                       g, r);
        for (const TIESimdLevel level : levels) {
          SCOPED_TRACE(LevelName(level));
          TLearning lanes = start;
          IENeuQuantMove(level, lanes.Lanes(), power.data(), high.data(), low.data(), powerAt, first, last, b, g, r);
          // Takes in the neurons outside first .. last as well, so a move that spills over its
          // range shows up.
          ASSERT_TRUE(lanes == plain);
        }
      }
    }
  }
}

namespace {

// A learnt network sorted by green, padded with far neurons; a few colours only, so that many neurons
// are equally near.
struct TSorted {
  std::vector<std::int16_t> B, G, R;
  Integer Size;
  TSorted(Integer N, Integer Shades, std::mt19937& Rng) : Size(N) {
    const std::size_t padded = std::size_t((N + IENeuQuantLanePad - 1) / IENeuQuantLanePad * IENeuQuantLanePad);
    for (auto* lane : {&B, &G, &R}) lane->assign(padded, IENeuQuantFarChannel);
    // Spreads the shades over the byte range: 3 shades give 0, 127 and 254, and 256 give every
    // value. The max avoids dividing by zero for a single shade.
    auto shade = [&] { return std::int16_t(Rng() % Shades * (255 / std::max(Shades - 1, 1))); };
    for (Integer i = 0; i < N; ++i) B[std::size_t(i)] = shade(), G[std::size_t(i)] = shade(), R[std::size_t(i)] = shade();
    // Sorts indices instead of the lanes, since the three channels of a neuron must move together.
    // Only the N real neurons take part, so the padding stays at the end.
    std::vector<std::size_t> order(static_cast<std::size_t>(N));
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t X, std::size_t Y) { return G[X] < G[Y]; });
    // The lanes are rewritten in place below, so the old values must be read from a copy.
    const TSorted copy = *this;
    for (std::size_t i = 0; i < order.size(); ++i) B[i] = copy.B[order[i]], G[i] = copy.G[order[i]], R[i] = copy.R[order[i]];
  }
  TIENeuQuantSorted Net() const { return {B.data(), G.data(), R.data(), Size}; }
};

}  // namespace

TEST(IENeuQuantLanes, SearchesAtEachLevelAsThePlainLoops) {
  std::mt19937 rng(76);
  const std::vector<TIESimdLevel> levels = Levels();
  for (const Integer size : {1, 15, 16, 17, 128, 257, 1100}) {
    for (const Integer shades : {3, 256}) {
      SCOPED_TRACE(testing::Message() << size << " neurons, " << shades << " shades");
      const TSorted sorted(size, shades, rng);
      const TIENeuQuantSorted net = sorted.Net();
      // As long as the padded lanes, which leaves room for a candidate at every place.
      std::vector<Integer> plainAt(sorted.B.size()), at(sorted.B.size());
      for (Integer probe = 0; probe < 60; ++probe) {
        const Integer b = Integer(rng() % 256), g = Integer(rng() % 256), r = Integer(rng() % 256);
        // Runs from 0 to size inclusive, so the position just past the last neuron is tried too.
        const Integer first = Integer(rng() % std::uint32_t(size + 1));
        // A multiple of 32 up to 224, so the run b0 .. b0 + 31 never goes above 255.
        const Integer b0 = Integer(rng() % 8) * 32;
        const Integer nearest = IENeuQuantNearestPlain(net, b, g, r, first);
        const Integer count = IENeuQuantRunCandidatesPlain(net, b0, b0 + 31, g, r, plainAt.data());
        // The least distances below are taken over these candidates, so there has to be at least
        // one.
        ASSERT_GT(count, 0);
        std::uint32_t plainLeast[32], least[32];
        IENeuQuantRunLeastPlain(net, plainAt.data(), count, b0, g, r, first, plainLeast);
        for (const TIESimdLevel level : levels) {
          SCOPED_TRACE(LevelName(level));
          // The searches take no level argument as the learning kernels do, so the limit has to be
          // in place before they are called and lasts to the end of this pass.
          TIESimdLevelLimit limit(level);
          ASSERT_EQ(IENeuQuantNearestInLanes(net, b, g, r, first), nearest) << b << "," << g << "," << r;
          ASSERT_EQ(IENeuQuantRunCandidates(net, b0, b0 + 31, g, r, at.data()), count);
          // Only the first count places are results; what lies behind them in either buffer isn't
          // compared.
          ASSERT_TRUE(std::equal(at.begin(), at.begin() + count, plainAt.begin()));
          IENeuQuantRunLeast(net, at.data(), count, b0, g, r, first, least);
          // One least distance for each of the 32 blues of the run.
          ASSERT_TRUE(std::equal(least, least + 32, plainLeast));
        }
      }
    }
  }
}
