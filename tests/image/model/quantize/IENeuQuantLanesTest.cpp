// The network in vector lanes against its references: the learning against the algorithm one neuron
// at a time in 32 bits (the same winners, frequencies, biases and channels), the nearest neuron and the
// runs' candidates against the walk.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include "IEBitmapTestUtil.h"
#include "NeuQuantLanesLimit.h"
#include "image/model/quantize/IENeuQuant.h"
#include "image/simd/IENeuQuantLanes.h"
#include "image/model/quantize/IENeuQuantLearner.h"

namespace {
// The learning as the algorithm states it, one neuron at a time in 32 bits with biases of their own.
struct TReferenceNet {
  std::vector<Integer> B, G, R, Bias, Freq;
  explicit TReferenceNet(Integer Size) {
    for (Integer i = 0; i < Size; ++i) {
      B.push_back((i << 12) / Size);
      Freq.push_back(65536 / Size);
    }
    G = R = B;
    Bias.assign(B.size(), 0);
  }
  Integer Contest(Integer SB, Integer SG, Integer SR, Integer& Nearest) {
    Integer bestD = 0x7FFFFFFF, bestBiasD = bestD, winner = 0;
    for (std::size_t i = 0; i < B.size(); ++i) {
      const Integer d = std::abs(B[i] - SB) + std::abs(G[i] - SG) + std::abs(R[i] - SR);
      const Integer biasD = d - (Bias[i] >> 12);
      if (d < bestD) {
        bestD = d;
        Nearest = Integer(i);
      }
      if (biasD < bestBiasD) {
        bestBiasD = biasD;
        winner = Integer(i);
      }
      const Integer betaFreq = Freq[i] >> 10;
      Freq[i] -= betaFreq;
      Bias[i] += betaFreq << 10;
    }
    Freq[std::size_t(Nearest)] += 64;
    Bias[std::size_t(Nearest)] -= 65536;
    return winner;
  }
  void Move(Integer I, Int64 Factor, Int64 Divisor, Integer SB, Integer SG, Integer SR) {
    const std::size_t at = std::size_t(I);
    B[at] = Integer(B[at] - Factor * (B[at] - SB) / Divisor);
    G[at] = Integer(G[at] - Factor * (G[at] - SG) / Divisor);
    R[at] = Integer(R[at] - Factor * (R[at] - SR) / Divisor);
  }
};

// Samples from a few colours on a grid (distances tie), now and then a run of one colour long enough
// to take its neuron's frequency past 16 bits and back.
struct TSampler {
  std::mt19937 Rng;
  Integer Same = 0, B = 0, G = 0, R = 0;
  void Next(bool LongRuns) {
    if (Same > 0) {
      --Same;
      return;
    }
    if (LongRuns && Rng() % 2000 == 0) Same = 15000 + Integer(Rng() % 10000);
    const Integer grid = Rng() % 2 == 0 ? 512 : 1;
    B = Integer(Rng() % 8) * 510;
    G = Integer(Rng() % 4081) / grid * grid;
    R = Integer(Rng() % 4081) / grid * grid;
  }
};
}  // namespace

// The learner's contests and moves against the reference: the same winners, frequencies, biases and
// channels sample after sample, at every lane width and at sizes that leave lanes over.
TEST(IENeuQuantLearner, LearnsAsTheReference) {
  struct TCase {
    Integer Size, Samples;
    bool LongRuns;
  };
  const TCase cases[] = {{1, 200, false},   {7, 300, false},    {31, 300, false},  {32, 300, false},
                         {33, 300, false},  {128, 3000, false}, {131, 2000, false}, {256, 120000, true},
                         {255, 60000, true}, {1000, 1500, false}, {1023, 1500, false}};
  for (Integer lanes : kNeuQuantLaneWidths) {
    TNeuQuantLanesLimit limit(lanes);
    for (const TCase& t : cases) {
      SCOPED_TRACE(testing::Message() << t.Size << " neurons");
      TIENeuQuantLearner net(t.Size);
      TReferenceNet ref(t.Size);
      TSampler sampler{std::mt19937(unsigned(t.Size))};
      const Integer rad = std::max(t.Size / 8, 2);
      std::vector<Integer> radPower(static_cast<std::size_t>(rad));
      bool passed16Bits = false;
      for (Integer sample = 0; sample < t.Samples; ++sample) {
        sampler.Next(t.LongRuns);
        // Powers up to 2^18, often the greatest; a radius of 1 (the winner alone) now and then.
        const Integer alpha = sample % 7 == 0 ? 1024 : 1024 - sample % 1000, r = sample % 50 == 0 ? 1 : rad;
        for (Integer& p : radPower) p = Integer(sampler.Rng() % 4 == 0 ? 1 << 18 : sampler.Rng() % (1 << 18));
        net.SetMoves(alpha, r, radPower.data());
        Integer nearest = -1;
        const Integer winner = ref.Contest(sampler.B, sampler.G, sampler.R, nearest);
        ASSERT_EQ(net.Contest(sampler.B, sampler.G, sampler.R), winner) << "sample " << sample;
        passed16Bits = passed16Bits || ref.Freq[std::size_t(nearest)] > 0xFFFF;
        ref.Move(winner, alpha, 1024, sampler.B, sampler.G, sampler.R);
        for (Integer d = 1; d < r; ++d)
          for (Integer i : {winner - d, winner + d})
            if (i >= 0 && i < t.Size) ref.Move(i, radPower[std::size_t(d)], 1 << 18, sampler.B, sampler.G, sampler.R);
        net.Move(winner, sampler.B, sampler.G, sampler.R);
        if (sample % 97 != 0 && sample + 1 != t.Samples) continue;
        for (Integer i = 0; i < t.Size; ++i) {
          const std::size_t at = std::size_t(i);
          ASSERT_EQ(net.Freq(i), ref.Freq[at]) << "sample " << sample << ", neuron " << i;
          ASSERT_EQ(net.Bias(i), ref.Bias[at]) << "sample " << sample << ", neuron " << i;
          ASSERT_EQ((std::array{net.Blue(i), net.Green(i), net.Red(i)}), (std::array{ref.B[at], ref.G[at], ref.R[at]}))
              << "sample " << sample << ", neuron " << i;
        }
      }
      if (t.LongRuns) {
        EXPECT_TRUE(passed16Bits) << "no frequency went past 16 bits";
      }
    }
  }
}

