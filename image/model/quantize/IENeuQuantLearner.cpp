#include "image/model/quantize/IENeuQuantLearner.h"

#include <algorithm>
#include <cstdlib>

#include "image/simd/IENeuQuantSteps.h"

namespace {
constexpr std::uint16_t FarChannel = 16000;  // three of them sum past every real biased distance
constexpr Integer MaxLaneFreq = 0xFFFF;
constexpr Integer MovePad = IENeuQuantStep;  // zero powers around the mirror: a whole step reads no further
}  // namespace

// Biased distances are compared as distance + (frequency + Round + 1) shr 2: the algorithm's distance
// minus (bias shr 12) is distance + ceil((frequency - start) / 4), which differs from this by the same
// amount for every neuron, Round being chosen for the start frequency.
TIENeuQuantLearner::TIENeuQuantLearner(Integer Size)
    : FSize(Size), FStartFreq(Size > 0 ? 65536 / Size : 0), FRound((2 - (FStartFreq & 3)) & 3) {
  // The lanes number the neurons in 16 bits.
  FLevel = Size <= 0x7FE0 ? IESimdLevel() : TIESimdLevel::Plain;
  const std::size_t padded =
      static_cast<std::size_t>((std::max(Size, 1) + IENeuQuantStep - 1) / IENeuQuantStep * IENeuQuantStep);
  for (auto* lane : {&FB, &FG, &FR}) lane->assign(padded, FarChannel);
  FFreq.assign(padded, 0);
  for (Integer i = 0; i < Size; ++i) {
    const std::size_t at = static_cast<std::size_t>(i);
    FB[at] = FG[at] = FR[at] = static_cast<std::uint16_t>((i << 12) / Size);
    FFreq[at] = static_cast<std::uint16_t>(std::min(FStartFreq, MaxLaneFreq));
  }
  // A neuron alone starts at 65,536, as one at 65,472 that has just won.
  if (FStartFreq > MaxLaneFreq) {
    FFreq[0] = static_cast<std::uint16_t>(FStartFreq - IENeuQuantBeta);
    Win(0);
  }
}

Integer TIENeuQuantLearner::Freq(Integer I) const {
  return I == FOverNeuron ? FOverFreq : FFreq[static_cast<std::size_t>(I)];
}

Integer TIENeuQuantLearner::Contest(Integer B, Integer G, Integer R) {
  Integer nearest = 0, winner = 0;
  IENeuQuantPass(FLevel, Lanes(), FRound, B, G, R, nearest, winner);
  if (FOverNeuron >= 0) {
    // Its decay (64) brings it back within 16 bits.
    FFreq[static_cast<std::size_t>(FOverNeuron)] = static_cast<std::uint16_t>(FOverFreq - (FOverFreq >> IENeuQuantBetaShift));
    FOverNeuron = -1;
  }
  Win(nearest);
  return winner;
}

void TIENeuQuantLearner::Win(Integer Nearest) {
  const std::size_t at = static_cast<std::size_t>(Nearest);
  const Integer freq = FFreq[at] + IENeuQuantBeta;
  if (freq > MaxLaneFreq) {
    FOverNeuron = Nearest;
    FOverFreq = freq;
  }
  IENeuQuantGain(FLevel, Lanes(), Nearest);
}

void TIENeuQuantLearner::SetMoves(Integer Alpha, Integer Rad, const Integer* RadPower) {
  FRad = std::max(Rad, 1);
  const std::size_t middle = static_cast<std::size_t>(MovePad + FRad - 1);
  FPower.assign(middle * 2 + 1, 0);
  // Alpha div 1024 is Alpha x 256 div 2^18, truncated alike.
  FPower[middle] = Alpha << 8;
  for (Integer d = 1; d < Rad; ++d) FPower[middle - static_cast<std::size_t>(d)] = FPower[middle + static_cast<std::size_t>(d)] = RadPower[d];
  FPowerHigh.resize(FPower.size());
  FPowerLow.resize(FPower.size());
  for (std::size_t k = 0; k < FPower.size(); ++k) {
    FPowerHigh[k] = static_cast<std::uint16_t>(FPower[k] >> 16);
    FPowerLow[k] = static_cast<std::uint16_t>(FPower[k] & 0xFFFF);
  }
}

void TIENeuQuantLearner::Move(Integer Winner, Integer B, Integer G, Integer R) {
  const Integer first = std::max(Winner - FRad + 1, 0), last = std::min(Winner + FRad - 1, FSize - 1);
  // The mirror entry of neuron 0.
  const Integer powerAt = MovePad + FRad - 1 - Winner;
  IENeuQuantMove(FLevel, Lanes(), FPower.data(), FPowerHigh.data(), FPowerLow.data(), powerAt, first, last, B, G, R);
}
