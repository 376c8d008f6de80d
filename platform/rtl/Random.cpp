/*
 * A pseudo-random generator over one global seed, which both Random overloads advance, so their
 * calls draw from a single sequence.
 */
#include "platform/rtl/Random.h"

#include <chrono>

Integer RandSeed = 0;

namespace {

Cardinal NextSeed() {
  // Unsigned arithmetic wraps modulo 2^32; signed overflow would be undefined.
  const Cardinal next = static_cast<Cardinal>(RandSeed) * 134775813u + 1u;
  RandSeed = static_cast<Integer>(next);
  return next;
}

}  // namespace

void Randomize() {
  const auto ticks = std::chrono::system_clock::now().time_since_epoch();
  RandSeed = static_cast<Integer>(std::chrono::duration_cast<std::chrono::milliseconds>(ticks).count());
}

Integer Random(Integer range) {
  const UInt64 seed = NextSeed();
  return static_cast<Integer>(static_cast<Cardinal>((seed * static_cast<Cardinal>(range)) >> 32));
}

Extended Random() { return static_cast<Extended>(NextSeed()) * 0x1p-32L; }
