#pragma once
// The Debian tools that tests call as independent oracles (ImageMagick, netpbm, libjpeg-turbo's
// programs, python3, Xvfb ...), and what a test does when one is missing: it is skipped, except
// under CI (the CI variable set), where the set-up script installs every tool and a missing one is
// a failure.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

// Where a helper was called from, for the failures it reports at its caller's line. Made from the
// compilers' own built-ins: std::source_location needs one that clang 14 lacks.
class TCallSite {
 public:
  static constexpr TCallSite current(const char* AFile = __builtin_FILE(), unsigned ALine = __builtin_LINE()) {
    return TCallSite(AFile, ALine);
  }
  constexpr const char* file_name() const { return FFile; }
  constexpr unsigned line() const { return FLine; }

 private:
  constexpr TCallSite(const char* AFile, unsigned ALine) : FFile(AFile), FLine(ALine) {}
  const char* FFile;
  unsigned FLine;
};

// True when the CI variable is set to anything but empty, "0" or "false".
bool RunningUnderCI();

// The names of the programs that are not found on PATH, joined by spaces; empty when all are.
std::string MissingTools(std::initializer_list<const char*> Names);

// Ends the running test as skipped, or as failed under CI. It may be called from any helper a
// test body, a fixture's SetUp or a constructor they run calls: it records the result and throws
// testing::AssertionException, which GoogleTest takes as a result already reported.
[[noreturn]] void SkipOrFailUnderCI(const std::string& Reason,
                                    TCallSite Where = TCallSite::current());

// SkipOrFailUnderCI unless every named program is on PATH.
void RequireTools(std::initializer_list<const char*> Names,
                  TCallSite Where = TCallSite::current());

// Ends a process the test started: SIGTERM, and SIGKILL when it has not ended 5 seconds later (a
// server or window manager that hangs cannot hold up the test program); then reaps it.
void EndProcess(int Pid);

// The path of a file of the source tree, given relative to its root: under VLET_SOURCE_DIR when set
// (ctest sets it), else under the tree the tests were built from, whatever the working folder.
std::string SourcePath(const std::string& Relative);

// The shell commands below run in a process group of their own for at most ShellSeconds (or the
// Seconds given): then the group is killed, the test fails with the command named, and the command
// counts as failed (status -1, no output). A hung tool cannot hold up the test program.
constexpr int ShellSeconds = 300;

// Runs a shell command; its exit status. A program the shell does not find ends the test through
// SkipOrFailUnderCI.
int ShStatusWithin(const std::string& Command, int Seconds,
                   TCallSite Where = TCallSite::current());
int ShStatus(const std::string& Command, TCallSite Where = TCallSite::current());

// Runs a shell command with its error output dropped; fails the test (and answers false) when it
// exits non-zero. A program the shell does not find ends the test through SkipOrFailUnderCI.
bool Sh(const std::string& Command, TCallSite Where = TCallSite::current());
bool ShWithin(const std::string& Command, int Seconds, TCallSite Where = TCallSite::current());

// The standard output of a shell command; empty when it fails. A program the shell does not find
// ends the test through SkipOrFailUnderCI.
std::string ShOutput(const std::string& Command, TCallSite Where = TCallSite::current());
std::string ShOutputWithin(const std::string& Command, int Seconds,
                           TCallSite Where = TCallSite::current());
