#pragma once
// Fails one allocation of the test program on purpose: the Nth one (operator new in every form,
// malloc, calloc, realloc, anonymous mmap) made on any thread after Arm, as memory that runs out at that point
// would. A road run with N = 1, 2, ... until no failure comes meets a failed allocation at every
// step it takes. With VLET_FAIL_TRACE set, the stack of each allocation failed goes to standard
// error. The sanitizers keep the allocator for themselves: there the seam is absent.
#include <cstddef>
#include <cstdint>
#include <vector>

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
// The number of the allocation that failed.
std::int64_t FailedAt();
// A place allocations are made from: the key of their call stack (the allocator's callers a few
// frames up, as offsets in their loaded objects: one key in every run of the same build), and the
// size and number (counted as Arm counts) of the first allocation made there.
struct TStack {
  std::uint64_t Key = 0;
  std::size_t Size = 0;
  std::int64_t First = 0;
  // Made by the program's own code, not inside another library (the X library, whose code asserts
  // on memory refused and so ends the program, as nothing the program does can mend).
  bool Own = false;
};
// Counts as Arm(0, MinSize) does and notes each allocation's stack: Stacks() then gives each place
// met, in the order met. A road run again with the first allocation of each failing in turn meets a
// failure at every place it allocates from, however often it allocates there.
void ArmRecordingStacks(std::size_t MinSize = 0);
std::vector<TStack> Stacks();
// Counts as Arm does and fails the first allocation of Stack's size made from its stack: the same
// place whatever else the run allocates before it (paints, timers, a longer path). With StaysOut,
// memory stays out from then on: every allocation fails until MemoryBack (the failure told).
void ArmAtStack(const TStack& Stack, std::size_t MinSize = 0, bool StaysOut = false);
void MemoryBack();
// The test's own bookkeeping on this thread, neither counted nor failed while it lives.
class TPause {
 public:
  TPause();
  ~TPause();
  TPause(const TPause&) = delete;
  TPause& operator=(const TPause&) = delete;
};
}  // namespace FailingAllocations
