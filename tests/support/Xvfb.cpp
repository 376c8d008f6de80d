#include "support/Xvfb.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "support/Tools.h"
#include "support/XInput.h"

TXvfb::TXvfb(TReset Reset) {
  // The server picks a free display itself and tells its number: tests running in parallel never
  // race for one. It does not reset when its last client goes (-noreset): a test that closes one
  // connection and opens the next would otherwise meet a server in the middle of its reset.
  int fds[2];
  if (pipe(fds) != 0) return;
  const std::string fd = std::to_string(fds[1]);
  const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                        Reset == TReset::Never ? "-noreset" : nullptr, nullptr};
  // The server goes when the test's process goes, however it ends: killed or crashed, the process
  // runs no destructor, and a server left running would hold the test's output open, so that
  // ctest waits for it to the timeout and reports a hang instead of the crash.
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(127);
    close(fds[0]);
    execvp("Xvfb", const_cast<char**>(argv));
    _exit(127);
  }
  const bool spawned = pid > 0;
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
