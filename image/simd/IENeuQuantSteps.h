#pragma once
// The network quantizer's learning steps over its neurons in 16-bit lanes: a sample's contest over
// every neuron, the nearest neuron's gain of frequency, and the moves toward the sample. Each runs
// in 512- or 256-bit lanes (Avx512, Avx2) or one neuron at a time (the plain loops the lanes equal),
// at the level the learner chose when made.
#include <cstdint>

#include "image/simd/IESimd.h"
#include "platform/rtl/Types.h"

// A frequency loses freq shr IENeuQuantBetaShift at each contest; the nearest gains IENeuQuantBeta.
constexpr Integer IENeuQuantBetaShift = 10, IENeuQuantBeta = 64;
// Move powers count in 2^IENeuQuantMoveShift.
constexpr Integer IENeuQuantMoveShift = 18;
// The arrays are padded to whole steps of this many neurons.
constexpr Integer IENeuQuantStep = 32;

// The neurons' channels (colours scaled by 16: 0 .. 4095) and frequencies, Size of them, padded to
// Padded (a multiple of IENeuQuantStep) with neurons no colour comes near (channels 16000, frequency 0).
struct TIENeuQuantLanes {
  std::uint16_t *B, *G, *R, *Freq;
  Integer Size, Padded;
};

// The contest of a sample: every neuron's distance (the sum of the absolute channel differences) and
// biased distance (distance + (freq + Round + 1) shr 2); every frequency then loses freq shr
// IENeuQuantBetaShift. Nearest and Winner: the first neuron of the least distance and of the least
// biased distance.
void IENeuQuantPass(TIESimdLevel Level, const TIENeuQuantLanes& Net, Integer Round, Integer B, Integer G, Integer R,
                    Integer& Nearest, Integer& Winner);
// The nearest neuron's frequency gains IENeuQuantBeta, held at 65,535.
void IENeuQuantGain(TIESimdLevel Level, const TIENeuQuantLanes& Net, Integer Nearest);
// Neurons First .. Last move toward the colour: each channel loses (channel - colour) x power div
// 2^IENeuQuantMoveShift, truncating toward zero, neuron i's power at Power[PowerAt + i] (split at bit 16
// in High and Low for the lanes). The power arrays reach a whole step beyond First and Last either way.
void IENeuQuantMove(TIESimdLevel Level, const TIENeuQuantLanes& Net, const Integer* Power, const std::uint16_t* High,
                    const std::uint16_t* Low, Integer PowerAt, Integer First, Integer Last, Integer B, Integer G,
                    Integer R);
