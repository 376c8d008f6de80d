#include "image/model/quantize/IENeuQuant.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

#include "image/model/bitmap/IEBitmap.h"
#include "image/simd/IENeuQuantLanes.h"
#include "image/model/quantize/IENeuQuantLearner.h"

namespace {
constexpr Integer Cycles = 100;
constexpr Integer NetBiasShift = 4;  // colours scaled by 16
constexpr Integer RadiusBiasShift = 6, RadiusDec = 30;
constexpr Integer AlphaBiasShift = 10, InitAlpha = 1 << AlphaBiasShift;
constexpr Integer RadBiasShift = 8;
}  // namespace

Integer TIENeuQuant::SampleFactor(Int64 Pixels, Integer Quality) {
  if (Quality == -1) {
    if (Pixels < 2000) return 1;
    const double f = std::nearbyint(13.0 * static_cast<double>(Pixels - 2000) / 148000.0 + 2);
    return f < 1 ? 1 : f > 30 ? 30 : static_cast<Integer>(f);
  }
  return static_cast<Integer>((100 - Quality) / 100.0 * 29) + 1;
}

Integer TIENeuQuant::PrimeStep(Int64 ByteCount) {
  if (ByteCount % 499 != 0) return 499;
  if (ByteCount % 491 != 0) return 491;
  if (ByteCount % 487 != 0) return 487;
  return 503;
}

TIENeuQuant::TIENeuQuant(TIEBitmap& Source, Integer NColors, Integer Quality, TIERGBTriple* Palette)
    : FSize(NColors), FNetwork(static_cast<std::size_t>(NColors)) {
  TIENeuQuantLearner net(NColors);
  const Int64 pixels = static_cast<Int64>(Source.GetWidth()) * Source.GetHeight();
  if (pixels > 0) Learn(net, Source, SampleFactor(pixels, Quality));
  for (Integer i = 0; i < FSize; ++i) {
    TNeuron& n = FNetwork[static_cast<std::size_t>(i)];
    n = TNeuron{net.Blue(i) >> NetBiasShift, net.Green(i) >> NetBiasShift, net.Red(i) >> NetBiasShift, i};
    Palette[i] = TIERGBTriple{static_cast<Byte>(n.B), static_cast<Byte>(n.G), static_cast<Byte>(n.R)};
  }
  BuildIndex();
  if (IENeuQuantHasNearestLanes()) {
    const std::size_t padded = static_cast<std::size_t>(FSize + IENeuQuantLanePad - 1) / IENeuQuantLanePad * IENeuQuantLanePad;
    for (auto* lane : {&FLaneB, &FLaneG, &FLaneR}) lane->assign(padded, IENeuQuantFarChannel);
    for (std::size_t i = 0; i < FNetwork.size(); ++i) {
      FLaneB[i] = static_cast<std::int16_t>(FNetwork[i].B);
      FLaneG[i] = static_cast<std::int16_t>(FNetwork[i].G);
      FLaneR[i] = static_cast<std::int16_t>(FNetwork[i].R);
    }
  }
}

