// While the guard lives a write to a pipe nobody reads fails with EPIPE instead of ending the process
// by SIGPIPE; the handling found before comes back after it; and a program started under it has the
// signal's default handling, as the kernel's record of that program's signals shows.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <sstream>
#include <string>

#include "platform/rtl/BrokenPipes.h"
#include "support/Tools.h"

namespace {

// The wait status of a child that writes to a pipe whose reader is gone, with or without the guard
// (SIGPIPE at its default otherwise); it exits with 0 when the write failed with EPIPE.
int WriteNobodyReads(bool AGuarded) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    std::signal(SIGPIPE, SIG_DFL);
    int fds[2];
    if (pipe(fds) != 0) _exit(3);
    close(fds[0]);
    ssize_t written = 0;
    if (AGuarded) {
      const TBrokenPipes guard;
      written = write(fds[1], "x", 1);
    } else {
      written = write(fds[1], "x", 1);
    }
    _exit(written == -1 && errno == EPIPE ? 0 : 2);
  }
  int status = -1;
  waitpid(child, &status, 0);
  return status;
}

TEST(BrokenPipes, AWriteNobodyReadsFailsInsteadOfEndingTheProcess) {
  const int guarded = WriteNobodyReads(true);
  ASSERT_TRUE(WIFEXITED(guarded)) << "ended by signal " << WTERMSIG(guarded);
  EXPECT_EQ(WEXITSTATUS(guarded), 0);
  const int bare = WriteNobodyReads(false);
  ASSERT_TRUE(WIFSIGNALED(bare)) << "the bare write did not raise the signal: the case shows nothing";
  EXPECT_EQ(WTERMSIG(bare), SIGPIPE);
}

TEST(BrokenPipes, TheHandlingFoundBeforeComesBack) {
  struct sigaction before {}, ignoring {}, after {};
  ignoring.sa_handler = SIG_IGN;
  sigemptyset(&ignoring.sa_mask);
  sigaction(SIGPIPE, &ignoring, &before);
  {
    const TBrokenPipes guard;
    struct sigaction during {};
    sigaction(SIGPIPE, nullptr, &during);
    EXPECT_NE(during.sa_handler, SIG_IGN);
    EXPECT_NE(during.sa_handler, SIG_DFL);
  }
  sigaction(SIGPIPE, &before, &after);
  EXPECT_EQ(after.sa_handler, SIG_IGN);
}

// The test programs' main holds the guard, as the program's entry does.
TEST(BrokenPipes, AProgramStartedUnderItHasTheDefault) {
  const std::string status = ShOutput("grep -E '^Sig(Ign|Cgt):' /proc/self/status");
  std::istringstream lines(status);
  int seen = 0;
  for (std::string name, mask; lines >> name >> mask; ++seen) {
    const unsigned long long bits = std::stoull(mask, nullptr, 16);
    EXPECT_EQ(bits & (1ull << (SIGPIPE - 1)), 0u) << name << " " << mask;
  }
  EXPECT_EQ(seen, 2) << status;
}

}  // namespace
