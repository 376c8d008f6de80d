/*
 * Runs shell commands for tests under a time limit, and finds out whether the programs they need
 * are there. The Sh functions all end in RunShell, which spawns the shell, collects its output and
 * kills its group when time is up; they then turn the wait status into an exit code, a bool or
 * text. A missing program leads to SkipOrFailUnderCI, which leaves the test by an exception. The
 * caller's place in the source is handed down throughout, so that a failure points at the test.
 */
#include "support/Tools.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <thread>

extern char** environ;

namespace {

bool OnPath(const std::string& Name) {
  // A name with a slash is a path and is checked as such, without searching PATH, as the shell
  // does.
  if (Name.find('/') != std::string::npos) return ::access(Name.c_str(), X_OK) == 0;
  const char* path = std::getenv("PATH");
  std::string_view rest(path ? path : "/usr/local/bin:/usr/bin:/bin");
  while (true) {
    const std::size_t colon = rest.find(':');
    std::string dir(rest.substr(0, colon));
    // An empty entry means the current directory: "/bin::/opt" is searched as "/bin", "." and
    // "/opt".
    if (dir.empty()) dir = ".";
    if (::access((dir + "/" + Name).c_str(), X_OK) == 0) return true;
    if (colon == std::string_view::npos) return false;
    rest.remove_prefix(colon + 1);
  }
}

// The shell's status for a command it cannot find.
bool NotFound(int Status) { return Status != -1 && WIFEXITED(Status) && WEXITSTATUS(Status) == 127; }

// Runs Command through /bin/sh in a process group of its own, its standard output into Output when
// given; its wait status, or -1 when it could not run or ran past Seconds (then the group is killed
// and the test fails). Spawned, not forked: a fork of an instrumented test program with a large heap
// costs seconds (every page of it copied on write or faulted back), and the desktop tests run hundreds
// of commands.
int RunShell(const std::string& Command, int Seconds, std::string* Output, TCallSite Where) {
  int out[2] = {-1, -1};
  // Close-on-exec keeps both pipe ends out of the command; the copy that dup2 makes as its
  // standard output does not inherit the flag.
  if (Output && ::pipe2(out, O_CLOEXEC) != 0) return -1;
  std::fflush(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (Output) posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // A group of its own (0: the child's number), made before the command runs.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  const char* argv[] = {"sh", "-c", Command.c_str(), nullptr};
  pid_t pid = -1;
  const int spawned =
      ::posix_spawn(&pid, "/bin/sh", &actions, &attributes, const_cast<char**>(argv), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  // While this process held the write end open, the read below would never see the end of the
  // output.
  if (Output) ::close(out[1]);
  if (spawned != 0) {
    if (Output) ::close(out[0]);
    return -1;
  }
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + std::chrono::seconds(Seconds);
  int status = -1;
  bool open = Output != nullptr, reaped = false, late = false;
  // Goes on until the shell is reaped and, when output is taken, the pipe is at its end. A
  // background process that keeps the pipe open therefore holds the loop after the shell has
  // ended, up to the deadline.
  while (open || !reaped) {
    if (open) {
      pollfd p{out[0], POLLIN, 0};
      // Waits at most 20 ms, so that the child and the clock are looked at even when the command
      // prints nothing. A closed pipe also makes poll return, and the read then gives 0.
      if (::poll(&p, 1, 20) > 0) {
        char buf[4096];
        const ssize_t n = ::read(out[0], buf, sizeof buf);
        if (n > 0) Output->append(buf, std::size_t(n));
        else open = false;
      }
    }
    if (!reaped) {
      const pid_t done = ::waitpid(pid, &status, WNOHANG);
      if (done == pid) reaped = true;
      else if (done < 0) break;
    }
    if ((open || !reaped) && Clock::now() >= end) {
      ::kill(-pid, SIGKILL);
      // A shell already reaped must not be waited for again; its number is no longer this
      // process's child.
      if (!reaped) ::waitpid(pid, &status, 0);
      late = true;
      break;
    }
    // With no pipe left to wait on, this pause keeps the loop from spinning.
    if (!open && !reaped) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (Output) ::close(out[0]);
  if (!late) return status;
  ADD_FAILURE_AT(Where.file_name(), static_cast<int>(Where.line()))
      << "stopped after " << Seconds << " s: " << Command;
  if (Output) Output->clear();
  return -1;
}

}  // namespace

void EndProcess(int Pid) {
  // To kill, 0 means the caller's own process group and -1 every process it may signal, so neither
  // may get through.
  if (Pid <= 0) return;
  ::kill(Pid, SIGTERM);
  int status = 0;
  for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
       std::chrono::steady_clock::now() < end;) {
    // Any answer but 0 ends the wait: the child was reaped, or there is no such child. After 5 s
    // without one, SIGKILL follows.
    if (::waitpid(Pid, &status, WNOHANG) != 0) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(Pid, SIGKILL);
  ::waitpid(Pid, &status, 0);
}

std::string SourcePath(const std::string& Relative) {
  const char* root = std::getenv("VLET_SOURCE_DIR");
  return std::string(root != nullptr && *root != '\0' ? root : VLET_SOURCE_ROOT) + "/" + Relative;
}

bool RunningUnderCI() {
  const char* ci = std::getenv("CI");
  if (ci == nullptr) return false;
  const std::string_view v(ci);
  return !v.empty() && v != "0" && v != "false";
}

// Does not return. The result is recorded first, then thrown as GoogleTest's own
// AssertionException, which the framework takes as already reported. Throwing ends the test even
// from a helper that returns a value, where a plain return would leave only the helper.
void SkipOrFailUnderCI(const std::string& Reason, TCallSite Where) {
  const bool ci = RunningUnderCI();
  const auto type = ci ? ::testing::TestPartResult::kFatalFailure : ::testing::TestPartResult::kSkip;
  const std::string message =
      ci ? Reason + " (under CI this fails: scripts/setup.sh installs what the tests need)" : Reason;
  GTEST_MESSAGE_AT_(Where.file_name(), static_cast<int>(Where.line()), "", type) << message;
  throw ::testing::AssertionException(
      ::testing::TestPartResult(type, Where.file_name(), static_cast<int>(Where.line()), message.c_str()));
}

std::string MissingTools(std::initializer_list<const char*> Names) {
  std::string missing;
  for (const char* name : Names)
    if (!OnPath(name)) missing += (missing.empty() ? "" : " ") + std::string(name);
  return missing;
}

void RequireTools(std::initializer_list<const char*> Names, TCallSite Where) {
  if (const std::string missing = MissingTools(Names); !missing.empty())
    SkipOrFailUnderCI("not installed: " + missing, Where);
}

int ShStatusWithin(const std::string& Command, int Seconds, TCallSite Where) {
  const int status = RunShell(Command, Seconds, nullptr, Where);
  if (NotFound(status)) SkipOrFailUnderCI("a program this command runs is not installed: " + Command, Where);
  // A shell that exits with 3 gives 3; one ended by a signal, not started or stopped at the
  // deadline gives -1.
  return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int ShStatus(const std::string& Command, TCallSite Where) {
  return ShStatusWithin(Command, ShellSeconds, Where);
}

bool ShWithin(const std::string& Command, int Seconds, TCallSite Where) {
  // The redirection binds to the last command of a list: for "a; b" it silences b alone.
  const int rc = ShStatusWithin(Command + " 2>/dev/null", Seconds, Where);
  EXPECT_EQ(rc, 0) << Where.file_name() << ":" << Where.line() << ": " << Command;
  return rc == 0;
}

bool Sh(const std::string& Command, TCallSite Where) { return ShWithin(Command, ShellSeconds, Where); }

std::string ShOutputWithin(const std::string& Command, int Seconds, TCallSite Where) {
  std::string out;
  const int rc = RunShell(Command, Seconds, &out, Where);
  if (NotFound(rc)) SkipOrFailUnderCI("a program this command runs is not installed: " + Command, Where);
  // Output is handed back only on exit status 0, so an empty string means either a failure or a
  // command that printed nothing.
  return rc != -1 && WIFEXITED(rc) && WEXITSTATUS(rc) == 0 ? out : std::string();
}

std::string ShOutput(const std::string& Command, TCallSite Where) {
  return ShOutputWithin(Command, ShellSeconds, Where);
}
