#pragma once
// The network quantizer's passes over all neurons, in vector lanes where the processor has them: the
// contest of a learning sample, and the nearest neuron of a colour. Each has its plain reference.
#include <cstdint>

#include "image/model/IETypes.h"

struct TIENeuQuantContest {
  const Integer *B, *G, *R;  // the neurons' channels (colours scaled by 16)
  Integer *Bias, *Freq;
  Integer* Dist;  // scratch of N entries
  Integer* BiasDist;  // scratch of N entries
  Integer Size;
};

// Every neuron's plain distance (sum of absolute channel differences) and biased distance (minus its
// bias as it was, shifted right by 12 with its sign kept); then each frequency loses freq shr 10 and
// each bias gains (freq shr 10) shl 10. Returns the first neuron of the smallest biased distance;
// Nearest receives the first of the smallest plain distance.
Integer IENeuQuantRunContest(const TIENeuQuantContest& Net, Integer B, Integer G, Integer R, Integer& Nearest);

// The same, one neuron at a time: the reference of the vector lanes.
Integer IENeuQuantRunContestPlain(const TIENeuQuantContest& Net, Integer B, Integer G, Integer R, Integer& Nearest);

// Moves Count neurons toward the colour: each channel loses (channel - colour) x Power[k] div 2^18,
// truncating toward zero. Powers up to 2^18 and channels up to 4095 keep the products in 32 bits.
void IENeuQuantAlterRange(Integer* B, Integer* G, Integer* R, const Integer* Power, Integer Count, Integer ToB,
                          Integer ToG, Integer ToR);

// The learnt network sorted by green, channel by channel (0 .. 255), padded to a multiple of 16
// neurons far from every colour.
struct TIENeuQuantSorted {
  const std::int16_t *B, *G, *R;
  Integer Size;  // the neurons, without the padding
};
constexpr Integer IENeuQuantLanePad = 16;
constexpr std::int16_t IENeuQuantFarChannel = 1000;

// The position of the neuron nearest to the colour by the sum of absolute channel differences; of
// equally near ones, the first met walking outward from First (First, First - 1, First + 1, ...), as
// the network's search meets them; -1 when no distance is below 1000. The caller checks for lanes.
bool IENeuQuantHasNearestLanes();
Integer IENeuQuantNearestInLanes(const TIENeuQuantSorted& Net, Integer B, Integer G, Integer R, Integer First);

// Of the sorted network, the positions (ascending) of the neurons that may be nearest, or equally near,
// to some colour B0 .. Last with green G and red R: those whose least distance from the run is at most
// the least over all neurons of the farthest distance. Positions has room for the padded network.
// Needs 512-bit lanes.
bool IENeuQuantHasRunLanes();
Integer IENeuQuantRunCandidates(const TIENeuQuantSorted& Net, Integer B0, Integer Last, Integer G, Integer R,
                                Integer* Positions);

// The widest lanes the passes may use, in bits: 512, 256, or 0 for one neuron at a time (the walk for
// runs). The processor's widest by default; tests narrow it so that each path is checked on a
// processor that has wider ones.
void IENeuQuantLimitLanes(Integer Bits);
// The limit set: 512 unless a test narrowed it.
Integer IENeuQuantLanesLimit();