void TIENeuQuant::Learn(TIENeuQuantLearner& Net, TIEBitmap& Source, Integer SampleFactor) {
  const Integer width = Source.GetWidth();
  const Int64 pixels = static_cast<Int64>(width) * Source.GetHeight();
  const Int64 samples = pixels * 3 / (3 * static_cast<Int64>(SampleFactor));
  const Int64 delta = std::max<Int64>(samples / Cycles, 1);
  const Integer alphaDec = 30 + (SampleFactor - 1) / 3;
  const Int64 step = PrimeStep(pixels * 3);
  Integer alpha = InitAlpha;
  Integer radius = (FSize >> 3) << RadiusBiasShift;
  std::vector<Integer> radPower;
  auto setRadPower = [&](Integer rad) {
    radPower.assign(static_cast<std::size_t>(std::max(rad, 1)), 0);
    for (Integer i = 0; i < rad; ++i)
      radPower[static_cast<std::size_t>(i)] =
          static_cast<Integer>(alpha * ((static_cast<Int64>(rad * rad - i * i) << RadBiasShift) / (rad * rad)));
    Net.SetMoves(alpha, rad, radPower.data());
  };
  Integer rad = radius >> RadiusBiasShift;
  if (rad <= 1) rad = 0;
  setRadPower(rad);
  TIEAccessScope read(Source, iebaRead);
  // Pixel p is at column x of row y; both follow p without a division per sample.
  struct TCursor {
    Int64 P = 0, X = 0, Y = 0;
    Int64 RowY = -1;  // the row Row points at: a cursor asks for its row again only when it moves on
    const Byte* Row = nullptr;
  };
  auto pixel = [&](TCursor& c) {
    if (c.Y != c.RowY) {
      c.Row = Source.GetScanline(static_cast<Integer>(c.Y));
      c.RowY = c.Y;
    }
    return c.Row + 3 * c.X;
  };
  auto advance = [&](TCursor& c) {
    c.P += step;
    c.X += step;
    if (c.P >= pixels) {
      // Wrapped by modulo: an image of fewer pixels than the step stays inside itself.
      c.P %= pixels;
      c.Y = c.P / width;
      c.X = c.P % width;
    } else if (c.X >= width) {
      c.Y += c.X / width;
      c.X %= width;
    }
  };
  // The samples lie far apart in the image: a cursor some samples ahead asks for its line early (rows
  // in memory only: a file image would map the row ahead and then the row again).
  constexpr Int64 Ahead = 8;
  const bool prefetch = Source.GetLocation() == ieMemory;
  TCursor at, ahead;
  for (Int64 k = 0; k < Ahead; ++k) advance(ahead);
  Int64 untilCycle = delta;
  for (Int64 i = 0; i < samples;) {
    if (prefetch) {
      __builtin_prefetch(pixel(ahead));
      advance(ahead);
    }
    const Byte* px = pixel(at);
    const Integer b = px[0] << NetBiasShift, g = px[1] << NetBiasShift, r = px[2] << NetBiasShift;
    const Integer j = Net.Contest(b, g, r);
    Net.Move(j, b, g, r);
    advance(at);
    ++i;
    if (--untilCycle == 0) {
      untilCycle = delta;
      alpha -= alpha / alphaDec;
      radius -= radius / RadiusDec;
      rad = radius >> RadiusBiasShift;
      if (rad <= 1) rad = 0;
      setRadPower(rad);
    }
  }
  Source.UnmapAllRows();
}

void TIENeuQuant::BuildIndex() {
  Integer previous = 0, start = 0;
  const Integer last = FSize - 1;
  for (Integer i = 0; i < FSize; ++i) {
    Integer small = i;
    Integer smallValue = FNetwork[static_cast<std::size_t>(i)].G;
    for (Integer j = i + 1; j < FSize; ++j)
      if (FNetwork[static_cast<std::size_t>(j)].G < smallValue) {
        small = j;
        smallValue = FNetwork[static_cast<std::size_t>(j)].G;
      }
    if (small != i) std::swap(FNetwork[static_cast<std::size_t>(i)], FNetwork[static_cast<std::size_t>(small)]);
    if (smallValue != previous) {
      FNetIndex[static_cast<std::size_t>(previous)] = (start + i) >> 1;
      for (Integer j = previous + 1; j < smallValue; ++j) FNetIndex[static_cast<std::size_t>(j)] = i;
      previous = smallValue;
      start = i;
    }
  }
  FNetIndex[static_cast<std::size_t>(previous)] = (start + last) >> 1;
  for (Integer j = previous + 1; j < 256; ++j) FNetIndex[static_cast<std::size_t>(j)] = last;
}

Integer TIENeuQuant::Search(Integer B, Integer G, Integer R) const {
  if (FLaneB.empty()) return SearchByWalk(B, G, R);
  const TIENeuQuantSorted net{FLaneB.data(), FLaneG.data(), FLaneR.data(), FSize};
  const Integer at = IENeuQuantNearestInLanes(net, B, G, R, FNetIndex[static_cast<std::size_t>(G)]);
  return at < 0 ? -1 : FNetwork[static_cast<std::size_t>(at)].Index;
}

