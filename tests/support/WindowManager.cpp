#include "support/WindowManager.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "support/Tools.h"
#include "support/XInput.h"

extern char** environ;

namespace {

// The environment with DISPLAY naming ADisplay.
class TDisplayEnvironment {
 public:
  explicit TDisplayEnvironment(const std::string& ADisplay) {
    for (char** e = environ; *e; ++e)
      if (std::strncmp(*e, "DISPLAY=", 8) != 0) FStrings.emplace_back(*e);
    FStrings.push_back("DISPLAY=" + ADisplay);
    for (std::string& e : FStrings) FPointers.push_back(e.data());
    FPointers.push_back(nullptr);
  }
  char** Get() { return FPointers.data(); }

 private:
  std::vector<std::string> FStrings;
  std::vector<char*> FPointers;
};

pid_t Spawn(std::vector<const char*> AArgs, TDisplayEnvironment& AEnvironment) {
  AArgs.push_back(nullptr);
  pid_t pid = 0;
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  const int rc = posix_spawnp(&pid, AArgs[0], &quiet, nullptr, const_cast<char**>(AArgs.data()), AEnvironment.Get());
  posix_spawn_file_actions_destroy(&quiet);
  return rc == 0 ? pid : 0;
}

void Stop(pid_t APid) { EndProcess(APid); }

// The first line a command prints; empty when it prints none or fails (or runs past its limit).
std::string FirstLine(const std::string& ACommand) {
  const std::string out = ShOutputWithin(ACommand + " 2>/dev/null", InputSeconds);
  return out.substr(0, out.find('\n'));
}

template <typename F>
bool WaitFor(F&& ADone, int AMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(AMs);
  while (std::chrono::steady_clock::now() < deadline) {
    if (ADone()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return ADone();
}

constexpr const char* kProbeTitle = "vlet-window-manager-probe";

}  // namespace

TWindowManager::TWindowManager(const std::string& ADisplay) {
  TDisplayEnvironment environment(ADisplay);
  FPid = Spawn({"openbox", "--sm-disable"}, environment);
  if (FPid == 0) return;
  // It announces itself on the root window (_NET_SUPPORTING_WM_CHECK) ...
  const std::string check = "xprop -display " + ADisplay + " -root _NET_SUPPORTING_WM_CHECK";
  if (!WaitFor([&] { return FirstLine(check).find("window id") != std::string::npos; }, 10000)) return;
  // ... but a window mapped in the moments after may never be shown (openbox 3.6, about one start
  // in fifteen), and SDL waits for its window to show: a window of its own shows first.
  const std::string shown =
      "DISPLAY=" + ADisplay + " xdotool search --onlyvisible --name '^" + std::string(kProbeTitle) + "$'";
  for (int attempt = 0; attempt < 5 && !FRunning; ++attempt) {
    const pid_t probe = Spawn({"xmessage", "-title", kProbeTitle, "probe"}, environment);
    if (probe == 0) return;
    FRunning = WaitFor([&] { return !FirstLine(shown).empty(); }, 1000);
    Stop(probe);
  }
}

TWindowManager::~TWindowManager() { Stop(FPid); }
