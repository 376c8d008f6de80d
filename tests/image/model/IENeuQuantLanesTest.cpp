// The network's passes in vector lanes against their references: the contest against one neuron at a
// time (the same winners, frequencies and biases), the nearest neuron against the walk.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "IEBitmapTestUtil.h"
#include "NeuQuantLanesLimit.h"
#include "image/model/IENeuQuant.h"
#include "image/model/IENeuQuantLanes.h"

namespace {
struct TNet {
  std::vector<Integer> B, G, R, Bias, Freq, Dist, BiasDist;
  TIENeuQuantContest View() {
    return {B.data(), G.data(), R.data(), Bias.data(), Freq.data(), Dist.data(), BiasDist.data(), static_cast<Integer>(B.size())};
  }
};

TNet RandomNet(std::mt19937& Rng, std::size_t Size, bool EqualBiases) {
  TNet n;
  for (auto* v : {&n.B, &n.G, &n.R, &n.Bias, &n.Freq, &n.Dist, &n.BiasDist}) v->resize(Size);
  for (std::size_t i = 0; i < Size; ++i) {
    // Few distinct colours, so that distances tie; biases of both signs, frequencies past 1024.
    n.B[i] = Integer(Rng() % 8) * 512;
    n.G[i] = Integer(Rng() % 8) * 512;
    n.R[i] = Integer(Rng() % 8) * 512;
    // Equal biases, as when learning starts, tie the biased distances as well.
    n.Bias[i] = EqualBiases ? 0 : (Integer(Rng() % 100) - 50) * 4096 + Integer(Rng() % 4096);
    n.Freq[i] = EqualBiases ? 256 : Integer(Rng() % 4000);
  }
  return n;
}
}  // namespace

TEST(IENeuQuantContest, LanesGiveTheReferenceWinnersAndUpdates) {
  for (Integer lanes : kNeuQuantLaneWidths) {
    TNeuQuantLanesLimit limit(lanes);
    std::mt19937 rng(3);
    for (bool equalBiases : {false, true}) {
      for (std::size_t size : {1u, 7u, 8u, 13u, 16u, 17u, 128u, 131u, 256u, 1000u, 1023u}) {
        TNet lanes = RandomNet(rng, size, equalBiases), plain = lanes;
        for (Integer sample = 0; sample < 50; ++sample) {
          SCOPED_TRACE(testing::Message() << size << " neurons, sample " << sample << (equalBiases ? ", equal biases" : ""));
          // Every other sample on the neurons' grid, where plain distances tie too.
          const Integer grid = sample % 2 == 0 ? 512 : 1;
          const Integer b = Integer(rng() % 8) * 512, g = Integer(rng() % 4081) / grid * grid, r = Integer(rng() % 4081) / grid * grid;
          Integer nearLanes = -1, nearPlain = -1;
          ASSERT_EQ(IENeuQuantRunContest(lanes.View(), b, g, r, nearLanes),
                    IENeuQuantRunContestPlain(plain.View(), b, g, r, nearPlain));
          ASSERT_EQ(nearLanes, nearPlain);
          ASSERT_EQ(lanes.Bias, plain.Bias);
          ASSERT_EQ(lanes.Freq, plain.Freq);
        }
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