// A learnt network's search in lanes against the walk, for every colour of a coarse grid and colours
// right on its neurons (ties between equally near neurons), at sizes that leave lanes over.
TEST(IENeuQuantLanes, NearestGivesTheWalksAnswerForEveryColour) {
  for (Integer lanes : kNeuQuantLaneWidths) {
    TNeuQuantLanesLimit limit(lanes);
    for (Integer n : {128, 200, 257}) {
      SCOPED_TRACE(n);
      auto b = MakeAt(ieMemory, 97, 61, ie24RGB);
      std::mt19937 rng(static_cast<unsigned>(n));
      for (Integer y = 0; y < 61; ++y)
        for (Integer x = 0; x < 97; ++x)
          b->SetPixel24(x, y, TIERGBTriple{Byte(x * 2 + (rng() & 7)), Byte((x + y) & 0xF0), Byte(y * 4 + (rng() & 15))});
      std::vector<TIERGBTriple> pal(static_cast<std::size_t>(n));
      const TIENeuQuant net(*b, n, -1, pal.data());
      for (Integer r = 0; r < 256; r += 15)
        for (Integer g = 0; g < 256; g += 5)
          for (Integer bl = 0; bl < 256; bl += 15) ASSERT_EQ(net.Search(bl, g, r), net.SearchByWalk(bl, g, r)) << r << "," << g << "," << bl;
      for (const TIERGBTriple& c : pal)
        for (Integer d : {-1, 0, 1})
          ASSERT_EQ(net.Search(c.rgbtBlue, std::clamp(c.rgbtGreen + d, 0, 255), c.rgbtRed),
                    net.SearchByWalk(c.rgbtBlue, std::clamp(c.rgbtGreen + d, 0, 255), c.rgbtRed));
    }
  }
}

// Runs of 32 blues searched at once against the walk for each colour: learnt networks of several
// sizes, and one learnt from a handful of colours, whose many equal neurons make ties everywhere.
TEST(IENeuQuantRuns, EveryColourOfARunGetsTheWalksAnswer) {
  for (Integer lanes : kNeuQuantLaneWidths) {
    TNeuQuantLanesLimit limit(lanes);
    struct TCase {
      Integer Colors;
      Integer Shades;  // distinct values per channel in the learnt image
    };
    for (const TCase& t : {TCase{128, 256}, TCase{256, 256}, TCase{257, 256}, TCase{256, 3}, TCase{1024, 256}}) {
      SCOPED_TRACE(testing::Message() << t.Colors << " neurons, " << t.Shades << " shades");
      auto b = MakeAt(ieMemory, 97, 61, ie24RGB);
      std::mt19937 rng(static_cast<unsigned>(t.Colors));
      auto shade = [&](Integer V) { return Byte(V % t.Shades * (255 / std::max(t.Shades - 1, 1))); };
      for (Integer y = 0; y < 61; ++y)
        for (Integer x = 0; x < 97; ++x)
          b->SetPixel24(x, y, TIERGBTriple{shade(x * 2 + Integer(rng() & 7)), shade((x + y) & 0xF0), shade(y * 4 + Integer(rng() & 15))});
      std::vector<TIERGBTriple> pal(static_cast<std::size_t>(t.Colors));
      const TIENeuQuant net(*b, t.Colors, -1, pal.data());
      std::int16_t run[TIENeuQuant::RunLength];
      auto check = [&](Integer R, Integer G, Integer B0) {
        net.SearchRun(B0, G, R, run);
        for (Integer i = 0; i < TIENeuQuant::RunLength; ++i)
          ASSERT_EQ(run[i], net.SearchByWalk(B0 + i, G, R)) << R << "," << G << "," << B0 + i;
      };
      for (Integer r = 0; r < 256; r += 17)
        for (Integer g = 0; g < 256; g += 3)
          for (Integer b0 = 0; b0 < 256; b0 += TIENeuQuant::RunLength) check(r, g, b0);
      for (const TIERGBTriple& c : pal)
        for (Integer d : {-1, 0, 1})
          for (Integer b0 = 0; b0 < 256; b0 += TIENeuQuant::RunLength) check(std::clamp(c.rgbtRed + d, 0, 255), c.rgbtGreen, b0);
    }
  }
}
