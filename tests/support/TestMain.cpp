// The main of every test program: text is drawn with the fonts of tests/support/fonts.conf only,
// so that face lists and pixels do not depend on what else the machine has installed, whether the
// program runs under CTest or by hand. Built with the sanitizers (VLET_SANITIZE), the program also
// carries their options, so a run by hand reports as CTest's does; the variables ASAN_OPTIONS,
// LSAN_OPTIONS and UBSAN_OPTIONS still override them. A test program, as the program itself, does not
// end silently by SIGPIPE when a server or tool it writes to goes away: the write fails instead. Each
// test runs under a deadline of its own (support/TestDeadline.h).
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/rtl/BrokenPipes.h"
#include "support/TestDeadline.h"

extern "C" {
// The runtimes ask for these at start-up; an uninstrumented build never calls them.
const char* __asan_default_options() {
  // A failed allocation answers null as the C library's does: the image model turns that into
  // EOutOfMemory, which the tests check.
  return "check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1:"
         "allocator_may_return_null=1";
}
const char* __lsan_default_options() { return "suppressions=" VLET_TEST_LSAN_SUPPRESSIONS; }
const char* __ubsan_default_options() { return "print_stacktrace=1"; }
}

int main(int argc, char** argv) {
  const TBrokenPipes brokenPipes;
  // Before anything starts fontconfig.
  ::setenv("FONTCONFIG_FILE", VLET_TEST_FONTCONFIG, 1);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(NewTestDeadlineWatch());
  return RUN_ALL_TESTS();
}