Integer TIENeuQuant::SearchByWalk(Integer B, Integer G, Integer R) const {
  Integer bestD = 1000, best = -1;
  Integer i = FNetIndex[static_cast<std::size_t>(G)], j = i - 1;
  auto consider = [&](const TNeuron& n, Integer greenDist) {
    Integer dist = greenDist + std::abs(n.B - B);
    if (dist >= bestD) return;
    dist += std::abs(n.R - R);
    if (dist < bestD) {
      bestD = dist;
      best = n.Index;
    }
  };
  while (i < FSize || j >= 0) {
    if (i < FSize) {
      const TNeuron& n = FNetwork[static_cast<std::size_t>(i)];
      const Integer dist = n.G - G;
      if (dist >= bestD) i = FSize;
      else {
        ++i;
        consider(n, std::abs(dist));
      }
    }
    if (j >= 0) {
      const TNeuron& n = FNetwork[static_cast<std::size_t>(j)];
      const Integer dist = G - n.G;
      if (dist >= bestD) j = -1;
      else {
        --j;
        consider(n, std::abs(dist));
      }
    }
  }
  return best;
}

void TIENeuQuant::SearchRun(Integer B0, Integer G, Integer R, std::int16_t* Indexes) const {
  const Integer last = B0 + RunLength - 1, first = FNetIndex[static_cast<std::size_t>(G)];
  auto neuronAt = [&](Integer Order) {
    return FNetwork[static_cast<std::size_t>(Order % 2 == 0 ? first + Order / 2 : first - 1 - Order / 2)].Index;
  };
  if (!FLaneB.empty() && IENeuQuantHasRunLanes()) {
    // The lanes name every neuron that could be nearest to a colour of the run, and take each blue's
    // least (distance, order in the walk) over them, so that equally near neurons go to the one the
    // walk meets first, as Search does.
    std::vector<Integer> wide;
    Integer few[1024 + IENeuQuantLanePad];
    Integer* positions = few;
    if (FLaneB.size() > 1024) {
      wide.resize(FLaneB.size());
      positions = wide.data();
    }
    const TIENeuQuantSorted net{FLaneB.data(), FLaneG.data(), FLaneR.data(), FSize};
    const Integer count = IENeuQuantRunCandidates(net, B0, last, G, R, positions);
    std::uint32_t least[RunLength];
    IENeuQuantRunLeast(net, positions, count, B0, G, R, first, least);
    for (Integer b = 0; b < RunLength; ++b)
      Indexes[b] = static_cast<std::int16_t>(least[b] >> 16 < 1000 ? neuronAt(static_cast<Integer>(least[b] & 0xFFFF)) : -1);
    return;
  }
  // Outward from the green index as the walk goes, its order numbering the steps. Each blue of the run
  // keeps the least (distance, order) as distance shl 32 + order.
  constexpr Int64 Far = std::numeric_limits<Int64>::max() / 2, OneBlue = Int64(1) << 32;
  std::array<Int64, RunLength> least;
  least.fill(Far);
  // No colour of the run lies farther than Bound from its nearest neuron, so a neuron whose green alone
  // differs by more takes no part.
  Integer bound = std::numeric_limits<Integer>::max();
  auto visit = [&](Integer At, Integer GreenDist, Integer Order) {
    const TNeuron& n = FNetwork[static_cast<std::size_t>(At)];
    const Integer dist = GreenDist + std::abs(n.R - R);
    // A neuron outside the run's blues counts at the run's nearer end; the sweeps carry it inward.
    const Integer blue = std::clamp(n.B, B0, last);
    Int64& slot = least[static_cast<std::size_t>(blue - B0)];
    slot = std::min(slot, (Int64(dist + std::abs(n.B - blue)) << 32) + Order);
    bound = std::min(bound, dist + std::max(std::abs(n.B - B0), std::abs(n.B - last)));
  };
  for (Integer i = first, j = first - 1, order = 0; i < FSize || j >= 0; order += 2) {
    if (i < FSize) {
      const Integer greenDist = FNetwork[static_cast<std::size_t>(i)].G - G;
      if (greenDist > bound) i = FSize;
      else visit(i++, std::abs(greenDist), order);
    }
    if (j >= 0) {
      const Integer greenDist = G - FNetwork[static_cast<std::size_t>(j)].G;
      if (greenDist > bound) j = -1;
      else visit(j--, std::abs(greenDist), order + 1);
    }
  }
  for (std::size_t b = 1; b < least.size(); ++b) least[b] = std::min(least[b], least[b - 1] + OneBlue);
  for (std::size_t b = least.size() - 1; b-- > 0;) least[b] = std::min(least[b], least[b + 1] + OneBlue);
  for (std::size_t b = 0; b < least.size(); ++b)
    Indexes[b] = static_cast<std::int16_t>(least[b] >> 32 < 1000 ? neuronAt(static_cast<Integer>(least[b] & 0xFFFFFFFF)) : -1);
}
