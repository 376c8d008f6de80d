#pragma once
// Fails one allocation of the test program on purpose: the Nth one (operator new in every form,
// malloc, calloc, realloc, anonymous mmap) made on any thread after Arm, as memory that runs out at that point
// would. A road run with N = 1, 2, ... until no failure comes meets a failed allocation at every
// step it takes. The sanitizers keep the allocator for themselves: there the seam is absent.
#include <cstddef>
#include <cstdint>

namespace FailingAllocations {
// The seam is in this build.
bool Available();
// Counts allocations of at least MinSize bytes from now and fails the Nth (1-based); 0 counts
// without failing.
void Arm(std::int64_t N, std::size_t MinSize = 0);
// Stops counting; what Counted and Failed tell stays until the next Arm.
void Disarm();
std::int64_t Counted();
bool Failed();
// The test's own bookkeeping on this thread, neither counted nor failed while it lives.
class TPause {
 public:
  TPause();
  ~TPause();
  TPause(const TPause&) = delete;
  TPause& operator=(const TPause&) = delete;
};
}  // namespace FailingAllocations
