#include "support/Xvfb.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

extern char** environ;

TXvfb::TXvfb() {
  // The server picks a free display itself and tells its number: tests running in parallel never
  // race for one.
  int fds[2];
  if (pipe(fds) != 0) return;
  const std::string fd = std::to_string(fds[1]);
  const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", nullptr};
  pid_t pid;
  const bool spawned = posix_spawnp(&pid, "Xvfb", nullptr, nullptr, const_cast<char**>(argv), environ) == 0;
  close(fds[1]);
  std::string number;
  if (spawned) {
    pollfd p{fds[0], POLLIN, 0};
    char c;
    while (poll(&p, 1, 10000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  }
  close(fds[0]);
  if (!spawned) return;
  FPid = pid;
  if (!number.empty()) FDisplay = ":" + number;
}

TXvfb::~TXvfb() {
  if (FPid) {
    kill(FPid, SIGTERM);
    int status;
    waitpid(FPid, &status, 0);
  }
}

TWindowManager::TWindowManager(const std::string& Display) {
  // openbox runs its start-up command once it has taken the display; the command leaves a file.
  // (The programs it starts get no descriptor of ours, so a pipe cannot tell.)
  static int made = 0;
  const std::string ready = "/tmp/vlet-wm-" + std::to_string(getpid()) + "-" + std::to_string(++made);
  std::remove(ready.c_str());
  const std::string startup = "touch " + ready;
  const std::string display = "DISPLAY=" + Display;
  std::vector<char*> env;
  for (char** e = environ; *e != nullptr; ++e)
    if (std::strncmp(*e, "DISPLAY=", 8) != 0) env.push_back(*e);
  env.push_back(const_cast<char*>(display.c_str()));
  env.push_back(nullptr);
  const char* argv[] = {"openbox", "--sm-disable", "--startup", startup.c_str(), nullptr};
  pid_t pid;
  // Its complaints (no menu file) are no concern of the tests.
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  const bool spawned = posix_spawnp(&pid, "openbox", &quiet, nullptr, const_cast<char**>(argv), env.data()) == 0;
  posix_spawn_file_actions_destroy(&quiet);
  if (!spawned) return;
  FPid = pid;
  for (int waited = 0; waited < 10000 && !FRunning; waited += 20) {
    FRunning = access(ready.c_str(), F_OK) == 0;
    if (!FRunning) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::remove(ready.c_str());
}

TWindowManager::~TWindowManager() {
  if (FPid) {
    kill(FPid, SIGTERM);
    int status;
    waitpid(FPid, &status, 0);
  }
}

std::vector<unsigned char> XScreenRGB(const std::string& Display, int X, int Y, int W, int H) {
  const std::string file = "/tmp/vlet-xshot-" + std::to_string(getpid()) + ".ppm";
  const std::string cmd = "import -display " + Display + " -window root -crop " + std::to_string(W) + "x" +
                          std::to_string(H) + "+" + std::to_string(X) + "+" + std::to_string(Y) +
                          " -depth 8 ppm:" + file + " 2>/dev/null";
  if (std::system(cmd.c_str()) != 0) return {};
  std::ifstream in(file, std::ios::binary);
  std::string magic;
  int w = 0, h = 0, maxv = 0;
  in >> magic >> w >> h >> maxv;
  in.get();
  std::vector<unsigned char> rgb(static_cast<std::size_t>(W) * H * 3);
  in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
  const bool ok = magic == "P6" && w == W && h == H && in;
  std::remove(file.c_str());
  return ok ? rgb : std::vector<unsigned char>{};
}
