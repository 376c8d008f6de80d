#pragma once
// The learnt network's searches in vector lanes where the processor has them: the nearest neuron of a
// colour, and the neurons that may be nearest to a run of colours. Each has a plain loop beside it that
// its variants equal; the quantizer takes the lanes where the Has functions say so, else its walk.
#include <cstdint>

#include "platform/rtl/Types.h"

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
// the network's search meets them; -1 when no distance is below 1000. At the running level.
bool IENeuQuantHasNearestLanes();
Integer IENeuQuantNearestInLanes(const TIENeuQuantSorted& Net, Integer B, Integer G, Integer R, Integer First);
Integer IENeuQuantNearestPlain(const TIENeuQuantSorted& Net, Integer B, Integer G, Integer R, Integer First);

// Of the sorted network, the positions (ascending) of the neurons that may be nearest, or equally near,
// to some colour B0 .. Last with green G and red R: those whose least distance from the run is at most
// the least over all neurons of the farthest distance. Positions has room for the padded network.
// The lanes are 512 bits wide.
bool IENeuQuantHasRunLanes();
Integer IENeuQuantRunCandidates(const TIENeuQuantSorted& Net, Integer B0, Integer Last, Integer G, Integer R,
                                Integer* Positions);
Integer IENeuQuantRunCandidatesPlain(const TIENeuQuantSorted& Net, Integer B0, Integer Last, Integer G, Integer R,
                                     Integer* Positions);

// For each blue B0 + k (k < 32) of the run with green G and red R, the least over the candidates at
// Positions of (distance shl 16 + order), the order being the walk's from First (First, First - 1,
// First + 1, ... as 0, 1, 2, ...).
void IENeuQuantRunLeast(const TIENeuQuantSorted& Net, const Integer* Positions, Integer Count, Integer B0, Integer G,
                        Integer R, Integer First, std::uint32_t* Least);
void IENeuQuantRunLeastPlain(const TIENeuQuantSorted& Net, const Integer* Positions, Integer Count, Integer B0,
                             Integer G, Integer R, Integer First, std::uint32_t* Least);
