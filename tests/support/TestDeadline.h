#pragma once
// Every test of every test program has a deadline of its own, and so have a suite's set-up and
// tear-down: still running past it, the test program says which test ran out of time and ends at
// once (status 124). A wait with no bound of its own (a join, a condition's wait, an atomic's wait,
// a loop that polls) then fails where it hangs, named, within minutes, instead of holding up its
// shard, or a run by hand, until something outside kills it. The shared main (TestMain.cpp) starts
// the watch; scripts/check_test_deadlines.py sees that every test program takes that main.
//
// A test that takes longer on a slow machine, or under the sanitizers, gives itself more as it
// starts (in its body or its fixture's SetUp). VLET_TEST_DEADLINE_SECONDS, when set, replaces the
// default (a test of the watch itself).
#include <gtest/gtest.h>

// Seconds a test may run: three times what the slowest tests take in the clang tree on a loaded
// machine (scripts/shard_times.txt: 92 s), and less than a shard's limit (scripts/run_shards.py), so
// that a hang is named by its test; half again under ThreadSanitizer.
constexpr int TestDeadlineSeconds = 300;

// The running test's deadline: Seconds from now, and never sooner than the default's.
void SetTestDeadline(int Seconds);

// The listener that keeps the deadlines; the shared main appends it to GoogleTest's.
::testing::TestEventListener* NewTestDeadlineWatch();
