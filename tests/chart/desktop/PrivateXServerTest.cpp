// A desktop test's process that dies without running its destructors (a crash, a kill) takes its
// private X server with it: the server would otherwise hold the test's output open, and ctest,
// which waits for that output to end, would report the crash as a hang at its timeout.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/Tools.h"
#include "support/Xvfb.h"

namespace {

// The X server that Parent started, as the kernel lists processes; 0 when there is none.
pid_t ServerOf(pid_t Parent) {
  for (const auto& e : std::filesystem::directory_iterator("/proc")) {
    std::ifstream stat(e.path() / "stat");
    long pid = 0, ppid = 0;
    std::string name;
    char state = 0;
    if (stat >> pid >> name >> state >> ppid && ppid == Parent && name == "(Xvfb)") return pid_t(pid);
  }
  return 0;
}

// Whether the process runs (a zombie, ended but not yet reaped, does not).
bool Running(pid_t Pid) {
  std::ifstream stat("/proc/" + std::to_string(Pid) + "/stat");
  long pid = 0;
  std::string name;
  char state = 0;
  return stat >> pid >> name >> state && state != 'Z';
}

}  // namespace

TEST(PrivateXServer, GoesWithATestProcessThatIsKilled) {
  RequireTools({"Xvfb"});
  // out: the test's output as ctest reads it; told: the display it reports; go: when it dies.
  int out[2], told[2], go[2];
  ASSERT_EQ(pipe(out), 0);
  ASSERT_EQ(pipe(told), 0);
  ASSERT_EQ(pipe(go), 0);
  const pid_t test = fork();
  ASSERT_GE(test, 0);
  if (test == 0) {
    dup2(out[1], 1);
    dup2(out[1], 2);
    for (int fd : {out[0], out[1], told[0], go[1]}) close(fd);
    TXvfb server;
    const std::string line = server.Display() + "\n";
    (void)!write(told[1], line.data(), line.size());
    char ready;
    (void)!read(go[0], &ready, 1);
    raise(SIGKILL);
  }
  for (int fd : {out[1], told[1], go[0]}) close(fd);
  std::string display;
  char c = 0;
  pollfd t{told[0], POLLIN, 0};
  while (poll(&t, 1, 20000) == 1 && read(told[0], &c, 1) == 1 && c != '\n') display += c;
  close(told[0]);
  const pid_t server = ServerOf(test);
  // Killed while its server runs.
  (void)!write(go[1], "k", 1);
  close(go[1]);
  int status = 0;
  waitpid(test, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  if (display.empty()) {
    close(out[0]);
    SkipOrFailUnderCI("Xvfb could not be started");
  }
  ASSERT_GT(server, 0) << display;

  // The output ends (every holder closed it) within a bound that catches a server left running;
  // what the server printed on it is passed over.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  pollfd o{out[0], POLLIN, 0};
  bool ended = false;
  while (!ended && std::chrono::steady_clock::now() < deadline) {
    char text[256];
    if (poll(&o, 1, 100) == 1) ended = read(out[0], text, sizeof text) <= 0;
  }
  close(out[0]);
  EXPECT_TRUE(ended) << "the output of the dead test stays open";
  bool running = true;
  for (const auto gone = std::chrono::steady_clock::now() + std::chrono::seconds(5);
       running && std::chrono::steady_clock::now() < gone;) {
    running = Running(server);
    if (running) usleep(50000);
  }
  EXPECT_FALSE(running) << "the X server of " << display << " outlives its test";
  if (running) kill(server, SIGTERM);
}
