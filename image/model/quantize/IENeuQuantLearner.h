#pragma once
// The network quantizer's neurons while they learn: each sample's contest over every neuron and the
// moves toward the sample, in vector lanes where the processor has them (512 or 256 bits) or one neuron
// at a time, chosen when made.
//
// Channels (colours scaled by 16: 0 .. 4095) and frequencies are kept in 16 bits, so a 512-bit step
// takes 32 neurons. Biases are not kept at all: every sample moves into a neuron's bias exactly 1024
// times what it takes from its frequency, and a nearest neuron's 64 of frequency cost it 65,536 of bias,
// so a bias is always (starting frequency - frequency) x 1024.
#include <cstdint>
#include <new>
#include <vector>

#include "image/model/core/IETypes.h"
#include "image/simd/IENeuQuantSteps.h"

// Lanes on cache-line boundaries: a 512-bit step then never straddles two lines, and a step stored by a
// move passes whole to the next contest's load of it.
template <typename T>
struct TIELineAllocator {
  using value_type = T;
  TIELineAllocator() = default;
  template <typename U>
  TIELineAllocator(const TIELineAllocator<U>&) {}
  T* allocate(std::size_t N) { return static_cast<T*>(::operator new(N * sizeof(T), std::align_val_t(64))); }
  void deallocate(T* P, std::size_t) { ::operator delete(P, std::align_val_t(64)); }
  bool operator==(const TIELineAllocator&) const { return true; }
};

class TIENeuQuantLearner {
 public:
  // Neuron i at i x 4096 div Size in every channel, frequency 65,536 div Size, bias 0.
  explicit TIENeuQuantLearner(Integer Size);

  // The contest of a sample (colours scaled by 16): every neuron's distance (the sum of the absolute
  // channel differences) and biased distance (the distance minus its bias shifted right by 12); then
  // every frequency loses freq shr 10 (its bias gains that shl 10), and the first neuron of the least
  // distance gains 64 (its bias loses 65,536). Returns the first neuron of the least biased distance.
  Integer Contest(Integer B, Integer G, Integer R);
  // The moves of the winners to come: a winner by Alpha div 1024 (0 .. 1024), its neighbours at index
  // distance d = 1 .. Rad - 1 (within the network) by RadPower[d] div 2^18 (0 .. 2^18).
  void SetMoves(Integer Alpha, Integer Rad, const Integer* RadPower);
  // The winner and its neighbours move toward the colour: each channel loses (channel - colour) x
  // its power, divided truncating toward zero.
  void Move(Integer Winner, Integer B, Integer G, Integer R);

  Integer Blue(Integer I) const { return FB[static_cast<std::size_t>(I)]; }
  Integer Green(Integer I) const { return FG[static_cast<std::size_t>(I)]; }
  Integer Red(Integer I) const { return FR[static_cast<std::size_t>(I)]; }
  Integer Freq(Integer I) const;
  Integer Bias(Integer I) const { return (FStartFreq - Freq(I)) * 1024; }

 private:
  void Win(Integer Nearest);
  TIENeuQuantLanes Lanes() {
    return {FB.data(), FG.data(), FR.data(), FFreq.data(), FSize, static_cast<Integer>(FFreq.size())};
  }

  Integer FSize, FStartFreq;
  Integer FRound;  // makes the lanes' biased distances order as the algorithm's (see the contest)
  TIESimdLevel FLevel;  // the lanes' level, chosen when made
  // Padded to whole steps with neurons no colour comes near (channels 16000, frequency 0).
  std::vector<std::uint16_t, TIELineAllocator<std::uint16_t>> FB, FG, FR, FFreq;
  // A neuron nearest to nearly every sample reaches 65,599 when it wins (65,535 + 64; its next decay
  // takes 64 again). Until its next contest its lane holds 65,535, a biased distance at most 16 short;
  // that cannot change a contest: the frequencies never sum past 65,536 + 1023 x N, so another neuron
  // has one of at most 2046 and a biased distance below 12,800, where this one's is 16,384 or more.
  Integer FOverNeuron = -1, FOverFreq = 0;
  // The powers by offset from the winner, -(Rad - 1) .. Rad - 1, between zeros as wide as the lanes,
  // so that whole steps of neurons load theirs; in the lanes split at bit 16.
  Integer FRad = 0;
  std::vector<Integer> FPower;
  std::vector<std::uint16_t> FPowerHigh, FPowerLow;
};
