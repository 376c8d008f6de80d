// A program with the preview dialog open, ended by a signal as a logout ends it while the dialog's
// first preview is being made: the dialog closes, and the program ends at once, with status 0. A
// job writing rows stops at its next row and is gone when the units' end returns; the program
// does not wait for an encode whose result nobody reads (the signal goes once the encoder has
// begun, and the units' end returns while it still runs); a job stopped as the dialog goes touches
// nothing of the windows (under ThreadSanitizer, where this test also runs, a data race would end
// the program with its own status).
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "support/Instrumented.h"

extern char** environ;

namespace {
using Clock = std::chrono::steady_clock;

// Making the dialog over a picture of six megapixels and reading its rows take seconds under the
// sanitizers; the end of the program is a matter of a second.
constexpr auto kRunningLimit = std::chrono::seconds(180);
// Which work ends within the units' grace of a quarter of a second is timed in the plain tree, the
// one the program ships from. Under the sanitizers, where this test looks for data races and freed
// memory, a stopped job's unwinding outlasts the grace, and the program's own end may outlast an
// encoder the instrumentation does not slow.
#if defined(__SANITIZE_THREAD__) || defined(VLET_INSTRUMENTED_TREE)
constexpr bool kPlainTree = false;
#else
constexpr bool kPlainTree = true;
#endif
constexpr auto kEndLimit = std::chrono::seconds(30);

struct TProgramEnd {
  bool Running = false;             // it reached the stage asked, and the signal went
  std::vector<std::string> Lines;   // what it said after
  int Status = -1;                  // its exit status; 128 + the signal's number when one ended it
  double SecondsAfterSignal = -1;   // from the signal to its end
  std::string All;
};

// Runs the program on the headless host with Args, sends SIGTERM once it says "running", and
// waits for its end.
TProgramEnd SignalPreviewsProgram(const std::vector<std::string>& Args) {
  TProgramEnd end;
  int out[2];
  if (pipe(out) != 0) return end;
  std::vector<std::string> words{VLET_PREVIEWS_PROGRAM};
  words.insert(words.end(), Args.begin(), Args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  // Without a display the program makes no desktop host of its own.
  std::vector<char*> envp;
  for (char** e = environ; *e != nullptr; ++e)
    if (std::strncmp(*e, "DISPLAY=", 8) != 0) envp.push_back(*e);
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, out[1]);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    return end;
  }
  const Clock::time_point start = Clock::now();
  Clock::time_point sent{};
  std::string pending;
  for (;;) {
    const Clock::time_point now = Clock::now();
    if (!end.Running && now - start > kRunningLimit) break;
    if (end.Running && now - sent > kEndLimit) break;
    pollfd p{out[0], POLLIN, 0};
    if (poll(&p, 1, 50) != 1) continue;
    char buffer[256];
    const ssize_t got = read(out[0], buffer, sizeof buffer);
    if (got <= 0) break;  // the program ended
    pending.append(buffer, std::size_t(got));
    for (std::size_t eol; (eol = pending.find('\n')) != std::string::npos; pending.erase(0, eol + 1)) {
      const std::string line = pending.substr(0, eol);
      end.All += line + "; ";
      if (!end.Running && line == "running") {
        end.Running = true;
        sent = Clock::now();
        kill(pid, SIGTERM);
      } else if (end.Running) {
        end.Lines.push_back(line);
      }
    }
  }
  close(out[0]);
  int status = 0;
  pid_t done = 0;
  const Clock::time_point waitFrom = end.Running ? sent : Clock::now();
  while ((done = waitpid(pid, &status, WNOHANG)) == 0 && Clock::now() - waitFrom < kEndLimit)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (done == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return end;
  }
  if (end.Running) end.SecondsAfterSignal = std::chrono::duration<double>(Clock::now() - sent).count();
  end.Status = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
  return end;
}

TEST(IOPreviewsProgramEnd, ASignalWhileAPreviewIsMadeEndsTheProgramAtOnce) {
  struct TCase {
    const char* Name;
    std::vector<std::string> Args;
    bool EncoderLeft;  // the encode cannot be stopped: the program ends while it runs
  };
  const TCase cases[] = {
      {"PNG, its rows being written", {"2400", "1800", "png", "rows"}, false},
      {"JPEG 2000, its rows being read", {"2400", "1800", "j2k", "rows"}, false},
      // Six megapixels in 50 rows: an encode of seconds, seen to begin (see the program).
      {"JPEG 2000, in the encoder", {"120000", "50", "j2k", "encoder"}, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TProgramEnd end = SignalPreviewsProgram(c.Args);
    ASSERT_TRUE(end.Running) << "the preview never reached its stage: " << end.All;
    EXPECT_EQ(end.Status, 0) << end.All;
    ASSERT_GE(end.SecondsAfterSignal, 0) << "the program did not end: " << end.All;
    ASSERT_EQ(end.Lines.size(), 2u) << end.All;
    EXPECT_EQ(end.Lines[0], "closed 0");
    if (!kPlainTree) continue;
    if (c.EncoderLeft) {
      // The encoder was running as the signal went and cannot be stopped: the program ended
      // without waiting for it.
      EXPECT_EQ(end.Lines[1], "end 1") << "the program waited for an encode nobody reads";
    } else {
      // A write stopped in its rows encodes nothing more: its worker has ended within the units'
      // grace.
      EXPECT_EQ(end.Lines[1], "end 0") << "a write stopped in its rows went on";
    }
  }
}
}  // namespace
