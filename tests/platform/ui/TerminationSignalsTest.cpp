// The terminating signals as the program meets them: each becomes a quit request on the message
// queue, the handler's pipe never makes a signal wait, and the object leaves the process as it
// found it (its handlers and descriptors).
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <set>
#include <string>
#include <thread>

#include "platform/ui/QuitRequest.h"
#include "platform/ui/TerminationSignals.h"
#include "platform/ui/WinUser.h"
#include "support/HeadlessTestHost.h"

namespace {

// The descriptors of this process that are pipes.
std::set<int> OpenPipes() {
  std::set<int> pipes;
  DIR* dir = opendir("/proc/self/fd");
  if (dir == nullptr) return pipes;
  while (dirent* e = readdir(dir)) {
    char target[64] = {};
    const std::string link = std::string("/proc/self/fd/") + e->d_name;
    if (readlink(link.c_str(), target, sizeof target - 1) > 0 && std::string(target).rfind("pipe:", 0) == 0)
      pipes.insert(std::atoi(e->d_name));
  }
  closedir(dir);
  return pipes;
}

// A WM_QUIT reached this thread's queue within a bound.
bool QuitPosted() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  MSG msg;
  while (std::chrono::steady_clock::now() < deadline) {
    if (PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

volatile sig_atomic_t gBefore = 0;
extern "C" void CountSignalBefore(int) { gBefore = gBefore + 1; }

TEST(TerminationSignals, EachSignalIsAQuitRequestAndNothingStaysBehind) {
  TestHost();
  SetQuitRequestWindow(nullptr);  // no window hears it: the request ends the message loop
  struct sigaction counting {}, saved[3];
  counting.sa_handler = CountSignalBefore;
  sigemptyset(&counting.sa_mask);
  const int signals[] = {SIGTERM, SIGHUP, SIGINT};
  for (int i = 0; i < 3; ++i) sigaction(signals[i], &counting, &saved[i]);
  const std::set<int> before = OpenPipes();
  {
    TTerminationSignals caught;
    std::set<int> made = OpenPipes();
    for (int fd : before) made.erase(fd);
    ASSERT_EQ(made.size(), 2u);
    // Both ends: a handler that met a full pipe would wait in the middle of whatever it stopped.
    for (int fd : made) EXPECT_TRUE(fcntl(fd, F_GETFL) & O_NONBLOCK) << "descriptor " << fd;
    for (int s : signals) {
      SCOPED_TRACE(s);
      raise(s);
      EXPECT_TRUE(QuitPosted());
    }
    EXPECT_EQ(gBefore, 0);
  }
  // The handlers found before are back, and the pipe is gone.
  raise(SIGTERM);
  EXPECT_EQ(gBefore, 1);
  EXPECT_EQ(OpenPipes(), before);
  for (int i = 0; i < 3; ++i) sigaction(signals[i], &saved[i], nullptr);
}

}  // namespace
