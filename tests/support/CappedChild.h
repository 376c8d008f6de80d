#pragma once
// A piece of a test run in a forked child under caps: its address space may grow only by a given
// amount past what the test held, its processor and wall-clock time are bounded, and it writes
// files only as far as a given size: its temporary folder (TMPDIR) is a file system of its own of
// that size, and no file it writes anywhere may grow past it. There a load that takes what a header
// claims fails at once instead of costing gigabytes, minutes or the disk, and an allocation failure
// shows whether it escapes.
#include <cstdint>
#include <functional>

struct TCappedLimits {
  std::int64_t Headroom = std::int64_t(48) << 20;  // address space beyond what the test holds
  std::int64_t TemporaryBytes = 0;                // the temporary folder, and any one file written
  int CpuSeconds = 1;                             // processor time
  double WallSeconds = 5;                         // time on the clock
};

// What became of the child.
struct TCappedRun {
  // Body's answer; 125 when an exception left Body, 126 when the caps could not be set, 124 when
  // the child was stopped at its wall-clock limit, 128 + the signal's number when a signal ended it
  // (SIGXCPU at its processor-time limit); -1 when no child ran.
  int Code = -1;
  double Seconds = 0;  // the child's time on the clock
};

// Body in a forked child under Limits. What Body needs beyond the caps (files read, streams filled)
// is best made before. The temporary folder is capped as a whole where the child may mount a file
// system (as root, or in a user namespace of its own); elsewhere only each file is, and the first
// such run of the process says so on the error output.
// Under AddressSanitizer the address-space cap bounds nothing small (the sanitizer serves small
// allocations from a region it reserved at start): there RunCapped ends the calling test as skipped
// (a GoogleTest result and an exception, as SkipOrFailUnderCI does). The plain build runs these
// tests (scripts/plain-tests.sh).
TCappedRun RunCapped(const TCappedLimits& Limits, const std::function<int()>& Body);
