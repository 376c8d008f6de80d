#include "support/Xvfb.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/Tools.h"
#include "support/XInput.h"

extern char** environ;

TXvfb::TXvfb(TReset Reset) : TXvfb(Reset, {"1280x1024x24"}) {}

TXvfb::TXvfb(const std::vector<std::string>& Screens) : TXvfb(TReset::Never, Screens) {}

TXvfb::TXvfb(TReset Reset, const std::vector<std::string>& Screens) {
  // The server picks a free display itself and tells its number: tests running in parallel never
  // race for one. It does not reset when its last client goes (-noreset): a test that closes one
  // connection and opens the next would otherwise meet a server in the middle of its reset.
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return;
  // The number goes to descriptor 3 of the server, the pipe's end put there at its start.
  // The server goes when the thread that started it goes, however the test's process ends (setpriv
  // asks the kernel for that before it runs the server): killed or crashed, the process runs no
  // destructor, and a server left running would hold the test's output open, so that ctest waits
  // for it to the timeout and reports a hang instead of the crash. Spawned, not forked: a fork of an
  // instrumented test program with a large heap costs seconds.
  std::vector<std::string> args{"setpriv", "--pdeathsig", "TERM", "--", "Xvfb", "-displayfd", "3"};
  for (std::size_t i = 0; i < Screens.size(); ++i) args.insert(args.end(), {"-screen", std::to_string(i), Screens[i]});
  args.insert(args.end(), {"-nolisten", "tcp"});
  if (Reset == TReset::Never) args.push_back("-noreset");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
  pid_t pid = 0;
  const bool spawned = posix_spawnp(&pid, "setpriv", &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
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
  if (FPid) EndProcess(FPid);
}

namespace {

// import's command for the server Display names, or DISPLAY's when it is empty.
std::string ImportOn(const std::string& Display) {
  return Display.empty() ? "import" : "import -display " + Display;
}

}  // namespace

bool XScreenToFile(const std::string& Display, const std::string& Path) {
  return XTool(ImportOn(Display) + " -window root '" + Path + "'");
}

bool XScreenToFile(const std::string& Display, const std::string& Path, int X, int Y, int W, int H) {
  return XTool(ImportOn(Display) + " -window root -crop " + std::to_string(W) + "x" + std::to_string(H) + "+" +
               std::to_string(X) + "+" + std::to_string(Y) + " +repage '" + Path + "'");
}

std::vector<unsigned char> XScreenRGB(const std::string& Display, int X, int Y, int W, int H) {
  const std::string file = "/tmp/vlet-xshot-" + std::to_string(getpid()) + ".ppm";
  const std::string cmd = ImportOn(Display) + " -window root -crop " + std::to_string(W) + "x" +
                          std::to_string(H) + "+" + std::to_string(X) + "+" + std::to_string(Y) +
                          " -depth 8 ppm:" + file + " 2>/dev/null";
  if (ShStatusWithin(cmd, InputSeconds) != 0) return {};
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
