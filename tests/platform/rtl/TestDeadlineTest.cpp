// The deadline every test runs under (support/TestDeadline.h), seen from outside: this program, run
// again for one of these tests under a deadline of a second, ends a test that waits for ever with
// status 124 and its name, and lets a test that gave itself more time end by itself.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>

#include "support/TestDeadline.h"
#include "support/Tools.h"

namespace {

// Set in the program run again: the test does what the deadline is tried on.
bool InTheRunAgain() { return std::getenv("VLET_DEADLINE_RUN_AGAIN") != nullptr; }

// This program run again for the running test alone, under a deadline of a second: its output and
// error output, then "status" and its exit status.
std::string RunAgain() {
  char self[4096] = {};
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  EXPECT_GT(length, 0);
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string filter = std::string(test->test_suite_name()) + "." + test->name();
  return ShOutputWithin("VLET_DEADLINE_RUN_AGAIN=1 VLET_TEST_DEADLINE_SECONDS=1 '" + std::string(self) +
                            "' --gtest_filter=" + filter + " 2>&1; echo status $?",
                        120);
}

TEST(TestDeadline, ATestThatWaitsForEverEndsTheProgramNamingIt) {
  if (InTheRunAgain()) {
    std::promise<void> never;
    never.get_future().wait();
  }
  const std::string out = RunAgain();
  const std::size_t named = out.find("\nTestDeadline.ATestThatWaitsForEverEndsTheProgramNamingIt: still running after ");
  EXPECT_NE(named, std::string::npos) << out;
  EXPECT_NE(out.find(" s, past its deadline; the test program stops\n", named), std::string::npos) << out;
  EXPECT_NE(out.find("status 124\n"), std::string::npos) << out;
}

TEST(TestDeadline, ATestThatGaveItselfMoreTimeEndsByItself) {
  if (InTheRunAgain()) {
    SetTestDeadline(30);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    return;
  }
  const std::string out = RunAgain();
  EXPECT_NE(out.find("[       OK ] TestDeadline.ATestThatGaveItselfMoreTimeEndsByItself"), std::string::npos) << out;
  EXPECT_NE(out.find("status 0\n"), std::string::npos) << out;
}

}  // namespace
