#pragma once
// Neural-network colour quantizer (NeuQuant, A. Dekker 1994): a one-dimensional self-organising map of
// N neurons learns from a sample of the pixels; lookups search the network sorted by green.
#include <array>
#include <cstdint>
#include <vector>

#include "image/model/core/IETypes.h"

class TIEBitmap;
class TIENeuQuantLearner;

class TIENeuQuant {
 public:
  // Learns the ie24RGB image's colours and writes the N neuron colours into Palette. Quality -1 picks
  // the sample factor by the image's size; 0..100 sets it (100: every pixel).
  TIENeuQuant(TIEBitmap& Source, Integer NColors, Integer Quality, TIERGBTriple* Palette);
  // The palette index of the nearest neuron; -1 when none lies within a distance of 1000.
  Integer Search(Integer B, Integer G, Integer R) const;
  // The same by the algorithm's walk outward from the green index (the reference of the lanes).
  Integer SearchByWalk(Integer B, Integer G, Integer R) const;
  // Search's answers for the run of colours B0 .. B0 + RunLength - 1 (B0 a multiple of RunLength) with
  // green G and red R, at about the cost of one search.
  static constexpr Integer RunLength = 32;
  void SearchRun(Integer B0, Integer G, Integer R, std::int16_t* Indexes) const;
  // The sample factor (1..30) for an image of Pixels pixels and a quality.
  static Integer SampleFactor(Int64 Pixels, Integer Quality);
  // The pixel step of the learning walk for an image of ByteCount bytes.
  static Integer PrimeStep(Int64 ByteCount);

 private:
  struct TNeuron {
    Integer B, G, R, Index;
  };
  void Learn(TIENeuQuantLearner& Net, TIEBitmap& Source, Integer SampleFactor);
  void BuildIndex();

  Integer FSize;
  std::vector<TNeuron> FNetwork;  // after learning, sorted by green
  std::array<Integer, 256> FNetIndex{};
  std::vector<std::int16_t> FLaneB, FLaneG, FLaneR;  // the sorted network for the lanes; empty without them
};
