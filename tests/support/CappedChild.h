#pragma once
// A piece of a test run in a child process whose memory and file writes are capped: its address
// space may grow only by a given amount past what the test held, and it may write no file at all.
// There a load that takes what a header claims fails at once instead of costing gigabytes, and an
// allocation failure shows whether it escapes.
#include <cstdint>
#include <functional>

// False under AddressSanitizer, whose shadow memory needs an address space without a cap.
bool CappedChildrenWork();

// Body's answer from a forked child whose address space may grow by Headroom bytes and which may
// not write to any file; 125 when an exception left Body, 128 + the signal's number when a signal
// ended the child. What Body needs beyond the cap (files read, streams filled) is best made before.
int RunCapped(std::int64_t Headroom, const std::function<int()>& Body);
