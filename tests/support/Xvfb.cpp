#include "support/Xvfb.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

extern char** environ;

namespace {
bool Exists(const std::string& path) {
  struct stat s;
  return stat(path.c_str(), &s) == 0;
}
}  // namespace

TXvfb::TXvfb() {
  for (int n = 91; n < 160 && FPid == 0; ++n) {
    if (Exists("/tmp/.X11-unix/X" + std::to_string(n)) || Exists("/tmp/.X" + std::to_string(n) + "-lock")) continue;
    std::string display = ":" + std::to_string(n);
    const char* argv[] = {"Xvfb", display.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, "Xvfb", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) return;
    for (int i = 0; i < 100 && !Exists("/tmp/.X11-unix/X" + std::to_string(n)); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    int status;
    if (waitpid(pid, &status, WNOHANG) == pid) continue;  // lost a race for the number
    FPid = pid;
    FDisplay = display;
  }
}

TXvfb::~TXvfb() {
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
